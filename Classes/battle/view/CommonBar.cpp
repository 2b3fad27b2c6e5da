/*
 * Stacks a fill bar over an optional backing picture and passes percentages straight through to
 * the fill. The value and anchor methods use m_bar without a check, so init must have run first;
 * m_background stays null when no picture was named.
 */
#include "battle/view/CommonBar.h"

using namespace engine;

CommonBar* CommonBar::create(const std::string& barPicture, const std::string& backgroundPicture, Vec2 midpoint,
                             Vec2 changeRate) {
    return make<CommonBar>(barPicture, backgroundPicture, midpoint, changeRate);
}

bool CommonBar::init(const std::string& barPicture, const std::string& backgroundPicture, Vec2 midpoint,
                     Vec2 changeRate) {
    constexpr int kBackgroundTag = 10;
    if (!backgroundPicture.empty()) {
        m_background = Sprite::createOrPlaceholder(backgroundPicture);
        addChild(m_background, 0, kBackgroundTag);
    }
    m_bar = ProgressBar::create(barPicture);
    m_bar->setMidpoint(midpoint);
    m_bar->setChangeRate(changeRate);
    m_bar->setPercentage(100);
    addChild(m_bar, 1);
    // The node takes its size from the fill alone, so a larger background does not widen it.
    setContentSize(m_bar->getContentSize());
    return true;
}

void CommonBar::updateValue(float percent) {
    m_bar->setPercentage(percent);
}

float CommonBar::getPercent() const {
    return m_bar->getPercentage();
}

void CommonBar::setChildAnchorPoint(Vec2 anchor) {
    m_bar->setAnchorPoint(anchor);
    if (m_background) m_background->setAnchorPoint(anchor);
}
