#pragma once

#include <string>

#include "engine/scene/Application.h"

// Where a host enters the game.
class AppDelegate final : public engine::Application {
public:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willClose() override;

    // Everything that comes before the first screen: geometry, search paths, shaders, tables and the account channel.
    static void prepare();
    // Where the package's files are looked for, below its root.
    static void addSearchPaths();

    static std::string getChannelInfo();
};
