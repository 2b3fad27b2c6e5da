#include "bench/StartUp.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/Figures.h"
#include "bench/ScreenWatch.h"
#include "engine/Engine.h"
#include "host/DataFolder.h"
#include "host/Game.h"
#include "host/LocalServer.h"
#include "host/Window.h"
#include "tests/support/TempFolder.h"

namespace bench {
namespace {

// Rounds of every contender in turn, so that a machine busy with other work slows them all alike.
constexpr int kRounds = 7;
constexpr auto kKeptUp = std::chrono::seconds(3);  // peak memory is read this long after the first picture
// Then the game is left up until its title has shown the start to be good (four seconds), as a player's start would.
// Ended sooner, every start counts as one that crashed, and the fifth in a folder puts the device's save back.
constexpr auto kProvenGood = std::chrono::milliseconds(4500);
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr auto kPatience = std::chrono::seconds(60);
constexpr char kOfflineWord[] = "offline";

std::string binFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

struct Sample {
    double millis = 0;
    double megabytes = 0;
};

// One program as it is started, with the folders that it keeps between rounds.
struct Contender {
    std::string name;
    // Called before the clock starts: a first start's command removes the folder of the one before and waits until
    // the disk has that, which a player's first start does not wait for. Left to the system, the removal would be
    // written out with the new save's first sync.
    std::function<std::vector<std::string>()> command;
    std::map<std::string, std::string> environment{};
};

class Child {
public:
    Child(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
          bool readOutput) {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view entry = *variable;
            if (!environment.contains(std::string(entry.substr(0, entry.find('='))))) variables.emplace_back(entry);
        }
        for (const auto& [name, value] : environment) variables.push_back(name + '=' + value);
        std::vector<char*> argv, envp;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int output[2] = {-1, -1};
        if (readOutput && pipe(output) == 0) {
            posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, output[0]);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_process, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_process = 0;
        posix_spawn_file_actions_destroy(&actions);
        if (output[1] >= 0) close(output[1]);
        if (output[0] >= 0) m_output = fdopen(output[0], "r");
    }
    ~Child() {
        if (m_output) std::fclose(m_output);
        stop();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool isRunning() const { return m_process > 0; }
    pid_t id() const { return m_process; }

    // Empty once the child has closed its output.
    std::string readLine() {
        char line[256];
        if (!m_output || !std::fgets(line, sizeof line, m_output)) return {};
        return line;
    }

    // Asked to close as a window manager would ask it; killed if it has not gone a few seconds later.
    void stop() {
        if (m_process <= 0) return;
        kill(m_process, SIGTERM);
        for (int waited = 0; waited < 300; ++waited) {
            if (waitpid(m_process, nullptr, WNOHANG) == m_process) return void(m_process = 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(m_process, SIGKILL);
        waitpid(m_process, nullptr, 0);
        m_process = 0;
    }

private:
    pid_t m_process = 0;
    FILE* m_output = nullptr;
};

double peakMegabytesOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes / 1024;
}

// Off-screen, a program says itself when its picture is there: a line, then its peak memory when it has kept the
// window up for a while.
std::optional<Sample> startReporting(const Contender& contender) {
    const std::vector<std::string> command = contender.command();
    const double start = wallMillis();
    Child child(command, contender.environment, true);
    if (child.readLine().empty()) return std::nullopt;
    Sample sample{.millis = wallMillis() - start};
    sample.megabytes = std::atof(child.readLine().c_str());
    // Then until it ends by itself.
    while (!child.readLine().empty()) continue;
    return sample;
}

// On a display, the picture is whatever first changes the screen; any program can be measured so.
std::optional<Sample> startWatched(const Contender& contender, ScreenWatch& screen) {
    const std::vector<std::string> command = contender.command();
    screen.takeReference();
    const double start = wallMillis();
    Child child(command, contender.environment, false);
    if (!child.isRunning() || !screen.waitForChange(kPatience)) return std::nullopt;
    Sample sample{.millis = wallMillis() - start};
    std::this_thread::sleep_for(kKeptUp);
    sample.megabytes = peakMegabytesOf(child.id());
    std::this_thread::sleep_for(kProvenGood - kKeptUp);
    return sample;
}

void syncFileSystemOf(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    syncfs(descriptor);
    close(descriptor);
}

std::vector<std::string> gameCommand(const std::string& dataDir, bool offline, bool watched) {
    if (watched) {
        std::vector<std::string> command{binFolder() + "/brannoch", "--data-dir", dataDir};
        if (offline) command.emplace_back("--offline");
        return command;
    }
    std::vector<std::string> command{binFolder() + "/brannoch-bench", kFirstFrameOption, dataDir};
    if (offline) command.emplace_back(kOfflineWord);
    return command;
}

std::vector<Contender> contenders(bool watched, const TempFolder& folders) {
    const std::string kept = folders / "kept";
    std::vector<Contender> all{
        {"empty_window", [] { return std::vector<std::string>{binFolder() + "/brannoch-empty-window"}; }}};
    for (const bool offline : {false, true}) {
        const std::string suffix = offline ? "_offline" : "";
        all.push_back({"title" + suffix, [=] { return gameCommand(kept + suffix, offline, watched); }});
        all.push_back({"title_first" + suffix, [=, &folders] {
                           const std::string fresh = folders / "first";
                           std::filesystem::remove_all(fresh);
                           syncFileSystemOf(folders / "");
                           return gameCommand(fresh, offline, watched);
                       }});
    }
    // Other games of the kind, when they are installed and there is a screen to see them on. Each has a home of its
    // own, kept between rounds, so that every round is its second start or later.
    if (!watched) return all;
    for (const auto& [name, program] :
         {std::pair{"peer_flare", "/usr/games/flare"}, {"peer_crawl", "/usr/games/crawl-tiles"}}) {
        if (!std::filesystem::exists(program)) continue;
        const std::string home = folders / name;
        std::filesystem::create_directories(home);
        all.push_back(
            {name,
             [program = std::string(program)] { return std::vector<std::string>{program}; },
             {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", home + "/.local/share"}}});
    }
    return all;
}

void StartUp(benchmark::State& state) {
    const bool watched = std::getenv("DISPLAY") != nullptr;
    std::optional<ScreenWatch> screen;
    if (watched && !screen.emplace().isOpen()) return state.SkipWithError("the screen cannot be read");
    const TempFolder folders;
    const std::vector<Contender> all = contenders(watched, folders);
    const auto startOnce = [&](const Contender& contender) {
        return watched ? startWatched(contender, *screen) : startReporting(contender);
    };
    for (const Contender& contender : all) startOnce(contender);  // makes the kept folders and warms the caches

    std::map<std::string, std::vector<double>> millis, megabytes;
    while (state.KeepRunning()) {
        for (const Contender& contender : all) {
            const std::optional<Sample> sample = startOnce(contender);
            if (!sample) return state.SkipWithError((contender.name + " showed nothing").c_str());
            millis[contender.name].push_back(sample->millis);
            megabytes[contender.name].push_back(sample->megabytes);
        }
        state.SetIterationTime(millis["title"].back() / 1000);
    }
    const double emptyMillis = percentile(millis["empty_window"], 50);
    const double emptyMegabytes = percentile(megabytes["empty_window"], 50);
    for (const Contender& contender : all) {
        const double ms = percentile(millis[contender.name], 50), mb = percentile(megabytes[contender.name], 50);
        state.counters[contender.name + "_ms"] = ms;
        state.counters[contender.name + "_MB"] = mb;
        if (contender.name == "empty_window") continue;
        state.counters[contender.name + "_times"] = ms / emptyMillis;
        state.counters[contender.name + "_MB_more"] = mb - emptyMegabytes;
    }
}

BENCHMARK(StartUp)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int showFirstFrame(const std::string& dataDir, bool offline) {
    const host::GameOptions options{.dataDir = dataDir};
    // As the real program does; without it the save cannot open, and the title shows why.
    std::string error;
    auto dataFolder = host::DataFolder::holdIfThere(dataDir, error);
    if (!error.empty()) return EXIT_FAILURE;
    host::prefetchTitle(dataDir, options.language, dataFolder ? host::SaveAhead::Open : host::SaveAhead::NewSaveKey);
    const auto window = host::Window::open(options.frameSize, host::Window::Mode::Offscreen, error);
    if (!window) return EXIT_FAILURE;
    if (!dataFolder) dataFolder = host::DataFolder::claim(dataDir, error);
    if (!dataFolder) return EXIT_FAILURE;

    const auto server =
        offline ? nullptr : host::LocalServer::spawn(options.serverFolder(), host::LocalServer::Start::OnRelease);
    server ? server->connectGame() : host::goOffline();
    engine::http().holdRequests();
    engine::audio().openDeviceAside();
    host::Game game(options);
    game.launch();
    engine::director().step();
    window->present();
    glFinish();
    std::printf("shown\n");
    std::fflush(stdout);
    if (server) server->release();
    engine::http().releaseRequests();
    window->closeLoaderContext();
    // As the real program would go on, whose later frames may still load what the title holds back. A window's swap
    // hands each frame to software GL; off-screen nothing does, and it would pile up some 60 MB of frames unflushed.
    const auto shown = std::chrono::steady_clock::now();
    const auto runUntil = [&window](std::chrono::steady_clock::time_point end) {
        while (std::chrono::steady_clock::now() < end) {
            engine::director().step();
            window->present();
            glFlush();
            std::this_thread::sleep_for(kFrame);
        }
    };
    runUntil(shown + kKeptUp);
    std::printf("%f\n", memoryMegabytes("VmHWM"));
    std::fflush(stdout);
    runUntil(shown + kProvenGood);
    return EXIT_SUCCESS;
}

bool isOfflineWord(std::string_view word) {
    return word == kOfflineWord;
}

}  // namespace bench
