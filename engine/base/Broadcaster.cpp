/*
 * Keeps handlers in lists by name and calls them directly from the posting call.
 * NotificationCenter and EventBus wrap their typed handlers to take a plain pointer and cast it
 * back, so each must deliver only the type its own wrappers expect. Removal both clears a
 * subscription's `active` flag and takes it off its list, because a delivery under way walks a
 * copy of that list.
 */
#include "engine/base/Broadcaster.h"

#include <algorithm>

#include "engine/base/RefPtr.h"

namespace engine {

void BroadcasterBase::subscribe(Owner owner, std::string_view name, std::function<void(void*)> handler) {
    if (owner.object) owner.object->m_hasSubscriptions = true;
    m_subscriptions[std::string(name)].push_back(
        std::make_shared<Subscription>(Subscription{owner, std::move(handler)}));
}

void BroadcasterBase::deliver(std::string_view name, void* payload) {
    const auto found = m_subscriptions.find(name);
    if (found == m_subscriptions.end()) return;
    // The copy keeps the loop valid while handlers subscribe or unsubscribe, and its shared
    // pointers keep a running handler from being destroyed when it removes itself.
    for (const auto& subscription : Subscriptions(found->second)) {
        // If the first handler removes the second, the second is still in the copy and is skipped
        // here.
        if (!subscription->active) continue;
        const RefPtr<const Object> keepAlive = subscription->owner.object;
        subscription->handler(payload);
    }
}

void BroadcasterBase::drop(Subscriptions& subscriptions, Owner owner) {
    // A handler's captures may own objects whose death comes back here, so they die after the list is in order.
    Subscriptions dropped;
    for (const auto& subscription : subscriptions) {
        if (subscription->owner.address != owner.address) continue;
        subscription->active = false;
        dropped.push_back(subscription);
    }
    // Frees no handler yet, as `dropped` still shares each one until the return.
    std::erase_if(subscriptions, [](const auto& subscription) { return !subscription->active; });
}

void BroadcasterBase::remove(Owner owner, std::string_view name) {
    if (const auto found = m_subscriptions.find(name); found != m_subscriptions.end()) drop(found->second, owner);
}

void BroadcasterBase::removeAll(Owner owner) {
    // Emptied lists stay in the map, so this loop stays valid even if a dying handler's captures
    // unsubscribe something in turn.
    for (auto& [name, subscriptions] : m_subscriptions) drop(subscriptions, owner);
}

bool BroadcasterBase::has(Owner owner, std::string_view name) const {
    const auto found = m_subscriptions.find(name);
    return found != m_subscriptions.end() &&
           std::ranges::any_of(found->second, [&](const auto& entry) { return entry->owner.address == owner.address; });
}

void NotificationCenter::observe(Owner owner, std::string_view name, std::function<void(Object*)> handler) {
    // listen() has no such check: an owner that listens twice to one name is called twice.
    if (has(owner, name)) return;
    subscribe(owner, name, [handler = std::move(handler)](void* payload) { handler(static_cast<Object*>(payload)); });
}

void NotificationCenter::observe(Owner owner, std::string_view name, std::function<void()> handler) {
    // The wrapper takes an Object*, which selects the overload above and with it the check for
    // duplicates.
    observe(owner, name, [handler = std::move(handler)](Object*) { handler(); });
}

void NotificationCenter::post(std::string_view name, Object* payload) {
    // Holds the payload until the last handler returns, even if an earlier one releases it
    // elsewhere.
    const RefPtr<Object> keepAlive = payload;
    deliver(name, payload);
}

std::string Event::getText() const {
    const auto* text = std::get_if<std::string>(&m_data);
    return text ? *text : std::string();
}

void EventBus::listen(Owner owner, std::string_view name, std::function<void(Event&)> handler) {
    subscribe(owner, name, [handler = std::move(handler)](void* event) { handler(*static_cast<Event*>(event)); });
}

void EventBus::dispatch(std::string_view name, Object* data) {
    const RefPtr<Object> keepAlive = data;
    Event event(data);
    deliver(name, &event);
}

void EventBus::dispatch(std::string_view name, std::string text) {
    Event event(std::move(text));
    deliver(name, &event);
}

NotificationCenter& notifications() {
    static auto* instance = new NotificationCenter();
    return *instance;
}

EventBus& events() {
    static auto* instance = new EventBus();
    return *instance;
}

}  // namespace engine
