#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "tests/play/Driver.h"
#include "tests/support/EngineFixture.h"

// Starts the real game on `dataDir`, undrawn, and lets `script` play it in a process of its own. Every problem that the
// driver meets and the script does not take is a failure. Call it again with the same folder for a restart.
inline void playGame(const TempFolder& dataDir, const std::function<void(play::Driver&)>& script,
                     play::DriverOptions options = {}) {
    options.dataDir = dataDir.path();
    inOwnProcess([&] {
        play::Driver driver(options);
        script(driver);
        for (const std::string& problem : driver.takeProblems()) ADD_FAILURE() << problem;
    });
}

inline void playGame(const std::function<void(play::Driver&)>& script, const play::DriverOptions& options = {}) {
    playGame(TempFolder(), script, options);
}

// Plays `script` once in a window of each size, on a fresh data folder each time; a failure names the width.
inline void playAtSizes(std::initializer_list<engine::Size> windows, const std::function<void(play::Driver&)>& script) {
    for (const engine::Size window : windows) {
        SCOPED_TRACE(window.width);
        play::DriverOptions options;
        options.frameSize = window;
        playGame(script, options);
    }
}

// Plays `script` once for each language in a window of each size, on a fresh data folder each time; the script is told
// which, to name them in its failures.
inline void playInLanguagesAtSizes(
    std::initializer_list<const char*> languages, std::initializer_list<engine::Size> windows,
    const std::function<void(play::Driver&, const char* language, engine::Size window)>& script) {
    for (const char* language : languages) {
        for (const engine::Size window : windows) {
            play::DriverOptions options;
            options.language = language;
            options.frameSize = window;
            playGame([&](play::Driver& driver) { script(driver, language, window); }, options);
        }
    }
}
