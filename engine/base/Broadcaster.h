#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

// Named, synchronous broadcasts. Handlers run in the order of their registration and may post, subscribe and
// unsubscribe meanwhile; one added during a post does not hear it. An owner that is an Object stays alive through its
// handler and is unsubscribed when it dies; any other owner must call removeAll() itself.
class BroadcasterBase {
public:
    struct Owner {
        Owner(const Object* counted) : address(counted), object(counted) {}
        Owner(const void* plain) : address(plain) {}

        const void* address;
        const Object* object = nullptr;
    };

    void remove(Owner owner, std::string_view name);
    void removeAll(Owner owner);
    bool has(Owner owner, std::string_view name) const;

protected:
    void subscribe(Owner owner, std::string_view name, std::function<void(void*)> handler);
    void deliver(std::string_view name, void* payload);

private:
    struct Subscription {
        Owner owner;
        std::function<void(void*)> handler;
        bool active = true;
    };
    using Subscriptions = std::vector<std::shared_ptr<Subscription>>;

    static void drop(Subscriptions& subscriptions, Owner owner);

    std::map<std::string, Subscriptions, std::less<>> m_subscriptions;
};

class NotificationCenter : public BroadcasterBase {
public:
    // A second registration of the same owner and name is ignored.
    void observe(Owner owner, std::string_view name, std::function<void(Object*)> handler);
    void observe(Owner owner, std::string_view name, std::function<void()> handler);
    void post(std::string_view name, Object* payload = nullptr);
};

// A custom event's data, shared by all its listeners: one that takes the data clears it for the later ones.
class Event {
public:
    Event() = default;
    explicit Event(Object* object) : m_data(object) {}
    explicit Event(std::string text) : m_data(std::move(text)) {}

    // Empty unless the data is a text.
    std::string getText() const;
    // Null unless the data is a T.
    template <class T>
    T* getObject() const {
        Object* const* object = std::get_if<Object*>(&m_data);
        return object ? dynamic_cast<T*>(*object) : nullptr;
    }
    void clearData() { m_data = nullptr; }

private:
    std::variant<Object*, std::string> m_data;
};

class EventBus : public BroadcasterBase {
public:
    void listen(Owner owner, std::string_view name, std::function<void(Event&)> handler);
    void dispatch(std::string_view name, Object* data = nullptr);
    void dispatch(std::string_view name, std::string text);
};

NotificationCenter& notifications();
EventBus& events();

}  // namespace engine
