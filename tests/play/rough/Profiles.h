#pragma once

#include "tests/play/Driver.h"

namespace play {

enum class Stage { New, Early, Middle, Late };

// The stages take turns.
Stage stageOf(std::uint32_t seed);
const char* nameOf(Stage stage);

// On the title screen of a new game: makes the save of a player who has come that far, with heroes, dead and alive,
// and belongings of every kind, drawn by the game's die.
void prepareProfile(Driver& driver, Stage stage);

}  // namespace play
