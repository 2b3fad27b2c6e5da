#pragma once

#include "tests/play/Driver.h"

// Errands that many tests and tours begin with.
namespace play {

// On the title screen: makes the save of a player who is past the lessons and hints, with four heroes, money in every
// purse, and the story levels done up to that discovery level.
void prepareVeteran(Driver& driver, int discoveryLevel = 1);

// From the title screen into the castle, with nothing open. A save that was never played gets prepareVeteran() first.
void enterCastle(Driver& driver, int discoveryLevel = 1);

}  // namespace play
