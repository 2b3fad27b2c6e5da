#include "engine/render/LoaderContext.h"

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
    glFinish();
    g_makeCurrent(false);
    return true;
}

}  // namespace

void setLoaderContext(MakeLoaderCurrent makeCurrent) {
    const std::lock_guard lock(g_mutex);
    g_makeCurrent = std::move(makeCurrent);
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
