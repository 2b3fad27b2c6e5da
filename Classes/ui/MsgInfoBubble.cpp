/*
 * Shows a message in a bubble that hangs on a given point by the edge or corner that faces it.
 * init() keeps it hidden; lanchAtPos() adds the lines, measures them, places the bubble and starts
 * its animation. It should be in its parent by then, since keptInWindow() needs one to find the
 * window's sides.
 */
#include "ui/MsgInfoBubble.h"

#include <algorithm>

#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kFontSize = 30;
constexpr float kLeastWidth = 200;
constexpr float kClosedScale = 0.1f;
constexpr float kPopSeconds = 0.1f;
constexpr float kOpenSeconds = 3;
// The least room between a bubble and the window's sides.
constexpr float kWindowMargin = 10;

Vec2 anchorFor(EnumOritation side) {
    switch (side) {
        case EnumOritation::Above: return anchor::kBottom;
        case EnumOritation::Below: return anchor::kTop;
        case EnumOritation::Left: return anchor::kRight;
        case EnumOritation::Right: return anchor::kLeft;
    }
    return anchor::kBottomLeft;
}

}  // namespace

MsgInfoBubble* MsgInfoBubble::create(const std::string& title, const std::string& text, Size size) {
    return make<MsgInfoBubble>(MsgInfo{title, text}, size);
}

bool MsgInfoBubble::init(MsgInfo message, Size size) {
    m_message = std::move(message);
    setMaxWith(static_cast<int>(size.width));
    setVisible(false);
    return DynamicExpandBox::init(kDefaultFrame);
}

// The argument is ignored, so that each layout wraps at the width given to init().
void MsgInfoBubble::caculateRect(Size /*wrap*/) {
    DynamicExpandBox::caculateRect({getMaxWith(), 0});
}

void MsgInfoBubble::lanchAtPos(Vec2 point, EnumOritation side, float life) {
    if (!m_message.title.empty()) addLine(m_message.title, kit::kTitleColor, kFontSize);
    addLine(m_message.text, colors::kWhite, kFontSize);
    addSpace(kLeastWidth, kLineGap);
    caculateRect({});
    show();

    setAnchorPoint(anchorFor(side));
    // Comes after the layout and the anchor, because keptInWindow() reads both the width and the
    // anchor.
    setPosition(keptInWindow(point));
    setScale(kClosedScale);
    setVisible(true);
    runAction(act::sequence(act::scaleTo(kPopSeconds, 1), act::delay(kOpenSeconds), act::scaleTo(kPopSeconds, 0)));
    // The life runs from the launch, alongside the 3.2 seconds of the animation, so a shorter one
    // cuts it off.
    if (life != 0) scheduleOnce("removeSelf", life, [this] { removeFromParent(); });
}

// The point moved along, as little as it takes, so that the bubble at full size stands clear of the window's sides.
Vec2 MsgInfoBubble::keptInWindow(Vec2 point) const {
    const Node* parent = getParent();
    if (!parent) return point;
    const Vec2 world = parent->convertToWorldSpace(point);
    const float width = getContentSize().width;
    const float left = world.x - getAnchorPoint().x * width;
    const float window = winSize().width;
    float shift = 0;
    if (left < kWindowMargin) {
        shift = kWindowMargin - left;
    } else if (left + width > window - kWindowMargin) {
        // In a window 960 wide, a bubble from 700 to 1000 moves by -50. One too wide to fit stops
        // with its left side at the margin and runs over on the right.
        shift = std::max(kWindowMargin - left, window - kWindowMargin - (left + width));
    }
    return shift == 0 ? point : parent->convertToNodeSpace(world + Vec2(shift, 0));
}
