/*
 * Measures the game by playing it: frames, battle steps, saves, map generation and screen changes.
 * All benchmarks share the one game that game() starts on first use, so each begins with
 * goToCastle(), directly or through startEndlessBattle(), to leave behind whatever the one before
 * it was doing. The frame benchmarks set a scene and hand it to measureFrames(), which steps,
 * presents and samples each frame; the others run their own loops.
 */
#include <thread>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "app/Loading.h"
#include "bench/Figures.h"
#include "config/GameData.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "engine/base/Background.h"
#include "engine/text/Font.h"
#include "host/Window.h"
#include "model/HeroData.h"
#include "storage/DBManager.h"
#include "tests/play/Explorer.h"
#include "tests/play/TownErrands.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace play;
using namespace dungeon;

namespace bench {
namespace {

constexpr int kLastLevel = 108;
constexpr int kLateLevel = 35;
constexpr int kHeroLevel = 30;
constexpr int kBagPages = 4;
constexpr int kWarehousePages = 6;
constexpr int kFrames = 600;

bool isDrawn() {
    // Setting the variable to an empty value also turns drawing off, since getenv() returns null
    // only when it is absent.
    return std::getenv("BRANNOCH_BENCH_UNDRAWN") == nullptr;
}

void fillTheCastle() {
    setGold(10'000'000);
    // Buys until buyHero() refuses. The id follows the roster size: 10000 with no heroes, 10800
    // with eight, and 10000 again with nine.
    while (profile().buyHero(HeroData::create(10000 + 100 * (std::ssize(profile().getRoster()) % 9), kHeroLevel))) {
    }
    for (int page = 1; page <= kBagPages; ++page) profile().setIsUnlcok(page, true);
    for (int page = 1; page <= kWarehousePages; ++page) profile().setIsUnlcokWareHouse(page, true);
    fillUp(ContainerBag);
    fillUp(ContainerWareHouse);
}

// The one game of this process: a late profile with a full roster, bag and warehouse.
Driver& game() {
    // The folder must exist before the driver is given its path. The driver is never deleted, so
    // its destructor does not run at exit, while the folder's does.
    static const TempFolder save;
    static Driver* const driver = [] {
        DriverOptions options;
        options.dataDir = save.path();
        options.draw = isDrawn();
        auto* started = new Driver(options);
        enterCastle(*started, kLateLevel + 1);
        fillTheCastle();
        return started;
    }();
    return *driver;
}

// The main thread's work from the jump until the screen is there. Pictures are decoded elsewhere, as in real play.
double changeScreen(EnumJumpType jump, const std::string& screen) {
    const auto isOnStage = [&screen](const Node* layer) { return screen::className(*layer) == screen; };
    setBackgroundThreadsEnabled(true);
    const double start = threadMillis();
    Loading::gotoLoadingScene(jump);
    // These steps let the change get under way. Without them, a jump to the screen already
    // showing, as when goToCastle() is called in the castle, could pass the test below at once.
    game().step(2);
    while (director().isInTransition() ||
           std::ranges::none_of(director().getRunningScene()->getChildren(), isOnStage)) {
        game().step();
        // Leaves the background threads time to work and adds next to nothing to the result,
        // because threadMillis() counts this thread's processor time, not the time that passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    setBackgroundThreadsEnabled(false);
    return threadMillis() - start;
}

void goToCastle() {
    // Starts the game if no benchmark has done so yet, before control() and the jump make use of
    // it.
    game();
    // startEndlessBattle() switches this on, and in a shared game it would stay on for the next
    // benchmark.
    control().setIsAutoFight(false);
    changeScreen(JUMP_CASTLE_FROM_DUNGEON, "MainCastle");
    game().wait(1);
}

void measureFrames(benchmark::State& state, const std::function<void()>& beforeEach) {
    host::Window* window = game().window();
    // Only this method ends here; the caller carries on, so its cleaning up, such as endBattle(),
    // still takes place.
    if (!window) return state.SkipWithError("nothing is drawn");
    std::vector<double> work, whole, calls, layers;
    const std::size_t glyphsBefore = glyphPicturesMade();
    // The result is dropped on purpose: it covers drawing from before the first measured frame.
    window->getRenderer().takeStats();
    while (state.KeepRunning()) {
        // Called before the clocks are read, so its cost is in neither work nor whole.
        beforeEach();
        const double wallStart = wallMillis(), workStart = threadMillis();
        director().step();
        window->present();
        // Taken before glFinish(), which waits for the graphics commands to complete. That wait
        // belongs to the whole frame, not to this thread's work.
        work.push_back(threadMillis() - workStart);
        glFinish();
        whole.push_back(wallMillis() - wallStart);
        const Renderer::Stats stats = window->getRenderer().takeStats();
        calls.push_back(stats.drawCalls);
        // An area of twice the window gives 2: every pixel painted twice on average.
        layers.push_back(stats.area / (winSize().width * winSize().height));
    }
    // Over 600 frames the 99th percentiles pass over the six highest samples, while 100 for
    // draw_calls takes the very highest.
    state.counters = {{"work_p50", percentile(work, 50)},
                      {"work_p99", percentile(work, 99)},
                      {"frame_p99", percentile(whole, 99)},
                      {"overdraw", percentile(layers, 99)},
                      {"draw_calls", percentile(calls, 100)},
                      {"peak_MB", memoryMegabytes("VmHWM")},
                      {"new_glyphs", static_cast<double>(glyphPicturesMade() - glyphsBefore)}};
}

void CastleFrame(benchmark::State& state) {
    goToCastle();
    measureFrames(state, [] {});
}

void FoggedDungeonFrame(benchmark::State& state) {
    goToCastle();
    Explorer(game()).setOut(
        addTestLevel({{"<|main_door|statue(301)", "chest(203)||", "|statue(301)|", "||", "||", "||group(20000)|>"}},
                     enumLevelCompleteType::ClearAll),
        kHeroLevel);
    // The button is held down through all measured frames and let go after them, so that the press
    // does not carry over into the next benchmark.
    game().press(*game().locate("Button_right"));
    measureFrames(state, [] {});
    game().release();
}

void startEndlessBattle() {
    goToCastle();
    Explorer party(game());
    party.setOut(addTestLevel({{"<|main_door|", "|group(20000:20100:20200:20000)|>"}}, enumLevelCompleteType::ClearAll),
                 kHeroLevel);
    // at(0) throws if the level has no group, instead of walking on without a target.
    party.walkTowards(nodesOfType(NodeType::group).at(0)->getPositionX());
    game().waitUntil([] { return control().isBattleRunning(); }, "the battle");
    control().setIsAutoFight(true);
}

// Tops up both sides before each step so that the battle lasts as long as the measurement. It
// reaches only those still living, so it has to run before anyone falls.
void keepEveryoneAlive() {
    for (const EnumCampMask side : {EnumCampMask::HeroMask, EnumCampMask::EnemyMask}) {
        for (RoundActor* fighter : Explorer::scene().livingOf(side)) {
            fighter->setMaxHP(1e6f);
            fighter->setCurrentHP(1e6f);
        }
    }
}

void endBattle() {
    Explorer(game()).winBattle();
    game().wait(1);
}

void EightFighterBattleFrame(benchmark::State& state) {
    startEndlessBattle();
    measureFrames(state, keepEveryoneAlive);
    endBattle();
}

void BattleStep(benchmark::State& state) {
    startEndlessBattle();
    while (state.KeepRunning()) {
        keepEveryoneAlive();
        // Stepped without present(), unlike in measureFrames().
        director().step();
    }
    // Sixty steps count as one second of play. 6000 steps are 100 seconds, so a run that takes 2
    // seconds reports 50.
    state.counters["times_real_time"] = {static_cast<double>(state.iterations()) / 60, benchmark::Counter::kIsRate};
    endBattle();
}

void SavePoint(benchmark::State& state) {
    goToCastle();
    // The party sets out once, outside the loop, so that only the saving is timed.
    Explorer(game()).setOut(kLateLevel, kHeroLevel);
    while (state.KeepRunning()) {
        mapModel().saveScrollMap();
        DBManager::getInstance()->storeStep();
    }
}

void ScreenChange(benchmark::State& state) {
    goToCastle();
    std::map<std::string, std::vector<double>> work;
    while (state.KeepRunning()) {
        // Each pass is a round trip that ends in the castle, where the next one starts. The party
        // is chosen between the region map and the dungeon, outside both measurements.
        work["region_map"].push_back(changeScreen(JUMP_DUNGEON_SELECT, "InstanceScene"));
        chooseParty(kLateLevel, kHeroLevel);
        work["dungeon"].push_back(changeScreen(JUMP_NEW_RUN, "ScrollMapScene"));
        work["settlement"].push_back(changeScreen(JUMP_SETTLEMENT, "SettlementScene"));
        work["castle"].push_back(changeScreen(JUMP_CASTLE_FROM_SETTLEMENT, "MainCastle"));
        work["MB"].push_back(memoryMegabytes("VmRSS"));
        work["objects"].push_back(Object::liveObjectCount());
    }
    for (const char* screen : {"region_map", "dungeon", "settlement", "castle"})
        state.counters[screen] = percentile(work[screen], 50);
    // From the fifth run on, when every cache has been filled. Two hundred runs, for a slow growth shows late.
    for (const std::string grown : {"MB", "objects"})
        state.counters[grown + "_grown"] = work[grown].back() - work[grown].at(4);
    state.counters["peak_MB"] = memoryMegabytes("VmHWM");
}

void SlowestMapToGenerate(benchmark::State& state) {
    goToCastle();
    std::map<int, std::vector<double>> millis;
    while (state.KeepRunning()) {
        for (int level = 1; level <= kLastLevel; ++level) {
            chooseParty(level, kHeroLevel);
            // Both the map in memory and its saved file are removed, so that loadDungeonInfo() has
            // no earlier level's map to take up. This is done before the clock starts.
            MapManager::destroy();
            files::remove(files::writablePath() + "scroll_map_info");
            const double start = wallMillis();
            mapModel().loadDungeonInfo();
            DBManager::getInstance()->storeStep();
            millis[level].push_back(wallMillis() - start);
            // Lets go of each level's temporary objects after its sample is taken, so they neither
            // pile up over the 108 levels nor count in the time.
            Object::drainAutoreleasePool();
        }
    }
    MapManager::destroy();
    double slowest = 0;
    // Takes the median of each level first, the third of five sorted samples, so that one slow
    // pass does not decide which level is slowest.
    for (const auto& [level, samples] : millis) slowest = std::max(slowest, percentile(samples, 50));
    state.counters["slowest_ms"] = slowest;
}

BENCHMARK(CastleFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(FoggedDungeonFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(EightFighterBattleFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BattleStep)->Iterations(10L * kFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SavePoint)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(SlowestMapToGenerate)->Iterations(5)->Unit(benchmark::kMillisecond);
// ScreenChange needs at least five passes, or at(4) throws. With 205, its growth figures span the
// 200 passes after the fifth.
BENCHMARK(ScreenChange)->Iterations(205)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
