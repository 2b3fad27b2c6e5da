/*
 * Keeps a tree of nodes in which geometry is worked out on demand, while displayed colour and
 * opacity are stored and pushed downwards. Changes to the tree go through attach() and detach(),
 * which set the parent link and send the stage hooks, to parts first and then to children. Actions
 * and updates enlist the node with the scheduler by bare pointer, and the destructor strikes it
 * out again. Drawing walks a sorted list of the children, which is rebuilt after a change.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

// One counter serves all nodes, so a higher arrival number means a later arrival under any parent.
std::uint64_t g_lastArrival = 0;
int g_lastListenerId = 0;

// Blanks the entry instead of erasing it, so the other entries keep their positions. Whoever walks
// the list must expect nulls.
void strike(std::vector<Node*>& nodes, Node* node) {
    std::replace(nodes.begin(), nodes.end(), node, static_cast<Node*>(nullptr));
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children and parts may outlive this node through other references, and must not keep a
    // pointer to it.
    for (Node* child : m_children) child->m_parent = nullptr;
    for (Node* part : m_parts) part->m_parent = nullptr;
    if (m_acting) strike(scheduler().m_acting, this);
    unscheduleUpdate();
}

// --- Geometry

Transform Node::getTransform() const {
    Transform transform = Transform::compose(m_position, m_rotation, m_scale);
    const Vec2 pivot = m_contentOrigin + (m_anchor == Vec2{} ? Vec2{} : getContentSize().at(m_anchor));
    // Moves the origin so that the pivot lands on the position. A 100 by 50 node at (200, 100),
    // anchored at its centre and scaled by 2, gets its origin at (100, 50); with the anchor
    // ignored, the pivot (50, 25) is added back, which gives (150, 75).
    const Vec2 origin = transform.apply(-pivot) + (m_anchorIgnored ? pivot : Vec2{});
    transform.tx = origin.x;
    transform.ty = origin.y;
    return transform;
}

Transform Node::getWorldTransform() const {
    return m_parent ? m_parent->getWorldTransform() * getTransform() : getTransform();
}

Rect Node::getBoundingBox() const {
    return getTransform().apply(getLocalBox());
}

Rect Node::getWorldBox() const {
    return getWorldTransform().apply(getLocalBox());
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getWorldTransform().apply(nodePoint);
}

Vec2 Node::getWorldPosition() const {
    return m_parent ? m_parent->convertToWorldSpace(m_position) : m_position;
}

// --- Appearance

bool Node::isVisibleInTree() const {
    return m_visible && (!m_parent || m_parent->isVisibleInTree());
}

void Node::setColor(Color color) {
    m_color = color.withAlpha(m_color.a);
    refreshColor();
}

void Node::setOpacity(int opacity) {
    m_color = m_color.withAlpha(std::clamp(opacity, 0, 255));
    refreshOpacity();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    for (Node* child : m_children) child->refreshOpacity();
}

void Node::setCascadeColorEnabled(bool enabled, bool refresh) {
    m_cascadeColor = enabled;
    if (!refresh) return;
    for (Node* child : m_children) child->refreshColor();
}

void Node::refreshColor() {
    const bool inherits = m_parent && (m_isPart || m_parent->m_cascadeColor);
    // The displayed alpha is carried over untouched, because refreshOpacity() alone works it out,
    // under a cascade flag of its own.
    m_displayedColor = (inherits ? m_color * m_parent->m_displayedColor : m_color).withAlpha(m_displayedColor.a);
    for (Node* part : m_parts) part->refreshColor();
    // Without the cascade the children's colours do not depend on this node, so the walk can end
    // here.
    if (!m_cascadeColor) return;
    for (Node* child : m_children) child->refreshColor();
}

void Node::refreshOpacity() {
    const bool inherits = m_parent && (m_isPart || m_parent->m_cascadeOpacity);
    m_displayedColor.a = (inherits ? m_color * m_parent->m_displayedColor : m_color).a;
    for (Node* part : m_parts) part->refreshOpacity();
    if (!m_cascadeOpacity) return;
    for (Node* child : m_children) child->refreshOpacity();
}

// --- Tree

void Node::setLocalZOrder(int zOrder) {
    // An unchanged order returns early and keeps the node's place among its equals. A changed one
    // takes a new arrival number, which puts it in front of those already at that order.
    if (zOrder == m_zOrder) return;
    m_zOrder = zOrder;
    m_arrival = ++g_lastArrival;
    if (m_parent) m_parent->m_drawOrder.clear();
}

void Node::addChild(Node* child) {
    if (!child) return;
    // detach() leaves the child in the autorelease pool, so it survives the gap between the old
    // parent's release and the new one's hold.
    child->removeFromParent(false);
    m_children.emplace_back(child);
    m_drawOrder.clear();
    attach(*child);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) child->setLocalZOrder(zOrder);
    addChild(child);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, std::string name) {
    if (child) child->setName(std::move(name));
    addChild(child, zOrder);
}

void Node::addPart(Node* part) {
    part->m_isPart = true;
    m_parts.emplace_back(part);
    attach(*part);
}

void Node::attach(Node& node) {
    node.m_parent = this;
    node.m_arrival = ++g_lastArrival;
    // Colours are settled before onEnter(), so that the hook sees the displayed values under the
    // new parent.
    node.refreshColor();
    node.refreshOpacity();
    if (!m_running) return;
    const RefPtr<Node> keepAlive = &node;
    node.onEnter();
    // onEnter() may have taken the node off stage again. If this node's own transition is still
    // running, the second hook comes later, through forEachBelow().
    if (m_transitionFinished && node.m_running) node.onEnterTransitionDidFinish();
}

void Node::detach(Node& node, bool cleanup) {
    // The caller is often one of the node's own handlers, which goes on after the removal.
    node.retain();
    node.autorelease();
    // The node leaves the list before its hooks run, but keeps its parent link until they are
    // done, so onExit() and cleanup() can still reach the parent.
    eraseFirst(node.m_isPart ? m_parts : m_children, &node);
    m_drawOrder.clear();
    if (node.m_running) node.onExit();
    if (cleanup) node.cleanup();
    // A hook may have given the node to another parent by now, and that link must stand.
    if (node.m_parent == this) node.m_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // The search in m_children matters as well as the parent link: it turns away parts, and a node
    // that is removed again from its own onExit().
    if (child && child->m_parent == this && contains(m_children, child)) detach(*child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(childByTag(tag), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(childByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Walks a copy, since each removal shortens m_children. The qualified call goes past any
    // override of removeChild().
    for (Node* child : RefVector<Node>(m_children)) Node::removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::childByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::childByName(std::string_view name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

Node* Node::descendantByName(std::string_view name) const {
    if (m_name == name) return const_cast<Node*>(this);
    for (const Node* child : m_children) {
        if (Node* found = child->descendantByName(name)) return found;
    }
    return nullptr;
}

void Node::reportMissing(std::string_view name) const {
    reportProblem("missing widget, or of another kind: " + std::string(name) + " under \"" + m_name + '"');
}

// --- Stage

// Hooks may add and remove children, so this walks a copy and passes over those that have left.
template <class Hook>
void Node::forEachBelow(Hook hook) {
    // Parts are walked in place, without a copy, so a hook must not add parts to this node.
    for (Node* part : m_parts) hook(*part);
    for (Node* child : RefVector<Node>(m_children)) {
        if (child->m_parent == this) hook(*child);
    }
}

void Node::onEnter() {
    m_running = true;
    m_transitionFinished = false;
    forEachBelow([this](Node& node) {
        // A hook may take this node off stage, which ends the entering. A child that was added
        // again meanwhile has been entered by attach() and must not enter twice.
        if (m_running && !node.m_running) node.onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    forEachBelow([](Node& node) {
        if (node.m_running && !node.m_transitionFinished) node.onEnterTransitionDidFinish();
    });
}

void Node::onExit() {
    // Cleared before the children hear of it, so that a child added during the exit is not
    // entered.
    m_running = false;
    m_transitionFinished = false;
    forEachBelow([](Node& node) {
        if (node.m_running) node.onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    forEachBelow([](Node& node) { node.cleanup(); });
}

// --- Actions, updates and timers

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    m_actions.emplace_back(action);
    // m_acting keeps the node to one entry in the scheduler's list, however many actions it runs.
    if (!std::exchange(m_acting, true)) scheduler().m_acting.push_back(this);
    action->start(this);
    return action;
}

Action* Node::runAction(Action* action, int tag) {
    if (action) action->setTag(tag);
    return runAction(action);
}

Action* Node::getActionByTag(int tag) const {
    for (Action* action : m_actions) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

void Node::stopAction(Action* action) {
    // The list may hold the last reference, and the action is still needed for stop() after it has
    // been erased.
    const RefPtr<Action> keepAlive = action;
    if (eraseFirst(m_actions, action) && action->getTarget()) action->stop();
}

void Node::stopActionByTag(int tag) {
    stopAction(getActionByTag(tag));
}

void Node::stopAllActions() {
    // The list is emptied before any stop() runs, so an action started from inside one goes into a
    // new list and is not stopped here.
    for (Action* action : std::exchange(m_actions, {})) {
        if (action->getTarget()) action->stop();
    }
}

void Node::stepActions(float dt) {
    for (Action* action : RefVector<Action>(m_actions)) {
        // An earlier action in this step may have stopped this one or taken the node off stage, so
        // both are checked anew for each action.
        if (action->getTarget() != this || !m_running) continue;
        action->advance(dt);
        if (action->isDone()) stopAction(action);
    }
    // Stopping actions elsewhere leaves m_acting set and the entry in place; the node is struck
    // out here, at the first step that ends with no actions.
    if (m_actions.empty()) {
        m_acting = false;
        strike(scheduler().m_acting, this);
    }
}

void Node::scheduleUpdate() {
    if (!std::exchange(m_updating, true)) scheduler().m_updating.push_back(this);
}

void Node::unscheduleUpdate() {
    if (std::exchange(m_updating, false)) strike(scheduler().m_updating, this);
}

void Node::schedule(std::string_view name, float interval, std::function<void(float)> callback) {
    scheduler().schedule(this, name, interval, std::move(callback));
}

void Node::scheduleOnce(std::string_view name, float delay, std::function<void()> callback) {
    scheduler().scheduleOnce(this, name, delay, std::move(callback));
}

void Node::unschedule(std::string_view name) {
    scheduler().unschedule(this, name);
}

void Node::unscheduleAll() {
    scheduler().unscheduleAll(this);
    unscheduleUpdate();
}

bool Node::isScheduled(std::string_view name) const {
    return scheduler().isScheduled(this, name);
}

void Node::setTimerPaused(std::string_view name, bool paused) {
    scheduler().setPaused(this, name, paused);
}

// --- Input

int Node::addTouchListener(TouchListener listener) {
    // Ids start at 1 and are unique across all nodes. The record is shared, so a holder of the
    // pointer can see `active` go false after removeTouchListener() has dropped it from the list.
    m_listeners.push_back(std::make_shared<Listener>(Listener{std::move(listener), ++g_lastListenerId}));
    return g_lastListenerId;
}

int Node::listenForTouches(bool swallow, int priority) {
    // The handlers are virtual, so overrides get the calls. Each call of this method adds one more
    // listener with its own id.
    return addTouchListener({
        .began = [this](const Touch& touch) { return onTouchBegan(touch); },
        .moved = [this](const Touch& touch) { onTouchMoved(touch); },
        .ended = [this](const Touch& touch) { onTouchEnded(touch); },
        .cancelled = [this](const Touch& touch) { onTouchCancelled(touch); },
        .swallow = swallow,
        .priority = priority,
    });
}

void Node::removeTouchListener(int id) {
    const auto found = std::ranges::find(m_listeners, id, &Listener::id);
    if (found == m_listeners.end()) return;
    (*found)->active = false;
    m_listeners.erase(found);
}

// --- Drawing

const std::vector<Node*>& Node::childrenInDrawOrder() {
    // An emptied list marks a stale order. The sizes alone would miss a child swapped for another,
    // so code that changes m_children or a z-order must clear the list.
    if (m_drawOrder.size() != m_children.size()) {
        m_drawOrder.assign(m_children.begin(), m_children.end());
        // The arrival number breaks ties: children that arrive with orders 1, 0 and 0 draw as
        // second, third, first.
        std::ranges::sort(m_drawOrder, {}, [](const Node* node) { return std::pair(node->m_zOrder, node->m_arrival); });
    }
    return m_drawOrder;
}

void Node::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (m_visible) visitContents(renderer, parentToWorld * getTransform());
}

void Node::visitContents(Renderer& renderer, const Transform& toWorld) {
    // This refers to m_drawOrder itself, so nothing may change this node's children while they are
    // being drawn.
    const std::vector<Node*>& children = childrenInDrawOrder();
    std::size_t next = 0;
    // With children at -1, 0 and 2, the first is drawn here, then the node itself and its parts,
    // then the other two on top.
    for (; next < children.size() && children[next]->m_zOrder < 0; ++next) children[next]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (Node* part : m_parts) part->visit(renderer, toWorld);
    for (; next < children.size(); ++next) children[next]->visit(renderer, toWorld);
}

}  // namespace engine
