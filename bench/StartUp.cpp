#include "bench/StartUp.h"

#include <filesystem>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "engine/Engine.h"
#include "host/Game.h"
#include "host/LocalServer.h"
#include "host/Window.h"
#include "tests/support/TempFolder.h"

namespace bench {
namespace {

void timeFirstFrame(benchmark::State& state, const std::string& dataDir) {
    const std::string command = "SDL_AUDIODRIVER=dummy exec " +
                                std::filesystem::read_symlink("/proc/self/exe").string() + ' ' + kFirstFrameOption +
                                " '" + dataDir + "'";
    const auto startOnce = [&] {
        const double start = wallMillis();
        FILE* child = popen(command.c_str(), "r");
        double megabytes = 0;
        if (std::fscanf(child, "%lf", &megabytes) != 1) state.SkipWithError("no frame was shown");
        const double seconds = (wallMillis() - start) / 1000;
        pclose(child);
        state.counters["MB"] = megabytes;
        return seconds;
    };
    startOnce();  // makes the save and warms the caches
    while (state.KeepRunning()) state.SetIterationTime(startOnce());
}

void EmptyWindow(benchmark::State& state) {
    timeFirstFrame(state, {});
}

void TitleOnScreen(benchmark::State& state) {
    timeFirstFrame(state, TempFolder().path());
}

BENCHMARK(EmptyWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TitleOnScreen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int showFirstFrame(const std::string& dataDir) {
    const host::GameOptions options{.dataDir = dataDir};
    if (!dataDir.empty()) host::prefetchTitle(dataDir);
    std::string error;
    const auto window = host::Window::open(
        options.frameSize, std::getenv("DISPLAY") ? host::Window::Mode::Windowed : host::Window::Mode::Offscreen,
        error);
    if (!window) return EXIT_FAILURE;

    std::unique_ptr<host::LocalServer> server;
    std::optional<host::Game> game;
    if (dataDir.empty()) {
        // One drawn pixel, so that the empty window too has paid for its first shader.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::ColorLayer::create(engine::colors::kBlack, {1, 1}));
        engine::director().replaceScene(scene);
    } else {
        server = host::LocalServer::spawn(options.serverFolder());
        server ? server->connectGame() : host::goOffline();
        engine::audio().openDevice();
        game.emplace(options).launch();
    }
    engine::director().step();
    window->present();
    glFinish();
    std::printf("%f\n", memoryMegabytes("VmRSS"));
    std::fflush(stdout);
    return EXIT_SUCCESS;
}

}  // namespace bench
