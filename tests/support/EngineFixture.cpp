/*
 * Sets up the engine's global services for one test and takes them down after it. Time in a test
 * advances through step, which wait, tap and drag all use, so a test decides how many steps pass.
 * Problems reported on the way gather in the fixture, and those not taken by the end become
 * failures in the destructor.
 */
#include "tests/support/EngineFixture.h"

#include "engine/base/Background.h"
#include "engine/input/InputDispatcher.h"
#include "host/Game.h"
#include "host/LocalServer.h"
#include "tests/play/Process.h"

using namespace engine;

EngineFixture::EngineFixture() {
    files::setPackageRoot(host::findPackage());
    files::addSearchPath("res");
    files::addSearchPath("tempRes");
    files::setWritablePath(m_dataDir.path());
    setBackgroundThreadsEnabled(false);
    setProblemSink([this](const std::string& problem) { m_problems.push_back(problem); });
    host::goOffline();
    random::seed(1);
    director().replaceScene(Scene::create());
    step();
}

EngineFixture::~EngineFixture() {
    http().shutDown();
    director().releaseScenes();
    // The sink captures this fixture, so it must go before the fixture does; it goes after the
    // scenes, so that problems reported while they are released still count.
    setProblemSink({});
    for (const std::string& problem : m_problems) ADD_FAILURE() << "reported: " << problem;
}

void EngineFixture::step(int count) {
    while (count-- > 0) director().step();
}

void EngineFixture::wait(float seconds) {
    // Rounds to the nearest whole step, so a wait of less than half a step runs none.
    step(static_cast<int>(std::lround(seconds / Director::kStepSeconds)));
}

void EngineFixture::tap(Vec2 point) {
    drag(point, point, 1);
}

void EngineFixture::drag(Vec2 from, Vec2 to, int steps) {
    input().beginTouch(from);
    for (int done = 1; done <= steps; ++done) {
        input().moveTouch(from + (to - from) * (static_cast<float>(done) / static_cast<float>(steps)));
        step();
    }
    input().endTouch(to);
    step();
}

void EngineFixture::scriptRandom(std::vector<double> fractions) {
    random::setSource([fractions = std::move(fractions), next = std::size_t{0}]() mutable {
        const double fraction = fractions[std::min(next++, fractions.size() - 1)];
        // A fraction of 0.5 gives 2^30; 1.0 would give 2^31, one more than an int holds, hence the
        // cap.
        return static_cast<int>(std::min(fraction * 0x1p31, static_cast<double>(random::kMax)));
    });
}

void inOwnProcess(const std::function<void()>& life) {
    const bool passed = play::succeedsInChildProcess([&life] {
        life();
        // The child's failures are not recorded in this process, so they travel back as its
        // result.
        return !testing::Test::HasFailure();
    });
    EXPECT_TRUE(passed) << "the child process failed or crashed";
}
