#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

// Base of everything that is counted. An object is born with one reference, which make() hands to the auto-release
// pool: whatever nobody has retained by the end of the frame is freed. Its observers and timers die with it, and so
// do the callbacks bound to it (see WeakPtr.h).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() const { ++m_references; }
    void release() const;
    void autorelease() const;
    int getReferenceCount() const { return m_references; }

    // Unique in the process, counted from 1.
    std::uint32_t getObjectId() const { return m_objectId; }

    // Timers wait while their owner is not ticking.
    virtual bool isTicking() const { return true; }

    // True until the object starts to die; what weak handles to it share.
    std::shared_ptr<const bool> lifeline() const;

    static void drainAutoreleasePool();
    static int liveObjectCount();

private:
    friend class Scheduler;
    friend class BroadcasterBase;

    mutable int m_references = 1;
    std::uint32_t m_objectId;
    mutable bool m_hasSubscriptions = false;
    mutable std::shared_ptr<bool> m_alive;  // made for the first weak handle
};

// Takes over a new object: auto-released when `ready`, else freed. For classes whose initialiser is not called init().
template <class T>
T* adopt(T* object, bool ready = true) {
    if (!ready) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Two-phase construction: a default-constructed T after init(args...), auto-released; null when init fails.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T();
    return adopt(object, object->init(std::forward<Args>(args)...));
}

// One-phase construction of an auto-released T.
template <class T, class... Args>
T* construct(Args&&... args) {
    return adopt(new T(std::forward<Args>(args)...));
}

// A plain value where an object is asked for: a notification's payload or a node's user object.
template <class T>
class Boxed final : public Object {
public:
    static Boxed* create(T value) { return construct<Boxed>(std::move(value)); }
    explicit Boxed(T boxed) : value(std::move(boxed)) {}

    T value;
};

}  // namespace engine
