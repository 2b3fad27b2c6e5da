#include "engine/widget/Widget.h"

#include <typeinfo>

#include "engine/base/Callback.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

void copyPlacement(const Node& from, Node& to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setPosition(from.getPosition());
    to.setAnchorPoint(from.getAnchorPoint());
    to.setAnchorIgnored(from.isAnchorIgnored());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setVisible(from.isVisible());
    to.setColor(from.getColor());
    to.setOpacity(from.getOpacity());
}

Node* createPlainCopy(const Node& node) {
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        Label* copy = Label::create();
        copy->copyFrom(*label);
        return copy;
    }
    Node* copy = typeid(node) == typeid(Node) ? Node::create() : nullptr;
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        Sprite* picture = dynamic_cast<const NineSlice*>(sprite) ? NineSlice::create() : Sprite::create();
        picture->setSpriteFrame(sprite->getSpriteFrame());
        picture->setFlippedX(sprite->isFlippedX());
        copy = picture;
    }
    if (copy) copy->setContentSize(node.getContentSize());
    return copy;
}

}  // namespace

Widget::Widget() {
    setAnchorPoint(anchor::kCenter);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    removeTouchListener(m_touchListener);
    m_touchListener = enabled ? listenForTouches(m_swallow) : 0;
    setPressed(false);
}

void Widget::setSwallowTouches(bool swallow) {
    if (std::exchange(m_swallow, swallow) == swallow || !isTouchEnabled()) return;
    setTouchEnabled(false);
    setTouchEnabled(true);
}

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    onLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    onLookChanged();
}

void Widget::setPressed(bool pressed) {
    if (std::exchange(m_pressed, pressed) != pressed) setHighlighted(pressed);
}

void Widget::onClick(std::function<void()> handler) {
    m_clickHandler = [handler = std::move(handler)](Widget*) { handler(); };
}

bool Widget::hitTest(Vec2 worldPoint) const {
    return containsWorldPoint(worldPoint);
}

bool Widget::acceptsTouchAt(Vec2 worldPoint) const {
    if (!isTouchEnabled() || !m_enabled || !isVisibleInTree() || !hitTest(worldPoint)) return false;
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(ancestor);
        if (widget && widget->isClippingEnabled() && !widget->containsWorldPoint(worldPoint)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!acceptsTouchAt(touch.location)) return false;
    setTouchPositions(touch);
    m_abandoned = false;
    setPressed(true);
    notifyAncestors(TouchPhase::Began, *this, touch);
    callTouchHandler(TouchPhase::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    setTouchPositions(touch);
    setPressed(!m_abandoned && hitTest(touch.location));
    notifyAncestors(TouchPhase::Moved, *this, touch);
    callTouchHandler(TouchPhase::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    if (!m_pressed) return Widget::onTouchCancelled(touch);
    setTouchPositions(touch);
    setPressed(false);
    notifyAncestors(TouchPhase::Ended, *this, touch);
    callTouchHandler(TouchPhase::Ended);
    if (!m_enabled) return;
    if (m_actsOnce) setEnabled(false);
    onClicked();
    callKept(m_clickHandler, this);
}

void Widget::onTouchCancelled(const Touch& touch) {
    setTouchPositions(touch);
    setPressed(false);
    notifyAncestors(TouchPhase::Cancelled, *this, touch);
    callTouchHandler(TouchPhase::Cancelled);
}

void Widget::onExit() {
    setPressed(false);
    Node::onExit();
}

void Widget::callTouchHandler(TouchPhase phase) {
    callKept(m_touchHandler, this, phase);
}

void Widget::notifyAncestors(TouchPhase phase, Widget& sender, const Touch& touch) {
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(ancestor)) return widget->interceptTouch(phase, sender, touch);
    }
}

void Widget::interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) {
    notifyAncestors(phase, sender, touch);
}

void Widget::setTouchPositions(const Touch& touch) {
    m_touchBegan = touch.start;
    m_touchMoved = m_touchEnded = touch.location;
}

void Widget::abandonPress(Widget& widget) {
    widget.m_abandoned = true;
    widget.setPressed(false);
}

Widget* Widget::createCopy() const {
    Widget* copy = create();
    copy->setContentSize(getContentSize());
    return copy;
}

Widget* Widget::cloneWidget() const {
    Widget* copy = createCopy();
    copyPlacement(*this, *copy);
    copy->setSwallowTouches(m_swallow);
    copy->setTouchEnabled(isTouchEnabled());
    copy->setEnabled(m_enabled);
    copy->m_actsOnce = m_actsOnce;
    copy->setBright(m_bright);
    copy->m_clickHandler = m_clickHandler;
    copy->m_touchHandler = m_touchHandler;
    copyChildrenTo(*copy);
    return copy;
}

void Widget::copyChildrenTo(Widget& copy) const {
    for (const Node* child : getChildren()) copy.addChild(cloneNode(*child));
}

Node* Widget::cloneNode(const Node& node) {
    if (const auto* widget = dynamic_cast<const Widget*>(&node)) return widget->cloneWidget();
    Node* copy = createPlainCopy(node);
    if (!copy) return nullptr;
    copyPlacement(node, *copy);
    copy->setCascadeOpacityEnabled(true);
    for (const Node* child : node.getChildren()) copy->addChild(cloneNode(*child));
    return copy;
}

}  // namespace engine
