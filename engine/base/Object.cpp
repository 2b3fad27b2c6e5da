#include "engine/base/Object.h"

#include <vector>

#include "engine/base/Broadcaster.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

std::uint32_t g_lastObjectId = 0;
int g_liveObjects = 0;

// Like every service of the engine the pool is never destroyed, so objects may die in any order at exit.
std::vector<const Object*>& pool() {
    static auto* objects = new std::vector<const Object*>();
    return *objects;
}

}  // namespace

Object::Object() : m_objectId(++g_lastObjectId) {
    ++g_liveObjects;
}

Object::~Object() {
    --g_liveObjects;
    if (!m_hasSubscriptions) return;
    scheduler().unscheduleAll(this);
    notifications().removeAll(this);
    events().removeAll(this);
}

void Object::release() const {
    if (--m_references > 0) return;
    // A destructor may still hand `this` to something that retains and releases it.
    constexpr int kDying = 1 << 28;
    m_references = kDying;
    delete this;
}

void Object::autorelease() const {
    pool().push_back(this);
}

void Object::drainAutoreleasePool() {
    while (!pool().empty()) {
        for (const Object* object : std::exchange(pool(), {})) object->release();
    }
}

int Object::liveObjectCount() {
    return g_liveObjects;
}

}  // namespace engine
