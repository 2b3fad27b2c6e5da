#include "engine/render/Program.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

constexpr char kStandardVertex[] = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

std::string fragmentShader(const std::string& body) {
    return "precision highp float; varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture0;"
           "void main() { gl_FragColor = v_color * texture2D(u_texture0, v_texCoord);" +
           body + "}";
}

struct Entry {
    Program program;
    RefPtr<ProgramState> sharedState{};
};

std::map<std::string, Entry, std::less<>>& registry() {
    static auto* programs = new std::map<std::string, Entry, std::less<>>();
    return *programs;
}

// Returns the compiler's complaints.
std::string attachShader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    std::array<char, 512> complaints{};
    glGetShaderInfoLog(shader, complaints.size(), nullptr, complaints.data());
    glAttachShader(program, shader);
    glDeleteShader(shader);
    return complaints.data();
}

}  // namespace

Program& Program::standard() {
    static auto* program = new Program{"standard", kStandardVertex, fragmentShader("")};
    return *program;
}

Program& Program::mask() {
    static auto* program = new Program{"mask", kStandardVertex, fragmentShader("if (gl_FragColor.a <= 0.0) discard;")};
    return *program;
}

bool Program::use() {
    if (!handle) {
        handle = glCreateProgram();
        std::string complaints = attachShader(handle, GL_VERTEX_SHADER, vertexSource);
        complaints += attachShader(handle, GL_FRAGMENT_SHADER, fragmentSource);
        glBindAttribLocation(handle, kPosition, "a_position");
        glBindAttribLocation(handle, kColor, "a_color");
        glBindAttribLocation(handle, kTexCoord, "a_texCoord");
        glLinkProgram(handle);
        GLint linked = GL_FALSE;
        glGetProgramiv(handle, GL_LINK_STATUS, &linked);
        broken = linked == GL_FALSE;
        if (broken) reportProblem("shader " + name + " does not compile: " + complaints);
    }
    if (!broken) glUseProgram(handle);
    return !broken;
}

int Program::uniformLocation(const std::string& uniform) {
    const auto [entry, isNew] = locations.try_emplace(uniform);
    if (isNew) entry->second = glGetUniformLocation(handle, uniform.c_str());
    return entry->second;
}

bool registerProgram(const std::string& name, const std::string& fragmentFile, const std::string& vertexFile) {
    if (registry().contains(name)) return true;
    const auto fragment = files::read(fragmentFile);
    const auto vertex = vertexFile.empty() ? kStandardVertex : files::read(vertexFile);
    if (!fragment || !vertex) {
        logLine("cannot read shader " + (fragment ? vertexFile : fragmentFile));
        return false;
    }
    registry().emplace(name, Entry{{name, *vertex, *fragment}});
    return true;
}

ProgramState* ProgramState::create(std::string_view program) {
    const auto found = registry().find(program);
    return found == registry().end() ? nullptr : construct<ProgramState>(found->second.program);
}

ProgramState* ProgramState::shared(std::string_view program) {
    const auto found = registry().find(program);
    if (found == registry().end()) return nullptr;
    if (!found->second.sharedState) found->second.sharedState = create(program);
    return found->second.sharedState;
}

}  // namespace engine
