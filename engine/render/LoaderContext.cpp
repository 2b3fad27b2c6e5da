/*
 * Lends the loader's GL context to one thread at a time. The mutex is held while the context is
 * set, opened or used, so none of these overlap.
 */
#include "engine/render/LoaderContext.h"

#include <future>
#include <mutex>

#include <GLES2/gl2.h>

namespace engine {
namespace {

std::mutex g_mutex;
MakeLoaderCurrent g_makeCurrent;

// With the mutex held.
bool runCurrent(const std::function<void()>& work) {
    if (!g_makeCurrent || !g_makeCurrent(true)) return false;
    work();
    // Must come before the release, as it acts on the context that is current.
    glFinish();
    g_makeCurrent(false);
    return true;
}

}  // namespace

void setLoaderContext(MakeLoaderCurrent makeCurrent) {
    const std::lock_guard lock(g_mutex);
    g_makeCurrent = std::move(makeCurrent);
}

std::thread openLoaderContextAside(std::function<MakeLoaderCurrent()> open) {
    std::promise<void> holding;
    std::future<void> held = holding.get_future();
    std::thread opening([holding = std::move(holding), open = std::move(open)]() mutable {
        const std::lock_guard lock(g_mutex);
        holding.set_value();
        g_makeCurrent = open();
    });
    // Waits only until the thread has the mutex, not for open(); otherwise a caller could lock
    // first and find no loader.
    held.wait();
    return opening;
}

bool withLoaderContext(const std::function<void()>& work) {
    const std::lock_guard lock(g_mutex);
    return runCurrent(work);
}

bool withIdleLoaderContext(const std::function<void()>& work) {
    const std::unique_lock lock(g_mutex, std::try_to_lock);
    return lock.owns_lock() && runCurrent(work);
}

}  // namespace engine
