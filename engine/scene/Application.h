#pragma once

#include <functional>
#include <string>

namespace engine {

// The object through which a host enters the game. All three calls come on the main thread, between frames.
class Application {
public:
    virtual ~Application() = default;

    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    // The player closes the window. The game ends the director itself, now or once the player has answered what it
    // asks first.
    virtual void willClose() = 0;
};

// What the host lends to the game. Until it is filled in, every service does nothing.
struct HostServices {
    std::function<bool(const std::string& url)> openUrl = [](const std::string&) { return false; };
    std::function<void(bool active)> setTextInput = [](bool) {};
    std::string languageCode = "en";  // ISO 639-1
    std::string deviceId;
    std::string packageName = "brannoch";
};

HostServices& hostServices();

// The game goes to the background, and returns to the foreground when the player comes back.
inline bool openUrl(const std::string& url) {
    return hostServices().openUrl(url);
}

}  // namespace engine
