#include "engine/widget/ScrollView.h"

#include "engine/base/Callback.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kDragThreshold = 10;  // points before a press becomes a scroll
constexpr float kOverscrollResistance = 0.4f;
constexpr float kBounceSeconds = 0.3f;
constexpr float kVelocityMemory = 0.6f;  // share of the earlier speed kept at each step of a drag
constexpr float kCoastSeconds = 0.8f;
constexpr float kCoastReach = 0.25f;  // seconds of travel at the speed of release
constexpr float kSlowestCoast = 60;
constexpr float kWheelPoints = 110;
constexpr float kWheelSeconds = 0.15f;

}  // namespace

ScrollView::ScrollView() : m_inner(Node::create()) {
    m_inner->setCascadeColorEnabled(true);
    m_inner->setCascadeOpacityEnabled(true);
    Node::addChild(m_inner);
    setClippingEnabled(true);
    setTouchEnabled(true);
}

ScrollView* ScrollView::create(Size size) {
    ScrollView* view = make<ScrollView>();
    view->setContentSize(size);
    return view;
}

void ScrollView::addChild(Node* child) {
    m_inner->addChild(child);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    m_inner->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) {
    m_inner->removeAllChildren(cleanup);
}

Node* ScrollView::getInnerContainer() {
    layOutIfNeeded();
    return m_inner;
}

void ScrollView::setContentSize(Size size) {
    const float hiddenAbove = m_inner->getBoundingBox().maxY() - getContentSize().height;
    Panel::setContentSize(size);
    m_inner->setPositionY(size.height + hiddenAbove - m_inner->getContentSize().height);
    setInnerContainerSize(m_wantedInnerSize);
}

void ScrollView::setInnerContainerSize(Size size) {
    m_wantedInnerSize = size;
    const Size view = getContentSize();
    const Size inner{std::max(size.width, view.width), std::max(size.height, view.height)};
    const Vec2 shift{0, m_inner->getContentSize().height - inner.height};
    m_inner->setContentSize(inner);
    m_inner->setPosition(m_dragging ? m_inner->getPosition() + shift : clampToRange(m_inner->getPosition() + shift));
    if (m_glide)
        m_glide = {m_inner->getPosition(), clampToRange(m_glide->to + shift), m_glide->seconds, m_glide->attenuated};
}

Vec2 ScrollView::clampToRange(Vec2 position) const {
    const Size view = getContentSize();
    const Size inner = m_inner->getContentSize();
    return {std::min(0.0f, std::max(position.x, view.width - inner.width)),
            std::min(0.0f, std::max(position.y, view.height - inner.height))};
}

Vec2 ScrollView::alongDirection(Vec2 offset) const {
    const auto allows = [this](ScrollDirection axis) {
        return m_direction == axis || m_direction == ScrollDirection::Both;
    };
    return {allows(ScrollDirection::Horizontal) ? offset.x : 0, allows(ScrollDirection::Vertical) ? offset.y : 0};
}

void ScrollView::emit(ScrollEvent event) {
    callKept(m_scrollHandler, event);
}

void ScrollView::moveInner(Vec2 position) {
    const Vec2 step = position - m_inner->getPosition();
    if (step == Vec2{}) return;
    const Vec2 inRange = clampToRange(position);
    m_inner->setPosition(m_bounce ? position : inRange);

    const Vec2 lowest = clampToRange({-INFINITY, -INFINITY});
    emit(ScrollEvent::Scrolling);
    if (step.y < 0 && inRange.y <= lowest.y) emit(ScrollEvent::ReachedTop);
    if (step.y > 0 && inRange.y >= 0) emit(ScrollEvent::ReachedBottom);
    if (step.x > 0 && inRange.x >= 0) emit(ScrollEvent::ReachedLeft);
    if (step.x < 0 && inRange.x <= lowest.x) emit(ScrollEvent::ReachedRight);
}

void ScrollView::glideTo(Vec2 position, float seconds, bool attenuated) {
    m_glide.reset();
    if (seconds > 0) {
        m_glide = {m_inner->getPosition(), position, seconds, attenuated};
    } else {
        moveInner(position);
    }
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float range = getContentSize().width - getInnerContainerSize().width;
    glideTo(clampToRange({range * percent / 100, m_inner->getPositionY()}), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float range = getContentSize().height - getInnerContainerSize().height;
    glideTo(clampToRange({m_inner->getPositionX(), range * (1 - percent / 100)}), seconds, attenuated);
}

void ScrollView::scrollByWheel(float notches) {
    if (!isEnabled() || !isTouchEnabled()) return;
    layOutIfNeeded();
    const Vec2 offset = m_direction == ScrollDirection::Horizontal ? Vec2{notches, 0} : alongDirection({0, -notches});
    fling((m_glide ? m_glide->to : m_inner->getPosition()) + offset * kWheelPoints, kWheelSeconds);
}

// Glides as far towards `goal` as the range allows; what would have gone past an end counts as a bounce.
void ScrollView::fling(Vec2 goal, float seconds) {
    const Vec2 inRange = clampToRange(goal);
    glideTo(inRange, seconds, true);
    if (m_bounce && goal.y < inRange.y) emit(ScrollEvent::BouncedTop);
    if (m_bounce && goal.y > inRange.y) emit(ScrollEvent::BouncedBottom);
}

void ScrollView::settle() {
    const Vec2 position = m_inner->getPosition();
    if (clampToRange(position) != position) return fling(position, kBounceSeconds);
    if (m_inertia && m_velocity.length() > kSlowestCoast) fling(position + m_velocity * kCoastReach, kCoastSeconds);
}

void ScrollView::onEnter() {
    scheduleUpdate();
    Panel::onEnter();
}

void ScrollView::update(float dt) {
    layOutIfNeeded();
    // A row that was removed under the finger never reports the release.
    if (!input().isTouching() && std::exchange(m_dragging, false)) settle();
    if (m_dragging) {
        const Vec2 speed = std::exchange(m_dragInStep, {}) / Director::kStepSeconds;
        m_velocity = m_velocity * kVelocityMemory + speed * (1 - kVelocityMemory);
    }
    if (!m_glide) return;
    m_glide->elapsed += dt;
    const Glide glide = *m_glide;
    const float t = std::min(1.0f, glide.elapsed / glide.seconds);
    if (t >= 1) m_glide.reset();
    const float progress = glide.attenuated ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    moveInner(t >= 1 ? glide.to : glide.from + (glide.to - glide.from) * progress);
}

// Several widgets that do not swallow may report one touch; the first of them leads.
void ScrollView::followTouch(TouchPhase phase, Widget& sender, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        if (std::exchange(m_touchSerial, touch.serial) == touch.serial) return;
        m_leader = &sender;
        m_dragging = false;
        m_velocity = m_dragInStep = {};
        return;
    }
    if (phase == TouchPhase::Moved && &sender == m_leader) drag(touch);
    if (phase == TouchPhase::Moved && m_dragging) abandonPress(sender);
    if (phase != TouchPhase::Moved && &sender == m_leader && std::exchange(m_dragging, false)) settle();
}

void ScrollView::drag(const Touch& touch) {
    if (!m_dragging && alongDirection(touch.location - touch.start).length() < kDragThreshold) return;
    m_dragging = true;
    m_glide.reset();
    const Vec2 position = getInnerContainerPosition();
    const Vec2 offset = alongDirection(convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previous));
    m_dragInStep += offset;
    moveInner(position + offset * (clampToRange(position) == position ? 1 : kOverscrollResistance));
}

void ScrollView::interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) {
    if (isEnabled() && isTouchEnabled()) followTouch(phase, sender, touch);
    Panel::interceptTouch(phase, sender, touch);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    if (!Panel::onTouchBegan(touch)) return false;
    followTouch(TouchPhase::Began, *this, touch);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    followTouch(TouchPhase::Moved, *this, touch);
    Panel::onTouchMoved(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    followTouch(TouchPhase::Ended, *this, touch);
    Panel::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    followTouch(TouchPhase::Cancelled, *this, touch);
    Panel::onTouchCancelled(touch);
}

Widget* ScrollView::createCopy() const {
    ScrollView* copy = create();
    copyScrollingTo(*copy);
    return copy;
}

void ScrollView::copyScrollingTo(ScrollView& copy) const {
    copyPanelTo(copy);
    copy.setDirection(m_direction);
    copy.m_bounce = m_bounce;
    copy.m_inertia = m_inertia;
    copy.setInnerContainerSize(m_wantedInnerSize);
}

void ScrollView::copyChildrenTo(Widget& copy) const {
    for (const Node* child : m_inner->getChildren()) copy.addChild(cloneNode(*child));
}

}  // namespace engine
