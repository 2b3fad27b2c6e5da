#pragma once

#include <span>

#include "tests/play/Driver.h"

namespace play {

// A stretch of play that writes to the save. Each part is given a game of its own, just started.
struct Episode {
    const char* name;
    void (*prepare)(Driver&);  // none: play begins with the game's first start on the device
    void (*play)(Driver&);
    // What must hold after a restart, once the player is back in the game, wherever play() was cut short.
    void (*check)(Driver&, const DriverOptions&) = nullptr;
};

std::span<const Episode> episodes();

}  // namespace play
