/*
 * Builds GL programs from shader sources and hands them out, either as the two built-in ones or by
 * name from a registry. Registering only reads the files; linking waits for the first use(),
 * unless compileAside() has started it on another thread. use() then takes over that result, or
 * links on the spot when there is none. ProgramState objects are made for programs in the
 * registry.
 */
#include "engine/render/Program.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/LoaderContext.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// The engine's own programs get their corners already placed on the surface, so they have no uniform to upload: with
// one, software GL makes a buffer of a megabyte for uniforms in the first frame and keeps it for good. A vertex shader
// of the content that declares u_projection gets points and the projection instead.
constexpr char kStandardVertex[] = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

// `body` runs after gl_FragColor is set, so it can change the colour or discard the pixel.
std::string fragmentShader(const std::string& body) {
    return "precision highp float; varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture0;"
           "void main() { gl_FragColor = v_color * texture2D(u_texture0, v_texCoord);" +
           body + "}";
}

struct Entry {
    Program program;
    RefPtr<ProgramState> sharedState{};
};

// Never destroyed, so nothing in it is torn down at exit. Map entries stay where they are as
// others are added, which keeps the programs handed to states in place.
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
    // Longer complaints are cut to fit; the zeros make it an empty text when there are none.
    std::array<char, 512> complaints{};
    glGetShaderInfoLog(shader, complaints.size(), nullptr, complaints.data());
    glAttachShader(program, shader);
    // Only marks the shader for deletion: GL keeps it while it is attached to the program.
    glDeleteShader(shader);
    return complaints.data();
}

Program::Linked link(const std::string& vertexSource, const std::string& fragmentSource) {
    Program::Linked linked{glCreateProgram()};
    linked.complaints = attachShader(linked.handle, GL_VERTEX_SHADER, vertexSource);
    linked.complaints += attachShader(linked.handle, GL_FRAGMENT_SHADER, fragmentSource);
    // Locations count from the next link on, so they must be bound before glLinkProgram().
    glBindAttribLocation(linked.handle, Program::kPosition, "a_position");
    glBindAttribLocation(linked.handle, Program::kColor, "a_color");
    glBindAttribLocation(linked.handle, Program::kTexCoord, "a_texCoord");
    glLinkProgram(linked.handle);
    GLint status = GL_FALSE;
    glGetProgramiv(linked.handle, GL_LINK_STATUS, &status);
    // Compile errors need no check of their own, because a program with an uncompiled shader does
    // not link.
    linked.broken = status == GL_FALSE;
    return linked;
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

// Must run with a GL context current. A broken program keeps its handle, so it is reported once
// and not linked again; later calls just return false.
bool Program::use() {
    if (!handle) {
        // get() waits for a compile still under way and empties the future. A handle of 0 means
        // that no loader ran it, so it is linked here.
        Linked linked = compiling.valid() ? compiling.get() : Linked{};
        if (!linked.handle) linked = link(vertexSource, fragmentSource);
        handle = linked.handle;
        broken = linked.broken;
        if (broken) reportProblem("shader " + name + " does not compile: " + linked.complaints);
    }
    if (!broken) glUseProgram(handle);
    return !broken;
}

void Program::compileAside() {
    compileAside(withLoaderContext);
}

void Program::compileAside(std::function<bool(const std::function<void()>& compile)> within) {
    if (handle || compiling.valid()) return;
    // The thread works on copies of the sources and leaves the Program itself alone; only use()
    // stores the result.
    compiling =
        std::async(std::launch::async, [vertex = vertexSource, fragment = fragmentSource, within = std::move(within)] {
            Linked linked;
            // `within` must finish the compile before it returns, since `linked` is a local taken
            // by reference. If it runs nothing, the handle stays 0.
            within([&] { linked = link(vertex, fragment); });
            return linked;
        });
}

// Ask only after use() has linked the program: the first answer is kept for good, even the -1 for
// a uniform it does not have.
int Program::uniformLocation(const std::string& uniform) {
    const auto [entry, isNew] = locations.try_emplace(uniform);
    if (isNew) entry->second = glGetUniformLocation(handle, uniform.c_str());
    return entry->second;
}

bool registerProgram(const std::string& name, const std::string& fragmentFile, const std::string& vertexFile) {
    // The first registration of a name wins; a later one succeeds without reading its files.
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

// Every caller gets the same state, so a change made through one shows for all. The registry's
// reference keeps it alive; create() gives a separate one.
ProgramState* ProgramState::shared(std::string_view program) {
    const auto found = registry().find(program);
    if (found == registry().end()) return nullptr;
    if (!found->second.sharedState) found->second.sharedState = create(program);
    return found->second.sharedState;
}

}  // namespace engine
