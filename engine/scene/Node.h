#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {

class Action;
class Renderer;

// An element of the scene tree. A parent retains its children. A node may remove itself or an ancestor from inside any
// of its handlers, actions and timers: a removed node lives until the end of the frame.
class Node : public Object {
public:
    static constexpr int kNoTag = -1;

    static Node* create() { return make<Node>(); }
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- Identity
    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Retained. Box a plain value with Boxed<T>.
    template <class T = Object>
    T* getUserObject() const {
        return dynamic_cast<T*>(m_userObject.get());
    }
    void setUserObject(Object* object) { m_userObject = object; }

    // --- Geometry. The position is where the anchor stands, counted from the parent's lower left corner.
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setPosition(Vec2 position) { m_position = position; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, m_position.y}); }
    void setPositionY(float y) { setPosition({m_position.x, y}); }
    Vec2 getAnchorPoint() const { return m_anchor; }
    void setAnchorPoint(Vec2 anchor) { m_anchor = anchor; }
    // When set, the position is the lower left corner, and the anchor is only the centre of scaling and turning.
    bool isAnchorIgnored() const { return m_anchorIgnored; }
    void setAnchorIgnored(bool ignored) { m_anchorIgnored = ignored; }
    virtual Size getContentSize() const { return m_contentSize; }
    virtual void setContentSize(Size size) { m_contentSize = size; }
    float getScale() const { return m_scale.x; }
    float getScaleX() const { return m_scale.x; }
    float getScaleY() const { return m_scale.y; }
    void setScale(float scale) { m_scale = {scale, scale}; }
    void setScale(float x, float y) { m_scale = {x, y}; }
    void setScaleX(float scale) { m_scale.x = scale; }
    void setScaleY(float scale) { m_scale.y = scale; }
    float getRotation() const { return m_rotation; }  // degrees, clockwise
    void setRotation(float degrees) { m_rotation = degrees; }

    Rect getLocalBox() const { return {m_contentOrigin, getContentSize()}; }
    virtual Rect getBoundingBox() const;  // in the parent's space
    Rect getWorldBox() const;
    bool containsWorldPoint(Vec2 point) const { return getLocalBox().contains(convertToNodeSpace(point)); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 getWorldPosition() const;
    Transform getTransform() const;  // node to parent
    Transform getWorldTransform() const;

    // --- Appearance. Colour and opacity reach the children only where the cascade is on (widgets and layouts: on).
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisibleInTree() const;
    Color getColor() const { return m_color.withAlpha(255); }
    virtual void setColor(Color color);
    int getOpacity() const { return m_color.a; }
    virtual void setOpacity(int opacity);
    Color getDisplayedColor() const { return m_displayedColor; }  // with the displayed opacity as its alpha
    int getDisplayedOpacity() const { return m_displayedColor.a; }
    void setCascadeOpacityEnabled(bool enabled);
    // Without `refresh` the children keep the colours that they show now.
    void setCascadeColorEnabled(bool enabled, bool refresh = true);

    // --- Tree. Negative z-orders draw behind the parent, equal ones in order of arrival. Tags and names may repeat:
    // lookups give the first match, or null when there is none or it is no T.
    Node* getParent() const { return m_parent; }
    const RefVector<Node>& getChildren() const { return m_children; }  // in order of arrival
    // A widget's own furniture (see addPart()), for walks that must reach every label drawn.
    const RefVector<Node>& getParts() const { return m_parts; }
    int getChildrenCount() const { return static_cast<int>(m_children.size()); }
    int getLocalZOrder() const { return m_zOrder; }
    void setLocalZOrder(int zOrder);
    // A null child is ignored; one that has a parent leaves it first, without clean-up.
    virtual void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder, std::string name);
    // Clean-up stops the subtree's actions, timers and updates; without it they wait for the next time on stage.
    // Touch listeners stay either way.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    template <class T = Node>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(childByTag(tag));
    }
    template <class T = Node>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    // Searches this node and all below it, depth first.
    template <class T = Node>
    T* find(std::string_view name) const {
        return dynamic_cast<T*>(descendantByName(name));
    }
    // find() for a node that the layout must have: a miss is reported as a problem.
    template <class T = Node>
    T* require(std::string_view name) const {
        T* found = find<T>(name);
        if (!found) reportMissing(name);
        return found;
    }

    // --- Stage. Overrides call the base, which passes the hook on to the children.
    bool isRunning() const { return m_running; }
    bool isTicking() const override { return m_running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();  // at once for a node added to a scene that has finished entering
    virtual void onExit();
    virtual void cleanup();

    // --- Actions, updates and timers. They run only while the node is on stage.
    Action* runAction(Action* action);
    Action* runAction(Action* action, int tag);
    Action* getActionByTag(int tag) const;
    int getActionCount() const { return static_cast<int>(m_actions.size()); }
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();

    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Timers are known by name; see Scheduler. An interval of 0 fires at every step.
    void schedule(std::string_view name, float interval, std::function<void(float)> callback);
    void scheduleOnce(std::string_view name, float delay, std::function<void()> callback);
    void unschedule(std::string_view name);
    void unscheduleAll();  // the update too
    bool isScheduled(std::string_view name) const;
    void setTimerPaused(std::string_view name, bool paused);

    // --- Input. Both ways of listening return an id for removeTouchListener().
    int addTouchListener(TouchListener listener);
    // Listens with the four handlers below.
    int listenForTouches(bool swallow, int priority = 0);
    void removeTouchListener(int id);
    // Holds for this node and everything that is or comes below it, on stage or off.
    void setListenersPaused(bool paused) { m_listenersPaused = paused; }
    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch&) {}
    // Hears released keys, front-most node first; returning true keeps the key from the others.
    void setKeyListener(std::function<bool(Key)> listener) { m_keyListener = std::move(listener); }

    // --- Drawing
    virtual void visit(Renderer& renderer, const Transform& parentToWorld);
    virtual void draw(Renderer&, const Transform& /*toWorld*/) {}

protected:
    // A part is a node's own furniture, such as a button's pictures and title. It is drawn with the node and always
    // follows its colour and opacity, but it is no child: lookups and removeAllChildren() pass it by.
    void addPart(Node* part);
    void visitContents(Renderer& renderer, const Transform& toWorld);

    Vec2 m_contentOrigin;  // where the content's lower left corner lies in the node's own space

private:
    friend class InputDispatcher;
    friend class Scheduler;

    struct Listener {
        TouchListener handlers;
        int id = 0;
        bool active = true;
    };

    Node* childByTag(int tag) const;
    Node* childByName(std::string_view name) const;
    Node* descendantByName(std::string_view name) const;
    void reportMissing(std::string_view name) const;
    void attach(Node& node);
    void detach(Node& node, bool cleanup);
    const std::vector<Node*>& childrenInDrawOrder();
    void refreshColor();
    void refreshOpacity();
    void stepActions(float dt);
    template <class Hook>
    void forEachBelow(Hook hook);

    std::string m_name;
    int m_tag = kNoTag;
    RefPtr<Object> m_userObject;

    Vec2 m_position;
    Vec2 m_anchor;
    Vec2 m_scale{1, 1};
    Size m_contentSize;
    float m_rotation = 0;
    Color m_color;
    Color m_displayedColor;

    Node* m_parent = nullptr;
    RefVector<Node> m_children;
    RefVector<Node> m_parts;
    std::vector<Node*> m_drawOrder;  // emptied when it goes stale
    int m_zOrder = 0;
    std::uint64_t m_arrival = 0;

    RefVector<Action> m_actions;
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::function<bool(Key)> m_keyListener;

    bool m_anchorIgnored = false;
    bool m_visible = true;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;
    bool m_isPart = false;
    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_acting = false;
    bool m_updating = false;
    bool m_listenersPaused = false;
};

}  // namespace engine
