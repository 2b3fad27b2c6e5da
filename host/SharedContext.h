#pragma once

#include <functional>
#include <memory>

namespace host {

// A GL context that shares its textures and programs with the window's, made on a thread other than the one where the
// window's is current. SDL makes a shared context only where the window's is current, which would keep the main thread
// waiting for the driver's setup of a second context; this speaks to the window system's GL itself.
class SharedContext {
public:
    // Gathers what another thread needs from the calling one, where the window's context is current. Null where the
    // window's GL is neither GLX nor EGL, or when `refused` (for a test of the start without one).
    static std::unique_ptr<SharedContext> ofCurrent(bool refused = false);
    virtual ~SharedContext() = default;  // the context, if made, goes with it; it must be current nowhere by then

    // On any thread; false when the driver refuses.
    virtual bool make() = 0;
    // Makes it current on the calling thread, or releases it there.
    virtual bool makeCurrent(bool current) = 0;

    // Makes it, runs `work` with it current on the calling thread and returns once GL has finished it. False, with
    // nothing run, where it cannot be made.
    bool runOnce(const std::function<void()>& work);
};

}  // namespace host
