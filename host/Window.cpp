#include "host/Window.h"

#include <algorithm>
#include <future>
#include <string_view>

#include <SDL.h>
#include <malloc.h>

#include "engine/render/ImageFile.h"
#include "engine/render/LoaderContext.h"
#include "engine/render/Shader.h"
#include "engine/scene/Director.h"
#include "host/Ending.h"
#include "host/SharedContext.h"

using namespace engine;

namespace host {
namespace {

bool g_loaderRefused = false;
std::future<void> g_handingBack;  // the freed memory of the title's shader compile
std::future<void> g_closing;      // a loader's context let go, and what it kept

SDL_Rect centred(Size size) {
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
            static_cast<int>(size.height)};
}

// Whole on the screen's free area: a window that would not fit is made smaller, the picture's shape kept, so that
// nothing the game puts at its edges is out of reach.
SDL_Rect onFreeArea(Size size) {
    SDL_Rect place = centred(size);
    SDL_Rect free{};
    if (SDL_GetDisplayUsableBounds(0, &free) != 0 || free.w <= 0 || free.h <= 0) return place;
    if (place.w <= free.w && place.h <= free.h) return place;
    const float scale = std::min(static_cast<float>(free.w) / size.width, static_cast<float>(free.h) / size.height);
    place.w = std::max(1, static_cast<int>(size.width * scale));
    place.h = std::max(1, static_cast<int>(size.height * scale));
    place.x = free.x + (free.w - place.w) / 2;
    place.y = free.y + (free.h - place.h) / 2;
    return place;
}

}  // namespace

void Window::refuseLoaderContexts(bool refused) {
    g_loaderRefused = refused;
}

std::unique_ptr<Window> Window::open(Size size, Mode mode, std::string& error) {
    const auto fail = [&error](const std::string& what) {
        error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Left to itself SDL would fall back on a driver that shows nothing.
    if (mode == Mode::Offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
    // The program answers signals itself, and a window closed by the player differs from a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("there is no display to open a window on");
    watchDisplay();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE})
        SDL_GL_SetAttribute(bits, 8);

    std::unique_ptr<Window> window(new Window());
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (mode == Mode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const SDL_Rect place = mode == Mode::Windowed ? onFreeArea(size) : centred(size);
    window->m_window = SDL_CreateWindow("Brannoch", place.x, place.y, place.w, place.h, flags);
    if (window->m_window) window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context) return fail("OpenGL ES 2 is not available");

    window->openLoaderContext();
    // The title's sheet, decoded meanwhile, is wanted first: it waits for the loader, or falls to the main thread.
    putPrefetchedOnCard();
    window->compileAside();

    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();
    window->m_renderer = std::make_unique<Renderer>();
    return window;
}

void Window::openLoaderContext() {
    if (m_loaderContext) return;
    // The driver's setup of a second context takes a few milliseconds that the main thread has better use for.
    m_loaderContext = SharedContext::ofCurrent(g_loaderRefused);
    if (!m_loaderContext) return;  // then the main thread does it all
    m_openingLoader = openLoaderContextAside([context = m_loaderContext.get()]() -> MakeLoaderCurrent {
        if (!context->make()) return {};
        return [context](bool current) { return context->makeCurrent(current); };
    });
}

void Window::closeLoaderContext() {
    if (!m_loaderContext) return;
    if (m_openingLoader.joinable()) m_openingLoader.join();
    setLoaderContext({});
    // The driver's threads for it are ended, and what it kept handed back, off the main thread.
    g_closing = std::async(std::launch::async, [context = std::move(m_loaderContext)]() mutable {
        context.reset();
        malloc_trim(0);
    });
}

void Window::compileAside() {
    // The shader the title draws with is compiled beside the sheet's upload, in a context of its own that goes once
    // it is done, or else through the loader's.
    std::shared_ptr<SharedContext> compiler = SharedContext::ofCurrent(g_loaderRefused);
    Program::standard().compileAside([compiler](const std::function<void()>& compile) mutable {
        const bool compiled = compiler && compiler->runOnce(compile);
        // The compiler's own tables, some 7 MB, go with its context, and the allocator would keep them. Both go beside
        // the title's first frame, which waits for this compile but not for that: ending a context took up to 17 ms.
        g_handingBack = std::async(std::launch::async, [compiler = std::move(compiler), compiled]() mutable {
            compiler.reset();
            if (compiled) malloc_trim(0);
        });
        return compiled || withLoaderContext(compile);
    });
}

Window::~Window() {
    if (m_openingLoader.joinable()) m_openingLoader.join();
    if (Program::standard().compiling.valid()) Program::standard().compiling.wait();
    if (g_handingBack.valid()) g_handingBack.wait();
    setLoaderContext({});
    m_loaderContext.reset();
    if (g_closing.valid()) g_closing.wait();
    m_renderer.reset();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
}

Size Window::getPixelSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return {width, height};
}

Rect Window::viewport() const {
    const Size pixels = getPixelSize();
    const Size fitted = winSize() * std::min(pixels.width / winSize().width, pixels.height / winSize().height);
    // The design width is rounded up, which is no reason for a bar of a pixel or two.
    const bool fills = pixels.width - fitted.width < 2 && pixels.height - fitted.height < 2;
    return fills ? Rect{{}, pixels} : Rect{pixels.center() - fitted.center(), fitted};
}

Vec2 Window::toWorld(int windowX, int windowY) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const Vec2 pixel =
        Vec2{windowX, height - windowY} * (getPixelSize().height / static_cast<float>(std::max(height, 1)));
    const Rect view = viewport();
    return winSize().at({(pixel.x - view.minX()) / view.size.width, (pixel.y - view.minY()) / view.size.height});
}

void Window::beginFrame() {
    m_renderer->begin(nullptr, viewport(), winSize(), colors::kBlack);
    director().draw(*m_renderer);
}

void Window::present() {
    beginFrame();
    m_renderer->end();
    SDL_GL_SwapWindow(m_window);
}

Image Window::takePicture() {
    beginFrame();
    Image picture = m_renderer->readPixels();
    m_renderer->end();
    return picture;
}

void Window::showRefusal(const std::string& reason) const {
    showRefusal("Brannoch cannot start", reason);
}

void Window::showRefusal(const std::string& title, const std::string& reason) const {
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") return;
    const BoxInChild box;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), reason.c_str(), m_window);
}

}  // namespace host
