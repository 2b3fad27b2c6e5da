/*
 * Makes a second GL context that shares objects with the one current on the calling thread,
 * through GLX or else EGL. The work is split between threads: ofCurrent() runs where the window's
 * context is current and records the display and context, then make() and makeCurrent() use that
 * record on the loading thread. Each backend looks up its functions at run time in libraries that
 * are already loaded, and a missing one just rules the backend out.
 */
#include "host/SharedContext.h"

#include <atomic>
#include <string_view>
#include <utility>

#include <EGL/egl.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <dlfcn.h>

namespace host {
namespace {

// The window system's GL is in libraries SDL has opened by then; nothing here opens another.
class Library {
public:
    // RTLD_NOLOAD gives a handle only for a library already in the process, and null otherwise.
    // The handle counts as a reference, which the destructor gives back.
    explicit Library(const char* name) : m_handle(dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {}
    ~Library() {
        if (m_handle) dlclose(m_handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool isOpen() const { return m_handle != nullptr; }

    // False when any is missing.
    template <typename... Functions>
    bool find(std::pair<Functions*&, const char*>... functions) const {
        // The fold stops at the first name not found, so the pointers after it keep their null; on
        // false, none of them should be called.
        return m_handle && (... && (functions.first = reinterpret_cast<Functions*>(dlsym(m_handle, functions.second))));
    }

private:
    void* m_handle;
};

// Deduces the function's type and keeps a reference to the caller's pointer, so that find() writes
// the address straight into it.
template <typename Function>
std::pair<Function*&, const char*> named(Function*& function, const char* name) {
    return {function, name};
}

// X's default answer to an error is to end the program; a refused context is only a reason to load on the main thread.
std::atomic<bool> g_xFailed;
// Xlib ignores the returned value, so the flag is the one way make() hears of an error.
int noteXError(Display*, XErrorEvent*) {
    g_xFailed = true;
    return 0;
}

class Glx final : public SharedContext {
public:
    // What is current is a matter of each thread, so this must run on the window's thread. Null
    // where GLX is not loaded or has nothing current here, which lets the caller try EGL.
    static std::unique_ptr<SharedContext> ofCurrent() {
        auto glx = std::unique_ptr<Glx>(new Glx());
        if (!glx->resolve()) return nullptr;
        glx->m_display = glx->getCurrentDisplay();
        glx->m_share = glx->getCurrentContext();
        glx->m_drawable = glx->getCurrentDrawable();
        if (!glx->m_display || !glx->m_share || !glx->m_drawable) return nullptr;
        return glx;
    }

    // The libraries are members, closed only after this body, so the function pointer is still
    // good here.
    ~Glx() override {
        if (m_context) destroyContext(m_display, m_context);
    }

    bool make() override {
        int config = 0, screen = 0;
        // The new context takes the config of the shared one, found by its id, so that the
        // window's drawable fits both.
        if (queryContext(m_display, m_share, GLX_FBCONFIG_ID, &config) != Success ||
            queryContext(m_display, m_share, GLX_SCREEN, &screen) != Success)
            return false;
        const int wanted[] = {GLX_FBCONFIG_ID, config, None};
        int count = 0;
        GLXFBConfig* configs = chooseConfig(m_display, screen, wanted, &count);
        if (!configs) return false;
        // As the window's own: OpenGL ES 2.
        const int attributes[] = {
            GLX_CONTEXT_MAJOR_VERSION_ARB,   2,   GLX_CONTEXT_MINOR_VERSION_ARB, 0, GLX_CONTEXT_PROFILE_MASK_ARB,
            GLX_CONTEXT_ES2_PROFILE_BIT_EXT, None};
        // Cleared before the handler goes in, so that an error from an earlier attempt is not
        // taken for this one's.
        g_xFailed = false;
        const auto previous = setErrorHandler(noteXError);
        // With no config found the context stays null, and the cleanup below still runs before
        // false is returned.
        if (count > 0) m_context = createContext(m_display, configs[0], m_share, True, attributes);
        // X reports errors late. Waiting for the server here brings them in while noteXError is
        // still installed; without it a refusal could reach the previous handler, which may end
        // the program.
        sync(m_display, False);
        setErrorHandler(previous);
        xFree(configs);
        // A handle can come back even though the server refused the context, so the handle alone
        // proves nothing.
        if (m_context && g_xFailed) {
            destroyContext(m_display, m_context);
            m_context = nullptr;
        }
        return m_context != nullptr;
    }

    // X's GL lets the window be current to both contexts, each on its own thread. Released, it gives the thread back
    // what it had, for a thread that draws may also load.
    bool makeCurrent(bool current) override {
        if (current) {
            // Must be read before the switch, which replaces both.
            m_before = {getCurrentDrawable(), getCurrentContext()};
            return makeCurrentOn(m_display, m_drawable, m_context);
        }
        const Before before = std::exchange(m_before, {});
        // With no earlier context the drawable has to be None as well, since GLX refuses a
        // drawable without a context. The exchange has emptied m_before, so a second release
        // simply leaves the thread with nothing current.
        return makeCurrentOn(m_display, before.context ? before.drawable : None, before.context);
    }

private:
    Glx() = default;

    bool resolve() {
        decltype(&glXGetProcAddressARB) getProcAddress = nullptr;
        if (!m_glx.find(named(getProcAddress, "glXGetProcAddressARB"), named(getCurrentDisplay, "glXGetCurrentDisplay"),
                        named(getCurrentContext, "glXGetCurrentContext"),
                        named(getCurrentDrawable, "glXGetCurrentDrawable"), named(queryContext, "glXQueryContext"),
                        named(chooseConfig, "glXChooseFBConfig"), named(makeCurrentOn, "glXMakeCurrent"),
                        named(destroyContext, "glXDestroyContext")) ||
            !m_x.find(named(sync, "XSync"), named(xFree, "XFree"), named(setErrorHandler, "XSetErrorHandler")))
            return false;
        // An extension function, so it is asked of GLX itself rather than looked up in the
        // library. An address is no proof that the driver supports it; make() finds that out.
        createContext = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
            getProcAddress(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
        return createContext != nullptr;
    }

    Library m_glx{"libGLX.so.0"};
    Library m_x{"libX11.so.6"};
    decltype(&glXGetCurrentDisplay) getCurrentDisplay = nullptr;
    decltype(&glXGetCurrentContext) getCurrentContext = nullptr;
    decltype(&glXGetCurrentDrawable) getCurrentDrawable = nullptr;
    decltype(&glXQueryContext) queryContext = nullptr;
    decltype(&glXChooseFBConfig) chooseConfig = nullptr;
    decltype(&glXMakeCurrent) makeCurrentOn = nullptr;
    decltype(&glXDestroyContext) destroyContext = nullptr;
    PFNGLXCREATECONTEXTATTRIBSARBPROC createContext = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XFree) xFree = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;

    Display* m_display = nullptr;
    // Borrowed from the window, as is the drawable, and never destroyed here; only m_context is
    // owned.
    GLXContext m_share = nullptr;
    GLXDrawable m_drawable = 0;
    GLXContext m_context = nullptr;
    struct Before {
        GLXDrawable drawable = 0;
        GLXContext context = nullptr;
    } m_before;  // what the thread that made it current had
};

class Egl final : public SharedContext {
public:
    // The same thread rule as for GLX. No surface is recorded, because the window's is not used by
    // the new context.
    static std::unique_ptr<SharedContext> ofCurrent() {
        auto egl = std::unique_ptr<Egl>(new Egl());
        if (!egl->resolve()) return nullptr;
        egl->m_display = egl->getCurrentDisplay();
        egl->m_share = egl->getCurrentContext();
        if (egl->m_display == EGL_NO_DISPLAY || egl->m_share == EGL_NO_CONTEXT) return nullptr;
        return egl;
    }

    ~Egl() override {
        if (m_context != EGL_NO_CONTEXT) destroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE) destroySurface(m_display, m_surface);
    }

    bool make() override {
        EGLint id = 0, count = 0;
        EGLConfig config = nullptr;
        // Asks for the very config of the shared context, by id, so that the two are compatible
        // for sharing.
        if (!queryContext(m_display, m_share, EGL_CONFIG_ID, &id)) return false;
        const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
        // The bound API is a setting of the calling thread and decides what kind of context is
        // created, so it is bound here, on the thread that makes it.
        if (!chooseConfig(m_display, byId, &config, 1, &count) || count < 1 || !bindApi(EGL_OPENGL_ES_API))
            return false;
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_context = createContext(m_display, config, m_share, attributes);
        if (m_context == EGL_NO_CONTEXT) return false;
        // The window's surface may be current to one context at a time. The loader draws nothing, so it needs none
        // where the driver allows, and else a pixel of its own.
        const char* extensions = queryString(m_display, EGL_EXTENSIONS);
        if (extensions && std::string_view(extensions).find("EGL_KHR_surfaceless_context") != std::string_view::npos)
            return true;
        const EGLint pixel[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        m_surface = createPbuffer(m_display, config, pixel);
        // On failure the context already made is left in m_context for the destructor.
        return m_surface != EGL_NO_SURFACE;
    }

    // Released, it gives the thread back what it had, for a thread that draws may also load.
    bool makeCurrent(bool current) override {
        if (current) {
            m_before = {getCurrentSurface(EGL_DRAW), getCurrentSurface(EGL_READ), getCurrentContext()};
            // Where no surface is needed m_surface is still EGL_NO_SURFACE, which the extension
            // allows together with a context.
            return makeCurrentOn(m_display, m_surface, m_surface, m_context);
        }
        const Before before = std::exchange(m_before, {});
        // If the thread had nothing before, these are all EGL's "none" values, which is a plain
        // release.
        return makeCurrentOn(m_display, before.draw, before.read, before.context);
    }

private:
    Egl() = default;

    bool resolve() {
        return m_egl.find(named(getCurrentDisplay, "eglGetCurrentDisplay"),
                          named(getCurrentContext, "eglGetCurrentContext"),
                          named(getCurrentSurface, "eglGetCurrentSurface"), named(queryContext, "eglQueryContext"),
                          named(chooseConfig, "eglChooseConfig"), named(queryString, "eglQueryString"),
                          named(bindApi, "eglBindAPI"), named(createContext, "eglCreateContext"),
                          named(createPbuffer, "eglCreatePbufferSurface"), named(makeCurrentOn, "eglMakeCurrent"),
                          named(destroyContext, "eglDestroyContext"), named(destroySurface, "eglDestroySurface"));
    }

    Library m_egl{"libEGL.so.1"};
    decltype(&eglGetCurrentDisplay) getCurrentDisplay = nullptr;
    decltype(&eglGetCurrentContext) getCurrentContext = nullptr;
    decltype(&eglGetCurrentSurface) getCurrentSurface = nullptr;
    decltype(&eglQueryContext) queryContext = nullptr;
    decltype(&eglChooseConfig) chooseConfig = nullptr;
    decltype(&eglQueryString) queryString = nullptr;
    decltype(&eglBindAPI) bindApi = nullptr;
    decltype(&eglCreateContext) createContext = nullptr;
    decltype(&eglCreatePbufferSurface) createPbuffer = nullptr;
    decltype(&eglMakeCurrent) makeCurrentOn = nullptr;
    decltype(&eglDestroyContext) destroyContext = nullptr;
    decltype(&eglDestroySurface) destroySurface = nullptr;

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_share = EGL_NO_CONTEXT;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
    struct Before {
        EGLSurface draw = EGL_NO_SURFACE;
        EGLSurface read = EGL_NO_SURFACE;
        EGLContext context = EGL_NO_CONTEXT;
    } m_before;  // what the thread that made it current had
};

}  // namespace

// For one call on an object: make() stores its context without looking for an earlier one. The
// context outlives the call, until the object is destroyed.
bool SharedContext::runOnce(const std::function<void()>& work) {
    if (!make() || !makeCurrent(true)) return false;
    work();
    // Has to come before the release, as it acts on the current context. Once it returns, the
    // uploaded objects are complete and the window's context can use them.
    glFinish();
    makeCurrent(false);
    return true;
}

std::unique_ptr<SharedContext> SharedContext::ofCurrent(bool refused) {
    if (refused) return nullptr;
    // Glx gives null unless a GLX context is current, so a window on EGL falls through to the next
    // line even if the GLX library is loaded.
    if (auto glx = Glx::ofCurrent()) return glx;
    return Egl::ofCurrent();
}

}  // namespace host
