#include <cstdlib>
#include <iostream>
#include <string_view>

#include <SDL.h>

#include "app/PackageCheck.h"
#include "engine/Engine.h"
#include "host/DataFolder.h"
#include "host/Ending.h"
#include "host/Game.h"
#include "host/LocalServer.h"
#include "host/MainLoop.h"
#include "host/Options.h"
#include "host/SessionBus.h"
#include "host/Window.h"

namespace {

int refuse(const std::string& reason) {
    host::dropPrefetched();
    std::cerr << "brannoch: " << reason << '\n';
    return EXIT_FAILURE;
}

// "de_AT.UTF-8" is "de"; Chinese is the game's "zh" where traditional characters are written, else its "cn".
std::string desktopLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        if (!locale || !*locale) continue;
        const std::string_view name = locale;
        if (!name.starts_with("zh")) return std::string(name.substr(0, 2));
        const std::string_view country = name.size() >= 5 && name[2] == '_' ? name.substr(3, 2) : "";
        return country == "TW" || country == "HK" || country == "MO" ? "zh" : "cn";
    }
    return "en";
}

bool openInBrowser(const std::string& url) {
    return url.starts_with("https://") && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    host::installEndings();
    host::GameOptions options{
        .dataDir = host::DataFolder::defaultPath(),
        .language = desktopLanguage(),
        .seed = static_cast<std::uint32_t>(engine::clock::nowMillis()),
        .openUrl = openInBrowser,
    };
    bool fullscreen = false, offline = false, verbose = false;
    CLI::App app("Brannoch: keep a castle, hire heroes, send them below.", "brannoch");
    host::addGameOptions(app, options);
    app.add_flag("--fullscreen", fullscreen, "Fill the screen");
    app.add_flag("--offline", offline, "Play without the local server: no leaderboards, cloud save or store");
    app.add_flag("--verbose", verbose, "Print the engine's log");
    if (const auto exitCode = host::parseCommandLine(app, argc, argv)) return *exitCode;
    if (verbose) engine::setLogSink([](std::string_view line) { std::cerr << line << '\n'; });

    if (host::findPackage().empty()) return refuse("the content package is missing; ./play builds it");
    host::nameAnAbsentSessionBus();
    // A copy that another holds the folder against reads nothing of it, not even ahead: its read would meet the other's
    // writes. A folder still to be made is made last, so that a start which is refused has made nothing.
    std::string folderRefusal;
    auto dataFolder = host::DataFolder::holdIfThere(options.dataDir, folderRefusal);
    const bool isFolderThere = dataFolder || !folderRefusal.empty();
    host::prefetchTitle(options.dataDir, options.language,
                        dataFolder      ? host::SaveAhead::Open
                        : isFolderThere ? host::SaveAhead::Nothing
                                        : host::SaveAhead::NewSaveKey);
    std::string error;
    const auto window = host::Window::open(
        options.frameSize, fullscreen ? host::Window::Mode::Fullscreen : host::Window::Mode::Windowed, error);
    if (!window) return refuse(error);
    const auto refuseInWindow = [&window](const std::string& reason) {
        const int status = refuse(reason);
        window->showRefusal(reason);
        return status;
    };
    // A damaged install would meet the save with rows of its tables missing: it is refused before the save is touched.
    if (const std::string damaged = host::damagedPackageFile(); !damaged.empty()) {
        const auto words = package_check::refusal(host::findPackage(), host::packLanguage(options.language), damaged);
        const int status = refuse(words.message);
        window->showRefusal(words.title, words.message);
        return status;
    }
    if (!isFolderThere) dataFolder = host::DataFolder::claim(options.dataDir, folderRefusal);
    if (!dataFolder) return refuseInWindow(folderRefusal);

    // The server's program starts once the title's first picture is up, so that its own start (some 15 ms of a core,
    // and the writes of its first start) does not take a core or the disk from the game's. The game's requests are held
    // until then too, and wait for it to come up.
    const auto server =
        offline ? nullptr : host::LocalServer::spawn(options.serverFolder(), host::LocalServer::Start::OnRelease);
    server ? server->connectGame() : host::goOffline();
    engine::http().holdRequests();
    engine::audio().openDeviceAside();
    if (fullscreen) options.frameSize = window->getPixelSize();

    host::Game game(options);
    if (!game.launch()) return refuseInWindow("the game could not start");
    host::setStoreOnLoss([&game] { game.storeWhatWaits(); });
    host::runMainLoop(game, *window, [&server] {
        if (server) server->release();
    });
    host::setStoreOnLoss({});
    engine::audio().closeDevice();
    return EXIT_SUCCESS;
}
