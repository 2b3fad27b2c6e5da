/*
 * Fits the interface to screens of different proportions. It derives scale factors from the device
 * resolution, and moves nodes clear of a notch, the far right of a long screen or the window's
 * border. The corrections read a node's current position or bounding box, so it must be placed and
 * sized beforehand.
 */
#include <algorithm>
#include <cmath>

#include "platform/JavaToCppBridge.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 1363;
constexpr float kDesignRatio = kDesignWidth / 768;
constexpr double kNarrowBelowRatio = 1.7;
constexpr double kLongAboveRatio = 1.9;

constexpr float kNotchInset = 30;
constexpr double kFarRightShare = 0.85;
constexpr float kLongScreenShift = 60;
constexpr float kWindowMargin = 20;
constexpr float kBossBoxDrop = 25;

float extentOr(float given, float own) {
    return std::trunc(given != 0 ? given : own);
}

}  // namespace

// Narrow screens shrink both factors: 1024x768 has ratio 1.333, so each becomes 1.333 / 1.775 =
// 0.75. From 1.775 up only m_specialFactor changes, and between 1.7 and 1.775 both keep their
// values.
void CastleUIManager::computeFitFactors() {
    if (m_deviceResolution.isEmpty()) return;
    const float width = m_deviceResolution.width;
    const float ratio = width / m_deviceResolution.height;
    if (ratio < kNarrowBelowRatio) {
        m_scaleFactor = m_specialFactor = ratio / kDesignRatio;
    } else if (ratio >= kDesignRatio) {
        m_specialFactor =
            kDesignRatio / ratio * (width - static_cast<float>(java::getNavigationBarIHeightJNI())) / width;
    }
}

Vec2 CastleUIManager::getPosAt(float fx, float fy) {
    return winSize().at({fx, fy});
}

bool CastleUIManager::isLongScreen() {
    return winSize().width / winSize().height > kLongAboveRatio;
}

float CastleUIManager::getSafeInset() {
    return JavaToCppBridge::sharedInstance()->getSafeAreaJNI().origin.x;
}

bool CastleUIManager::hasNotch() {
    return getSafeInset() > kNotchInset;
}

void CastleUIManager::doAdjustLocation(Node* node, bool left, Vec2 offset) {
    if (!node) return;
    const float window = winSize().width;
    const float x = node->getPositionX();
    // Without a notch, left and offset play no part. The shift repeats with each call while x
    // stays beyond 85%: on a long screen 1700 wide, 1600 becomes 1540, then 1480.
    if (getSafeInset() < kNotchInset) {
        if (isLongScreen() && x > kFarRightShare * window) node->setPositionX(x - kLongScreenShift);
        return;
    }
    if (window < kDesignWidth) return;

    const float width = node->getBoundingBox().size.width;
    const float anchorX = node->getAnchorPoint().x;
    // The anchor's share of the width turns the wanted left edge into a position: a node 80 wide
    // anchored at 0.5 lands 40 right of the margin, plus offset.x.
    if (left && x < kNotchMargin) node->setPositionX(kNotchMargin + width * anchorX + offset.x);
    if (!left && x + width > window - kNotchMargin)
        node->setPositionX(window - kNotchMargin - width * (1 - anchorX) + offset.x);
}

void CastleUIManager::correctSafeArena(Node* layout) {
    correctSafeArena(layout, [](Node* control) { doAdjustLocation(control, true); });
}

void CastleUIManager::correctSafeArena(Node* layout, void (*adjust)(Node*)) {
    if (!layout || layout->getBoundingBox().size.width < kDesignWidth || getSafeInset() < kNotchInset) return;

    Node* close = layout->getChildByName("btnClose");
    Node* title = layout->getChildByName("LC_sp_title");
    if (close && title) {
        // The title is placed against the close button, so the button moves first. The loop may
        // adjust it again, so adjust must bear repeating.
        adjust(close);
        kit::placeRightOf(title, close);
    }
    for (Node* child : layout->getChildren()) {
        if (dynamic_cast<Button*>(child)) adjust(child);
    }
}

void CastleUIManager::correctBoxOverDevice(Node* box, float width, float height) {
    const Size window = winSize();
    const Size own = box->getBoundingBox().size;
    const Size size{extentOr(width, own.width), extentOr(height, own.height)};
    const Vec2 reach{std::trunc(size.width / 2) + kWindowMargin, std::trunc(size.height / 2) + kWindowMargin};

    // A box that cannot keep both margins keeps the top and the left one.
    Vec2 centre = box->getPosition();
    if (size.height > window.height) {
        centre.y = window.height / 2;
    } else {
        // A box 740 high in a window of 768 has reach.y 390 but an upper bound of 378. Testing the
        // upper bound first yields 378, which puts the top edge at 748.
        centre.y = centre.y > window.height - reach.y ? window.height - reach.y : std::max(centre.y, reach.y);
    }
    centre.x = centre.x < reach.x ? reach.x : std::min(centre.x, window.width - reach.x);
    box->setPosition(centre);
}

void CastleUIManager::correctBossOverScreen(Node* box, float /*width*/, float height, Vec2 point) {
    const float tall = extentOr(height, box->getBoundingBox().size.height);
    // point.y counts as the lower edge: in a window of 768 a box 300 high is capped at 448, and
    // the drop then gives 423.
    if (tall <= winSize().height) point.y = std::min(point.y, winSize().height - kWindowMargin - tall);
    box->setPosition(point.x, point.y - kBossBoxDrop);
}
