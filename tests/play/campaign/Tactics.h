#pragma once

#include "tests/play/Driver.h"

namespace play {

// Fights the running battle with the skill buttons, until it is over one way or the other.
void fightByHand(Driver& driver);

}  // namespace play
