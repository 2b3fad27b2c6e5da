#pragma once

#include <optional>

#include "engine/widget/Panel.h"

namespace engine {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

enum class ScrollEvent {
    ReachedTop = 0,
    ReachedBottom = 1,
    ReachedLeft = 2,
    ReachedRight = 3,
    Scrolling = 4,
    BouncedTop = 5,
    BouncedBottom = 6,  // pulled past the end and let go
};

// A clipping window onto an inner container, which holds whatever is added to the view. Reach those children with
// find() or through getInnerContainer(). A press on a child that turns into a drag scrolls and is no click.
class ScrollView : public Panel {
public:
    static ScrollView* create(Size size = {});
    ScrollView();

    virtual void setDirection(ScrollDirection direction) { m_direction = direction; }
    ScrollDirection getDirection() const { return m_direction; }
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    void setInertiaEnabled(bool enabled) { m_inertia = enabled; }
    void onScroll(std::function<void(ScrollEvent)> handler) { m_scrollHandler = std::move(handler); }

    Node* getInnerContainer();
    Size getInnerContainerSize() { return getInnerContainer()->getContentSize(); }
    void setInnerContainerSize(Size size);  // never smaller than the view; its top edge stays where it is
    // Of the container's lower left corner: (0, 0) shows its left and bottom edges.
    Vec2 getInnerContainerPosition() { return getInnerContainer()->getPosition(); }

    // 0 is the left or the top. With no time it jumps; `attenuated` slows down towards the end.
    void scrollToPercentHorizontal(float percent, float seconds = 0, bool attenuated = false);
    void scrollToPercentVertical(float percent, float seconds = 0, bool attenuated = false);
    void scrollToTop(float seconds = 0, bool attenuated = false) { scrollToPercentVertical(0, seconds, attenuated); }
    void scrollByWheel(float notches);

    using Node::addChild;
    void addChild(Node* child) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    void setContentSize(Size size) override;
    void onEnter() override;
    void update(float dt) override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

protected:
    void interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) override;
    virtual void layOutIfNeeded() {}
    Widget* createCopy() const override;
    void copyChildrenTo(Widget& copy) const override;
    void copyScrollingTo(ScrollView& copy) const;

    Node* m_inner;

private:
    struct Glide {
        Vec2 from;
        Vec2 to;
        float seconds;
        bool attenuated;
        float elapsed = 0;
    };

    void followTouch(TouchPhase phase, Widget& sender, const Touch& touch);
    void drag(const Touch& touch);
    void settle();
    void fling(Vec2 goal, float seconds);
    void glideTo(Vec2 position, float seconds, bool attenuated);
    void moveInner(Vec2 position);
    Vec2 alongDirection(Vec2 offset) const;
    Vec2 clampToRange(Vec2 position) const;
    void emit(ScrollEvent event);

    ScrollDirection m_direction = ScrollDirection::Vertical;
    std::function<void(ScrollEvent)> m_scrollHandler;
    std::optional<Glide> m_glide;
    Widget* m_leader = nullptr;  // the widget whose reports of the current touch move the view; only compared
    unsigned m_touchSerial = 0;
    Size m_wantedInnerSize;
    Vec2 m_velocity;
    Vec2 m_dragInStep;
    bool m_dragging = false;
    bool m_bounce = false;
    bool m_inertia = true;
};

}  // namespace engine
