#pragma once

#include "tests/play/Driver.h"

namespace play {

// Puts away one thing that came up unasked: a lesson's page, advice, help, a report or an offer. False if there is
// none.
bool dismissPopup(Driver& driver);
// All of them, and those that follow shortly.
void dismissPopups(Driver& driver);

}  // namespace play
