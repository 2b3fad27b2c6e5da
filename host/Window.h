#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/render/Renderer.h"

struct SDL_Window;

namespace host {

// A window with an OpenGL ES 2 context and the renderer that draws into it. The picture keeps the game's aspect.
class Window {
public:
    enum class Mode { Windowed, Fullscreen, Offscreen };

    // Null, with the reason in `error`, when there is no display or no GL.
    static std::unique_ptr<Window> open(engine::Size size, Mode mode, std::string& error);
    // As a driver that makes no second context would: windows opened meanwhile load on the main thread alone.
    static void refuseLoaderContexts(bool refused);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    engine::Size getPixelSize() const;
    engine::Vec2 toWorld(int windowX, int windowY) const;
    engine::Renderer& getRenderer() const { return *m_renderer; }

    // For a start refused once the window is up, when the player may have no terminal in sight. Returns once the
    // box is closed; off-screen it shows nothing.
    void showRefusal(const std::string& reason) const;
    void showRefusal(const std::string& title, const std::string& reason) const;

    // These draw the running scene.
    void present();
    engine::Image takePicture();

    // The context that threads load through, made with the window. Once a screen's pictures are up, one that loads no
    // more can let it go (the driver keeps some 2 MB for it) and make it again when loading starts anew. Opening makes
    // it aside and returns at once; nothing, if it is there. Closing waits for what it is loading.
    void openLoaderContext();
    void closeLoaderContext();

private:
    Window() = default;
    engine::Rect viewport() const;
    void beginFrame();
    void compileAside();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::unique_ptr<class SharedContext> m_loaderContext;  // shared with it, for threads that load
    std::thread m_openingLoader;
    std::unique_ptr<engine::Renderer> m_renderer;
};

}  // namespace host
