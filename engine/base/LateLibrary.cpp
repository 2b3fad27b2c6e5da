/*
 * Opens the library with dlopen and looks names up with dlsym; nothing calls dlclose, so addresses
 * already found outlive this object.
 */
#include "engine/base/LateLibrary.h"

#include <dlfcn.h>

#include "engine/base/Log.h"

namespace engine {

LateLibrary::LateLibrary(const char* soname) : m_soname(soname) {
    m_handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    m_usable = m_handle != nullptr;
    if (!m_handle) logLine("cannot open " + m_soname + ": " + dlerror());
}

void* LateLibrary::symbol(const char* name) {
    void* found = m_handle ? dlsym(m_handle, name) : nullptr;
    if (m_handle && !found) logLine(m_soname + " lacks " + name);
    // One missing name is enough, and later finds cannot undo it.
    m_usable = m_usable && found;
    return found;
}

}  // namespace engine
