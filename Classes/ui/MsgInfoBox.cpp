#include "ui/MsgInfoBox.h"

#include <algorithm>
#include <utility>

#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/Markup.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kFontSize = 30;
constexpr Vec2 kRest{0, MsgInfoBox::kRise};
constexpr Vec2 kGone{0, 200};
constexpr float kRiseSeconds = 0.4f;
constexpr float kStaySeconds = 2;
constexpr float kLeaveSeconds = 0.2f;
// Between two toasts that stand one above the other.
constexpr float kGap = 5;

Action* leave(Vec2 from) {
    return act::spawn(act::moveTo(kLeaveSeconds, from + kGone), act::fadeOut(kLeaveSeconds));
}

}  // namespace

MsgInfoBox* MsgInfoBox::create(const std::string& title, const std::string& text, Size size, const std::string& frame) {
    return make<MsgInfoBox>(MsgInfo{title, text}, size, frame);
}

bool MsgInfoBox::init(MsgInfo message, Size size, const std::string& frame) {
    m_message = std::move(message);
    setMaxWith(static_cast<int>(size.width));
    return DynamicExpandBox::init(frame);
}

bool MsgInfoBox::isSameMsg(const std::string& title, const std::string& text) const {
    return m_message.title == title && m_message.text == text;
}

void MsgInfoBox::queueMessage(bool asMarkup) {
    if (!m_message.title.empty()) addLine(m_message.title, kit::kTitleColor, kFontSize, asMarkup);
    if (!m_message.text.empty()) addLine(m_message.text, colors::kWhite, kFontSize, asMarkup);
}

void MsgInfoBox::layOut(float wrapWidth) {
    setAnchorPoint(anchor::kCenter);
    caculateRect({wrapWidth, 0});
    show();
    // A toast never wraps, so a long one shrinks to stay on a narrow screen.
    setScale(std::min(1.0f, (winSize().width - 2 * kMargin) / getContentSize().width));
}

void MsgInfoBox::prepare() {
    if (std::exchange(m_isPrepared, true)) return;
    queueMessage(true);
    layOut(0);
}

void MsgInfoBox::moveIn(Vec2 from) {
    prepare();
    setPosition(from);
    m_isMovingIn = true;
    // At double game speed it still takes the same real time.
    const float seconds = kRiseSeconds * static_cast<float>(PlayerManager::sharedInstance()->getTimeScale());
    runAction(act::sequence(act::moveTo(seconds, from + kRest), act::call([this] {
                                m_isMoveIn = true;
                                m_isMovingIn = false;
                            })));
}

void MsgInfoBox::moveOut(Vec2 from) {
    m_isMovingOut = true;
    runAction(act::sequence(leave(from), act::call([this] {
                                m_isMoveOut = true;
                                CastleUIManager::sharedInstance()->removeMsgBoxFromVector(this);
                            }),
                            act::removeSelf()));
}

Vec2 MsgInfoBox::keptInWindow(Vec2 from) const {
    const float half = getContentSize().width * getScale() / 2 + kMargin;
    from.x = std::clamp(from.x, half, std::max(half, winSize().width - half));
    return from;
}

void MsgInfoBox::lanchAtPos(Vec2 from) {
    prepare();
    // Loot picked up at the edge of the screen must still say what it was.
    from = keptInWindow(from);
    setPosition(from);
    m_lanchPos = from;
    runAction(act::sequence(act::moveTo(kRiseSeconds, from + kRest), act::delay(kStaySeconds), leave(from),
                            act::removeSelf()));
}

Rect MsgInfoBox::reach() const {
    const Rect box = getWorldBox();
    const float top = std::max(box.maxY(), m_lanchPos.y + kGone.y + box.size.height / 2);
    return {box.minX(), box.minY(), box.size.width, top - box.minY()};
}

Rect MsgInfoBox::reachFrom(Vec2 from) {
    prepare();
    from = keptInWindow(from);
    const Size size{getContentSize().width * getScaleX(), getContentSize().height * getScaleY()};
    return {from.x - size.width / 2, from.y - size.height / 2, size.width, size.height + kGone.y};
}

std::optional<Vec2> MsgInfoBox::clearLaunchPoint(Vec2 from, const std::vector<const MsgInfoBox*>& others,
                                                 std::optional<Rect> kept) {
    std::vector<Rect> inTheWay;
    for (const MsgInfoBox* other : others) {
        if (other != this) inTheWay.push_back(other->reach());
    }
    if (kept) inTheWay.push_back(*kept);
    const float halfHeight = reachFrom(from).size.height / 2 - kGone.y / 2;
    // Each pass lifts it over one box in its way, so there are never more passes than boxes.
    for (std::size_t pass = 0; pass <= inTheWay.size(); ++pass) {
        const Rect path = reachFrom(from);
        const auto blocking = std::ranges::find_if(inTheWay, [&](const Rect& box) { return box.intersects(path); });
        if (blocking == inTheWay.end()) {
            if (from.y + kRise + halfHeight > winSize().height) return std::nullopt;
            return from;
        }
        from.y = blocking->maxY() + kGap + halfHeight;
    }
    return std::nullopt;
}

std::vector<const MsgInfoBox*> MsgInfoBox::toastsOn(const Node& holder) {
    std::vector<const MsgInfoBox*> toasts;
    for (const Node* child : holder.getChildren()) {
        if (const auto* toast = dynamic_cast<const MsgInfoBox*>(child)) toasts.push_back(toast);
    }
    return toasts;
}

void MsgInfoBox::directShow() {
    queueMessage(false);
    layOut(static_cast<float>(getMaxWith()));
}

void MsgInfoBox::addUnLockMsgAndShow(const std::string& text) {
    const auto width = static_cast<float>(getMaxWith());
    addSpace(width, kMargin);
    if (!text.empty()) addLine(text, colors::kGreen, kFontSize, false, false, Align::Left);
    layOut(width);
}

RichText* MsgInfoBox::getRichText(const std::string& message) {
    // Lists of items end every line with a break, the last one too.
    const std::vector<markup::Run> runs = markup::parseToast(message.substr(0, message.find_last_not_of('\n') + 1));
    if (runs.empty()) return nullptr;
    RichText* rich = markup::richText(runs, kFontSize);
    rich->setAlignment(Align::Center);
    return rich;
}

Size MsgInfoBox::getCustomZoneHeight(const std::string& zone) {
    const RichText* rich = getRichText(zone);
    return rich ? rich->getContentSize() : Size{};
}

Node* MsgInfoBox::getCustomNode(const std::string& zone) {
    return getRichText(zone);
}
