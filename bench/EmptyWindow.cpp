// The yardstick of the start-up benchmarks: a window opened the way the game opens its own, cleared to a colour that
// a watcher of the screen can see, with one pixel drawn by one shader, and nothing else. It links SDL and GLES alone,
// so that it loads none of the game's libraries. It prints "shown" once the picture is there, then keeps the window up
// for three seconds (or until it is closed) and prints its peak memory in megabytes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <GLES2/gl2.h>
#include <SDL.h>

namespace {

constexpr int kWidth = 1363;
constexpr int kHeight = 768;

constexpr Uint32 kKeptUpMillis = 3000;
constexpr Uint32 kFrameMillis = 16;

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes / 1024;
}

bool isClosed() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return true;
    }
    return false;
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void drawOnePixel() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "attribute vec2 a_position;\n"
                                    "void main() { gl_Position = vec4(a_position, 0.0, 1.0); }\n"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float;\n"
                                    "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n"));
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);
    const float pixelX = 2.0f / kWidth, pixelY = 2.0f / kHeight;
    // Kept, for the frames after the first draw from it too.
    static const float corners[] = {-1, -1, -1 + pixelX, -1, -1, -1 + pixelY, -1 + pixelX, -1 + pixelY};
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glClearColor(0.1f, 0.08f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return EXIT_FAILURE;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE})
        SDL_GL_SetAttribute(bits, 8);
    SDL_Window* window = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window || !SDL_GL_CreateContext(window)) return EXIT_FAILURE;
    SDL_GL_SetSwapInterval(1);
    drawOnePixel();
    SDL_GL_SwapWindow(window);
    glFinish();
    std::printf("shown\n");
    std::fflush(stdout);
    for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < kKeptUpMillis && !isClosed();) {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        SDL_Delay(kFrameMillis);
    }
    std::printf("%f\n", peakMegabytes());
    std::fflush(stdout);
    return EXIT_SUCCESS;
}
