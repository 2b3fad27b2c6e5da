#pragma once

#include <string>

#include "tests/play/Driver.h"

namespace play {

// Takes a picture, and notes a problem unless the hand says that hint, wholly on the screen, and points at the widget.
void expectHint(Driver& driver, const std::string& hint, const std::string& widget, const std::string& section = "tip");

}  // namespace play
