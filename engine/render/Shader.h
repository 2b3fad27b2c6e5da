#pragma once

#include <functional>
#include <future>
#include <map>
#include <string>

namespace engine {

// A shader program's sources and, from its first use on, its GL object.
struct Program {
    enum Attribute : unsigned { kPosition, kColor, kTexCoord };
    struct Linked {
        unsigned handle = 0;
        bool broken = false;
        std::string complaints;
    };

    static Program& standard();
    static Program& mask();  // discards invisible pixels, for stencils

    // Makes it the current program. False, with one log line, when it does not compile.
    bool use();
    // Compiles it on a thread of its own through the loader's context, for its first use to take; where there is no
    // such context, that use compiles it. `within` may instead run the compile in a context of its own and return true.
    void compileAside();
    void compileAside(std::function<bool(const std::function<void()>& compile)> within);
    int uniformLocation(const std::string& uniform);

    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    unsigned handle = 0;
    bool broken = false;
    std::map<std::string, int> locations{};
    std::future<Linked> compiling{};
};

}  // namespace engine
