#pragma once

#include <map>
#include <string>

namespace engine {

// A shader program's sources and, from its first use on, its GL object.
struct Program {
    enum Attribute : unsigned { kPosition, kColor, kTexCoord };

    static Program& standard();
    static Program& mask();  // discards invisible pixels, for stencils

    // Makes it the current program. False, with one log line, when it does not compile.
    bool use();
    int uniformLocation(const std::string& uniform);

    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    unsigned handle = 0;
    bool broken = false;
    std::map<std::string, int> locations{};
};

}  // namespace engine
