#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A node that can be pressed, anchored at its centre. It takes a touch when it is touch-enabled, enabled, visible up to
// the root, and hit inside every clipping ancestor. Being bright or highlighted only changes its look.
class Widget : public Node {
public:
    using ClickHandler = std::function<void(Widget* sender)>;
    using TouchHandler = std::function<void(Widget* sender, TouchPhase phase)>;

    static Widget* create() { return make<Widget>(); }
    Widget();

    bool isTouchEnabled() const { return m_touchListener != 0; }
    void setTouchEnabled(bool enabled);
    void setSwallowTouches(bool swallow);  // on at first
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // For a button that closes or confirms: it disables itself as its first click is accepted, before the handler
    // runs, so that a second tap in the same moment finds it dead. Enabling it again arms it anew.
    void setActsOnce(bool once) { m_actsOnce = once; }
    bool isBright() const { return m_bright; }
    void setBright(bool bright);
    // A press highlights the widget and its release ends that before the handlers run, so what they set stays.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // One of each: setting replaces. A touch that is released off the widget, or became a scroll, is Cancelled.
    void onClick(ClickHandler handler) { m_clickHandler = std::move(handler); }
    void onClick(std::function<void()> handler);
    void onTouch(TouchHandler handler) { m_touchHandler = std::move(handler); }
    Vec2 getTouchBeganPosition() const { return m_touchBegan; }
    Vec2 getTouchMovePosition() const { return m_touchMoved; }
    Vec2 getTouchEndPosition() const { return m_touchEnded; }
    bool hitTest(Vec2 worldPoint) const;
    bool acceptsTouchAt(Vec2 worldPoint) const;

    // A deep copy with names, looks and handlers. Of the children, widgets, sprites, labels and plain nodes are copied.
    template <class T = Widget>
    T* clone() const {
        return dynamic_cast<T*>(cloneWidget());
    }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onExit() override;

    virtual bool isClippingEnabled() const { return false; }

protected:
    // Lets a scrolling ancestor follow a touch that `sender`, somewhere below it, has claimed.
    virtual void interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch);
    virtual void onLookChanged() {}
    virtual void onClicked() {}
    // A new widget of the same kind with this one's own settings.
    virtual Widget* createCopy() const;
    virtual void copyChildrenTo(Widget& copy) const;
    static Node* cloneNode(const Node& node);
    static void abandonPress(Widget& widget);
    bool isPressed() const { return m_pressed; }
    void setTouchPositions(const Touch& touch);

private:
    Widget* cloneWidget() const;
    void setPressed(bool pressed);
    void notifyAncestors(TouchPhase phase, Widget& sender, const Touch& touch);
    void callTouchHandler(TouchPhase phase);

    ClickHandler m_clickHandler;
    TouchHandler m_touchHandler;
    Vec2 m_touchBegan;
    Vec2 m_touchMoved;
    Vec2 m_touchEnded;
    int m_touchListener = 0;
    bool m_swallow = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_pressed = false;    // the finger is on it
    bool m_abandoned = false;  // the touch became a scroll
    bool m_actsOnce = false;
};

}  // namespace engine
