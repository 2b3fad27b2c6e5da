#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/AppDelegate.h"
#include "engine/base/Geometry.h"
#include "host/ChannelStandIn.h"
#include "host/DesktopJava.h"

namespace host {

struct GameOptions {
    std::string dataDir;
    engine::Size frameSize{1363, 768};
    std::string language = "en";  // of the device: one of the game's codes, or an ISO 639-1 code
    std::uint32_t seed = 1;
    bool developer = false;
    std::function<bool(const std::string& url)> openUrl{};
    std::string serverDir{};  // empty: "server" in the data folder

    std::string serverFolder() const { return serverDir.empty() ? dataDir + "/server" : serverDir; }
};

// The content package beside the program's folder; empty when it has not been built.
std::string findPackage();

// What of the save may be read before the Game opens it: only a copy that holds the data folder reads it, for
// another's writes would meet that read. Where the folder is still to be made, the key of a new save is derived.
enum class SaveAhead { Open, NewSaveKey, Nothing };

// Call it before opening the window, which takes long enough to decode the title's pictures, to key the save in the
// data folder and to read the tables and the texts of the device's language meanwhile. The Game waits for the tables.
void prefetchTitle(const std::string& dataDir, const std::string& language, SaveAhead save);
// After prefetchTitle(): the package's file that is damaged or missing, or a table that does not read; empty when the
// install is whole. It waits for the check, which runs beside the window's opening.
std::string damagedPackageFile();
// The text pack that speaks a device's language: "ko" is the game's "kr", and a language without a pack is English.
std::string packLanguage(const std::string& wanted);

// Waits for the threads that prefetchTitle started, for a start that is refused before a Game takes what they made:
// the process must not end while one of them still runs.
void dropPrefetched();

// The game with everything that a phone would put around it, but no window and no clock: those are the caller's.
// The game's services live as long as the process, so there is one Game to a process.
class Game {
public:
    explicit Game(const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool launch();
    void enterBackground();
    void enterForeground();
    // The window is closed: the game ends, or first asks about play that the disk has not taken.
    void close() { m_application.willClose(); }
    // Hands the steps that wait to the disk and waits for them, for an end that runs nothing more of the game.
    void storeWhatWaits();
    bool isInBackground() const { return m_inBackground; }
    ChannelStandIn& channel() { return m_channel; }
    DesktopJava& javaSide() { return m_java; }

private:
    ChannelStandIn m_channel;
    DesktopJava m_java{m_channel};
    AppDelegate m_application;
    bool m_inBackground = false;
};

}  // namespace host
