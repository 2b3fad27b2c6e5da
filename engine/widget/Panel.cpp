#include "engine/widget/Panel.h"

#include "engine/render/Renderer.h"

namespace engine {

Panel::Panel() {
    setAnchorPoint(anchor::kBottomLeft);
}

Panel* Panel::create(Size size) {
    Panel* panel = make<Panel>();
    panel->setContentSize(size);
    return panel;
}

NineSlice* Panel::background() {
    if (!m_background) {
        m_background = NineSlice::create();
        m_background->setAnchorPoint(anchor::kBottomLeft);
        addPart(m_background);
    }
    return m_background;
}

void Panel::setBackgroundImage(std::string_view picture) {
    background()->setPicture(picture);
    m_background->setContentSize(getContentSize());
}

void Panel::setContentSize(Size size) {
    Widget::setContentSize(size);
    if (m_background) m_background->setContentSize(size);
}

void Panel::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    const Transform toWorld = parentToWorld * getTransform();
    if (m_clipping) renderer.pushClip(toWorld.apply(getLocalBox()));
    visitContents(renderer, toWorld);
    if (m_clipping) renderer.popClip();
}

void Panel::draw(Renderer& renderer, const Transform& toWorld) {
    renderer.fillRect(toWorld, getLocalBox(), m_fill * getDisplayedColor());
}

Widget* Panel::createCopy() const {
    Panel* copy = create();
    copyPanelTo(*copy);
    return copy;
}

void Panel::copyPanelTo(Panel& copy) const {
    copy.m_fill = m_fill;
    copy.m_clipping = m_clipping;
    if (m_background) copy.background()->setSpriteFrame(m_background->getSpriteFrame());
    copy.setContentSize(getContentSize());
}

}  // namespace engine
