#pragma once

#include "tests/play/Driver.h"

namespace play {

// One leg of the tour of every screen: it starts a new game and calls Driver::picture() at each stop. Define it at
// namespace scope in tests/play/tour/. Every leg also runs, undrawn, as a test.
struct Tour {
    Tour(std::string tourName, std::function<void(Driver&)> stops, std::function<void(DriverOptions&)> setUp = {});

    static const std::vector<const Tour*>& all();
    // In a process and a data folder of its own. Prints the problems that it met; true when there were none.
    bool run(DriverOptions options) const;

    std::string name;
    std::function<void(Driver&)> walk;
    std::function<void(DriverOptions&)> prepare;
};

// Prints the driver's problems, each after `heading`; true when there were none.
bool printProblems(Driver& driver, const std::string& heading);

}  // namespace play
