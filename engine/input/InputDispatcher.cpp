/*
 * Turns the host's touches, keys, typed text and wheel turns into calls on the nodes of the
 * running scene. A touch is offered to listeners once, when it begins; those that claim it are
 * kept in m_claims, and its moves and its end go to them alone. Keys and wheel turns walk the
 * scene afresh each time, front to back. During a scene transition no node is found, though claims
 * made earlier are still served.
 */
#include "engine/input/InputDispatcher.h"

#include "engine/scene/Director.h"
#include "engine/widget/EditBox.h"
#include "engine/widget/ScrollView.h"

namespace engine {

// Reverses the draw order: children with z of 0 or more lie over their parent and come first, then
// the node, then the negative ones. Children at -1, 0 and 2 give 2, 0, the node, -1. A paused node
// leaves out its whole subtree.
void InputDispatcher::collectFrontToBack(Node& node, RefVector<Node>& nodes) {
    if (node.m_listenersPaused) return;
    const std::vector<Node*>& children = node.childrenInDrawOrder();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->m_zOrder >= 0; ++child) collectFrontToBack(**child, nodes);
    if (!node.m_listeners.empty() || node.m_keyListener) nodes.emplace_back(&node);
    for (; child != children.rend(); ++child) collectFrontToBack(**child, nodes);
}

RefVector<Node> InputDispatcher::listeningNodes() {
    RefVector<Node> nodes;
    Scene* scene = director().getRunningScene();
    if (scene && !director().isInTransition()) collectFrontToBack(*scene, nodes);
    return nodes;
}

void InputDispatcher::beginTouch(Vec2 point) {
    // A touch still under way ends as cancelled, so its claimers are released before the new one
    // is offered.
    cancelTouch();
    m_touching = true;
    m_touch = {point, point, point, nullptr, m_touch.serial + 1};

    // Gathered before any callback runs, because a `began` may add or remove listeners and nodes.
    std::vector<Hearer> hearers;
    for (Node* node : listeningNodes()) {
        for (const auto& listener : node->m_listeners) hearers.push_back({node, listener});
    }
    // Stable, so equal priorities keep their front-to-back order.
    std::ranges::stable_sort(hearers, {}, [](const Hearer& hearer) { return hearer.listener->handlers.priority; });

    for (const Hearer& hearer : hearers) {
        const TouchListener& handlers = hearer.listener->handlers;
        // Asked again for each hearer: an earlier callback may have switched this listener off or
        // taken its node off the stage.
        if (!hearer.listener->active || !hearer.node->isRunning() || !handlers.began) continue;
        m_touch.target = hearer.node;
        if (!handlers.began(m_touch)) continue;
        m_claims.push_back(hearer);
        if (handlers.swallow) break;
    }
}

void InputDispatcher::deliver(const std::vector<Hearer>& hearers, Handler handler) {
    for (const Hearer& hearer : hearers) {
        const auto& callback = hearer.listener->handlers.*handler;
        if (!hearer.listener->active || !hearer.node->isRunning() || !callback) continue;
        m_touch.target = hearer.node;
        callback(m_touch);
    }
}

void InputDispatcher::moveTouch(Vec2 point) {
    if (!m_touching || point == m_touch.location) return;
    m_touch.previous = std::exchange(m_touch.location, point);
    // Works on a copy, since a callback may end or restart the touch and so change m_claims.
    deliver(std::vector(m_claims), &TouchListener::moved);
}

// Clears the flag and empties m_claims before calling out, so a handler that begins a new touch
// finds no trace of the old one. Without claims it calls nobody.
void InputDispatcher::finishTouch(Handler handler) {
    m_touching = false;
    deliver(std::exchange(m_claims, {}), handler);
}

void InputDispatcher::endTouch(Vec2 point) {
    // Claimers hear a last `moved` if the finger ended somewhere new; after a cancel both steps
    // reach nobody.
    moveTouch(point);
    finishTouch(&TouchListener::ended);
}

void InputDispatcher::cancelTouch() {
    finishTouch(&TouchListener::cancelled);
}

void InputDispatcher::releaseKey(Key key) {
    if (EditBox* box = EditBox::focused(); box && box->handleKey(key)) return;
    for (Node* node : listeningNodes()) {
        // A copy, so the callable survives a handler that replaces or clears its node's listener.
        const auto listener = node->m_keyListener;
        if (listener && node->isRunning() && listener(key)) return;
    }
}

void InputDispatcher::typeText(std::string_view text) {
    if (EditBox* box = EditBox::focused()) box->insertText(text);
}

void InputDispatcher::turnWheel(Vec2 point, float notches) {
    // Only a touch could tell whether a plain listener would swallow one, so the wheel looks at what each one covers.
    for (Node* node : listeningNodes()) {
        auto* widget = dynamic_cast<Widget*>(node);
        const bool covers =
            widget ? widget->acceptsTouchAt(point) : node->isVisibleInTree() && node->containsWorldPoint(point);
        if (!covers) continue;
        // The nearest scroll view takes the turn, starting from the covering node itself and going
        // up through its parents.
        for (Node* holder = node; holder; holder = holder->getParent()) {
            if (auto* view = dynamic_cast<ScrollView*>(holder)) return view->scrollByWheel(notches);
        }
        // A covering colour layer outside any scroll view stops the wheel; other nodes let it
        // through to what lies behind.
        if (dynamic_cast<ColorLayer*>(node)) return;
    }
}

InputDispatcher& input() {
    static auto* instance = new InputDispatcher();
    return *instance;
}

}  // namespace engine
