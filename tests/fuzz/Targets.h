#pragma once

#include "tests/play/Driver.h"

// Everything that reads bytes from outside. Whatever they hold it may refuse or report, but never crash or hang.
namespace fuzz {

using Inputs = std::vector<std::string>;

struct Target {
    const char* name;
    // Sets the scene, from the castle, and gives sound inputs to start from.
    Inputs (*prepare)(play::Driver&);
    void (*feed)(play::Driver&, const std::string& input);
};

const std::vector<Target>& targets();

}  // namespace fuzz
