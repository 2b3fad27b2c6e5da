#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/RefPtr.h"

namespace engine {

// A pointer that does not keep its object alive and turns null once the object starts to die. For the main thread.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) : m_object(object), m_alive(object ? object->lifeline() : nullptr) {}

    bool isAlive() const { return m_alive && *m_alive; }
    T* get() const { return isAlive() ? m_object : nullptr; }
    // Keeps the object alive for as long as the result is held.
    RefPtr<T> lock() const { return get(); }

    friend bool operator==(const WeakPtr& handle, const T* object) { return handle.get() == object; }

private:
    T* m_object = nullptr;
    std::shared_ptr<const bool> m_alive;
};

// A callback bound to the life of `owner`: once the owner has died it does nothing (and returns a default value), and
// while it runs the owner is kept alive, so that it may close or remove its owner. A null owner never dies.
template <class Callable>
auto bound(const Object* owner, Callable callable) {
    return [owner = WeakPtr<const Object>(owner), hasOwner = owner != nullptr,
            callable = std::move(callable)](auto&&... args) mutable {
        using Result = std::invoke_result_t<Callable&, decltype(args)...>;
        const RefPtr<const Object> kept = owner.lock();
        if (hasOwner && !kept) return Result();
        return callable(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
