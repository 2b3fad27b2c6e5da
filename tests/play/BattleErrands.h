#pragma once

#include "tests/play/Driver.h"

namespace play {

// In a dungeon: has a group of its monsters fall on the party, and waits for the first turn.
void springAmbush(Driver& driver);

// Until a hero waits for orders. False when the battle ends first.
bool waitForOrders(Driver& driver);

// Taps the waiting hero's first skill that can hurt an enemy, or else passes.
void giveOrders(Driver& driver);

}  // namespace play
