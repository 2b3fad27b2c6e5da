#include "engine/base/Object.h"

#include <vector>

#include "engine/base/Broadcaster.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

// A dying object's count, high enough that what its destructor retains and releases never brings it to 0 again.
constexpr int kDying = 1 << 28;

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
    if (m_alive) *m_alive = false;
    if (!m_hasSubscriptions) return;
    scheduler().unscheduleAll(this);
    notifications().removeAll(this);
    events().removeAll(this);
}

void Object::release() const {
    if (--m_references > 0) return;
    // A destructor may still hand `this` to something that retains and releases it.
    m_references = kDying;
    // Dead to its weak handles before any destructor runs, so that none of them can reach a half-destroyed object.
    if (m_alive) *m_alive = false;
    delete this;
}

std::shared_ptr<const bool> Object::lifeline() const {
    if (!m_alive) m_alive = std::make_shared<bool>(m_references > 0 && m_references < kDying / 2);
    return m_alive;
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
