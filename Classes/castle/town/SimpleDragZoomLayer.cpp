/*
 * Moves and scales one content node so that it covers the window where it can and sits centred
 * where it cannot. The layer is a child of that content, and the position limits assume a lower
 * left anchor. Drags and pinches change the position or scale and then go through
 * applyFrameLimits(), which clamps and centres. setZoomContent() must come first, as the size and
 * gesture methods use the content unchecked.
 */
#include "castle/town/SimpleDragZoomLayer.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr int kZOrder = 99999;
constexpr float kZoomRange = 3;
constexpr float kSmallestGlide = 5;
constexpr float kGlideTime = 0.8f;
}  // namespace

SimpleDragZoomLayer* SimpleDragZoomLayer::sharedInstance() {
    static SimpleDragZoomLayer* const layer = [] {
        auto* kept = make<SimpleDragZoomLayer>();
        // Holds a reference of its own, so that the layer outlives the content it is attached to.
        kept->retain();
        return kept;
    }();
    return layer;
}

void SimpleDragZoomLayer::setZoomContent(Node* content) {
    m_content = content;
    m_attachedSize = content->getContentSize();
    m_visibleSize = winSize();
    content->addChild(this, kZOrder);
}

void SimpleDragZoomLayer::onEnter() {
    Layer::onEnter();
    if (m_content) applyFrameLimits();
}

float SimpleDragZoomLayer::getMinScaleOfContent() const {
    const Size content = m_content->getContentSize();
    if (content.width <= m_visibleSize.width || content.height <= m_visibleSize.height) return 1;
    // The larger ratio covers both axes: a window of 800 x 600 over content of 1600 x 1000 gives
    // 0.5 and 0.6, so 0.6.
    return std::max(m_visibleSize.width / content.width, m_visibleSize.height / content.height);
}

float SimpleDragZoomLayer::getMaxScaleOfZooming() const {
    return kZoomRange * getMinScaleOfContent();
}

void SimpleDragZoomLayer::getScreenLimitsPos(Vec2& position) const {
    // For a window 800 wide and scaled content 960 wide the range is -160 to 0, so 30 becomes 0
    // and -200 becomes -160.
    position.x = std::min(std::max(position.x, m_visibleSize.width - scaledSize().width), 0.0f);
    position.y = std::min(std::max(position.y, m_visibleSize.height - scaledSize().height), 0.0f);
}

Vec2 SimpleDragZoomLayer::alongScrollingAxes(Vec2 target) const {
    const Vec2 now = m_content->getPosition();
    return {isCanHorScroll() ? target.x : now.x, isCanVerScroll() ? target.y : now.y};
}

void SimpleDragZoomLayer::applyFrameLimits() {
    Vec2 position = m_content->getPosition();
    getScreenLimitsPos(position);
    m_content->setPosition(alongScrollingAxes(position));
    setContentLocateCenter();
}

void SimpleDragZoomLayer::setContentLocateCenter() {
    const Vec2 margin = m_visibleSize.center() - scaledSize().center();
    if (margin.x >= 0) m_content->setPositionX(margin.x);
    if (margin.y >= 0) m_content->setPositionY(margin.y);
}

void SimpleDragZoomLayer::handleScrol(const Touch& touch) {
    if (!m_isHandleScroll) return;
    if (m_content->getScale() >= getMinScaleOfContent()) {
        m_content->setPosition(alongScrollingAxes(m_content->getPosition() + touch.delta()));
    }
    applyFrameLimits();
}

void SimpleDragZoomLayer::handlePitchZoom(const Pinch& start, const Pinch& now) {
    const float startDistance = start.first.distance(start.second);
    if (!m_isContentScalable || startDistance == 0) return;
    const Vec2 first = convertToNodeSpace(now.first);
    const Vec2 second = convertToNodeSpace(now.second);
    // The layer scales with the content, so the present scale cancels out and one start serves the
    // whole pinch: fingers 100 apart at first and 150 apart in the window now give 1.5.
    const float scale = first.distance(second) / startDistance * m_content->getScale();
    if (scale >= getMinScaleOfContent() && scale <= getMaxScaleOfZooming()) {
        m_content->setScale(scale);
        m_content->setPosition(m_content->getPosition() + (first + second - start.first - start.second) / 2);
    }
    applyFrameLimits();
}

void SimpleDragZoomLayer::setIsNoVerticalMargin(bool fillHeight) {
    const float height = fillHeight ? m_visibleSize.height : m_attachedSize.height;
    m_content->setScale(height / m_content->getContentSize().height);
}

void SimpleDragZoomLayer::setViewCenter(Vec2 point) {
    const Vec2 now = m_content->getPosition();
    Vec2 target = now + (winSize().center() - now) / m_content->getScale() - point;
    getScreenLimitsPos(target);
    target = alongScrollingAxes(target);
    // Short moves are dropped, among them those that the clamp has cut to nothing.
    if (target.distance(now) <= kSmallestGlide) return;
    // An earlier glide would otherwise go on pulling the content elsewhere.
    m_content->stopAllActions();
    m_content->runAction(act::easeExponentialOut(act::moveTo(kGlideTime, target)));
}
