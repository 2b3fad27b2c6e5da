#include "ui/MsgInfoBubble.h"

#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kFontSize = 30;
constexpr float kLeastWidth = 200;
constexpr float kClosedScale = 0.1f;
constexpr float kPopSeconds = 0.1f;
constexpr float kOpenSeconds = 3;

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
    setPosition(point);
    setScale(kClosedScale);
    setVisible(true);
    runAction(act::sequence(act::scaleTo(kPopSeconds, 1), act::delay(kOpenSeconds), act::scaleTo(kPopSeconds, 0)));
    if (life != 0) scheduleOnce("removeSelf", life, [this] { removeFromParent(); });
}
