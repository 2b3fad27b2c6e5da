#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

enum class Blend {
    Normal,
    Add,
    Erase,  // takes the picture's alpha out of what is already there
};

using Mat3 = std::array<float, 9>;  // column by column
using Mat4 = std::array<float, 16>;

// Registers a shader program by name; it is compiled when first drawn with. Without a vertex file it uses the standard
// vertex shader. False when a file is missing. A name that is registered already keeps its program.
bool registerProgram(const std::string& name, const std::string& fragmentFile, const std::string& vertexFile = {});

struct Program;

// A program with values for its uniforms. Sprites are batched only when their states are equal.
class ProgramState final : public Object {
public:
    using Uniform = std::variant<float, Vec2, Mat3, Mat4>;

    // Both give null, which draws in the standard way, for a name that is not registered.
    static ProgramState* shared(std::string_view program);
    static ProgramState* create(std::string_view program);
    explicit ProgramState(Program& program) : m_program(program) {}

    void setUniform(const std::string& name, const Uniform& value) { m_uniforms.insert_or_assign(name, value); }
    const std::map<std::string, Uniform>& getUniforms() const { return m_uniforms; }
    Program& getProgram() const { return m_program; }

private:
    Program& m_program;
    std::map<std::string, Uniform> m_uniforms;
};

}  // namespace engine
