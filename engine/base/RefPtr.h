#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

// A retaining pointer that converts to and from T*. T may be only declared wherever the pointer is merely held,
// copied, read or destroyed, so a member of this type needs no include.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : RefPtr(object, object) {}
    RefPtr(const RefPtr& other) : RefPtr(other.m_object, other.m_counted) {}
    RefPtr(RefPtr&& other) noexcept { swap(other); }
    template <class U>
    requires(!std::is_same_v<U, T>) RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (m_counted) m_counted->release();
    }

    RefPtr& operator=(RefPtr other) noexcept {
        swap(other);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }
    void reset() { *this = nullptr; }

private:
    RefPtr(T* object, const Object* counted) : m_object(object), m_counted(counted) {
        if (m_counted) m_counted->retain();
    }
    void swap(RefPtr& other) noexcept {
        std::swap(m_object, other.m_object);
        std::swap(m_counted, other.m_counted);
    }

    T* m_object = nullptr;
    const Object* m_counted = nullptr;
};

// A retaining list; walk it with `for (T* item : list)`, and walk a copy when the loop may change it.
// For a retaining map, use a standard map of RefPtr.
template <class T>
using RefVector = std::vector<RefPtr<T>>;

template <class Range, class Value>
bool contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// Position of the first equal element, or -1.
template <class Range, class Value>
int indexOf(const Range& range, const Value& value) {
    const auto found = std::find(std::begin(range), std::end(range), value);
    return found == std::end(range) ? -1 : static_cast<int>(found - std::begin(range));
}

template <class Element, class Value>
bool eraseFirst(std::vector<Element>& list, const Value& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return false;
    // The element outlives the erase, so a destructor that looks at the list finds it whole.
    [[maybe_unused]] const Element removed = std::move(*found);
    list.erase(found);
    return true;
}

}  // namespace engine
