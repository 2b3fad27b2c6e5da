#pragma once

#include <iosfwd>

#include "tests/play/Driver.h"

namespace play {

// Lets the monkey play `frames` steps in all. Each seed from the options' on is one profile, played in a few sittings
// with a restart between them, so that a seed which fails does so again when it is given alone. False if any fails.
bool runMonkey(DriverOptions options, std::uint64_t frames, std::ostream& report);

}  // namespace play
