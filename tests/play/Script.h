#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace play {

class Driver;

// Carries out a script (see README.md), printing dumps to `out`. Stops at the first line that cannot be carried out.
bool runScript(Driver& driver, std::istream& script, std::ostream& out);

// Offers a longer journey to scripts as "do NAME". Define one at namespace scope.
struct Journey {
    Journey(const std::string& name, std::function<void(Driver&)> travel);
};

}  // namespace play
