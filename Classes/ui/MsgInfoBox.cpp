/*
 * Lays out a toast, looks for a place where it hides little, and moves it through its life. The
 * toast's size and scale come from prepare(), and the functions that measure or launch it rely on
 * them. It then either runs alone through lanchAtPos() or is driven from outside by moveIn() and
 * moveOut(), which keep the state flags. The static functions gather world rectangles from a node
 * tree, and shiftClearOfWords() turns such rectangles into a shift. directShow() makes a still
 * notice instead.
 */
#include "ui/MsgInfoBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "player/PlayerManager.h"
#include "ui/BaseDialog.h"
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

}  // namespace

// It rises as it fades, but not out of the window: one that rests at the top fades where it is.
Action* MsgInfoBox::leave(Vec2 from) const {
    const float halfHeight = getContentSize().height * getScaleY() / 2;
    // The position is read as the action is built, not as it runs; in lanchAtPos() that is still
    // the launch point. In a window 720 high, a toast 60 high launched at 550 would go to 750 but
    // stops at 690, its top level with the window's.
    const float highest = std::max(getPositionY(), winSize().height - halfHeight);
    const Vec2 gone{from.x, m_fadesInPlace ? from.y + kRest.y : std::min(from.y + kGone.y, highest)};
    return act::spawn(act::moveTo(kLeaveSeconds, gone), act::fadeOut(kLeaveSeconds));
}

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
    // Several functions below call this without knowing whether another already has; a second pass
    // would queue the title and text again.
    if (std::exchange(m_isPrepared, true)) return;
    queueMessage(true);
    layOut(0);
}

// m_isMovingIn is set at once and so covers the delay too; m_isMoveIn follows only at rest. The
// launch point is not stored here, yet pathBox() and reach() read m_lanchPos, so setlanchPos() has
// to supply it.
void MsgInfoBox::moveIn(Vec2 from, float afterSeconds) {
    prepare();
    setPosition(from);
    m_isMovingIn = true;
    // At double game speed it still takes the same real time.
    const float seconds = kRiseSeconds * static_cast<float>(PlayerManager::sharedInstance()->getTimeScale());
    // Unseen until the toasts above it have made room, since a tall one starts across the one over it.
    const int opacity = getOpacity();
    if (afterSeconds > 0) setOpacity(0);
    runAction(act::sequence(act::delay(afterSeconds), act::call([this, opacity] { setOpacity(opacity); }),
                            act::moveTo(seconds, from + kRest), act::call([this] {
                                m_isMoveIn = true;
                                m_isMovingIn = false;
                            })));
}

Rect MsgInfoBox::pathBox() const {
    const Rect box = getWorldBox();
    const float height = getContentSize().height * getScaleY();
    // A toast still on its way needs more than its present box. Launched at 300 and 60 high, it
    // reaches 300 + 100 + 30 = 430 at rest, and 530 as it leaves, unless it fades in place.
    float top = std::max(box.maxY(), m_lanchPos.y + kRest.y + height / 2);
    if (m_isMovingOut && !m_fadesInPlace) top = std::max(top, m_lanchPos.y + kGone.y + height / 2);
    return {box.minX(), box.minY(), box.size.width, top - box.minY()};
}

void MsgInfoBox::moveOut(Vec2 from) {
    m_isMovingOut = true;
    runAction(act::sequence(leave(from), act::call([this] {
                                m_isMoveOut = true;
                                // The manager drops the toast from its list before removeSelf()
                                // takes it off the screen, so that step stays last.
                                CastleUIManager::sharedInstance()->removeMsgBoxFromVector(this);
                            }),
                            act::removeSelf()));
}

// Needs the scale set by prepare(), which it does not call. That scale holds the toast to the
// window less two margins, so `half` is at most about half of the window; std::max() guards
// against rounding, as std::clamp() must not get an upper bound below its lower one.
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
    // Counts the full 200 of the fade even where leave() would stop sooner, so the answer may be
    // too tall but not too short.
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
    // Takes the 200 of rise back out of the path, which leaves half the toast's own height: (60 +
    // 200) / 2 - 100 = 30.
    const float halfHeight = reachFrom(from).size.height / 2 - kGone.y / 2;
    // Each pass lifts it over one box in its way, so there are never more passes than boxes.
    for (std::size_t pass = 0; pass <= inTheWay.size(); ++pass) {
        const Rect path = reachFrom(from);
        const auto blocking = std::ranges::find_if(inTheWay, [&](const Rect& box) { return box.intersects(path); });
        if (blocking == inTheWay.end()) {
            // Only the place of rest has to fit, since leave() holds back the fade. For a toast 60
            // high in a window 720 high, 590 is the highest launch point that passes.
            if (from.y + kRise + halfHeight > winSize().height) return std::nullopt;
            return from;
        }
        // A box that ends at 400 sends a toast 60 high to 435, so that its path starts at 405. The
        // point only goes up, so a box once passed cannot block again.
        from.y = blocking->maxY() + kGap + halfHeight;
    }
    return std::nullopt;
}

namespace {

constexpr float kWordGap = 8;

// A word wholly inside the box does not count. For a box from x 100 to 300, a word from 120 to 180
// can pass, while one from 280 to 340 would be cut in two.
bool coversInPart(const Rect& box, const Rect& word) {
    return box.intersects(word) && !(word.minX() >= box.minX() && word.maxX() <= box.maxX() &&
                                     word.minY() >= box.minY() && word.maxY() <= box.maxY());
}

bool coversAnyOf(const Rect& box, const std::vector<Rect>& words, const std::vector<Rect>& controls) {
    return std::ranges::any_of(words, [&](const Rect& word) { return coversInPart(box, word); }) ||
           std::ranges::any_of(controls, [&](const Rect& control) { return box.intersects(control); });
}

// Tries the places left and right of each thing in the way, nearest first, and tests each against
// all words and controls, as a step off one may land on another. A path from 300 to 500 over a
// word from 450 to 600 gives -58 and 308; -58 wins if 242 to 442 is free. A real shift is at least
// 8 either way, so 0 can stand for no place found.
float sidewaysClear(const Rect& path, const std::vector<Rect>& words, const std::vector<Rect>& controls, float width) {
    const auto coversAny = [&](const Rect& box) { return coversAnyOf(box, words, controls); };
    std::vector<float> shifts;
    for (const Rect& word : words) {
        if (!coversInPart(path, word)) continue;
        shifts.push_back(word.minX() - kWordGap - path.maxX());
        shifts.push_back(word.maxX() + kWordGap - path.minX());
    }
    for (const Rect& control : controls) {
        if (!path.intersects(control)) continue;
        shifts.push_back(control.minX() - kWordGap - path.maxX());
        shifts.push_back(control.maxX() + kWordGap - path.minX());
    }
    std::ranges::sort(shifts, {}, [](float shift) { return std::abs(shift); });
    for (const float shift : shifts) {
        const Rect moved(path.minX() + shift, path.minY(), path.size.width, path.size.height);
        if (moved.minX() >= MsgInfoBox::kMargin && moved.maxX() <= width - MsgInfoBox::kMargin && !coversAny(moved))
            return shift;
    }
    return 0;
}

// Above or below the words the toast hides none of them, not even a short one that it would cover whole.
float upOrDownClear(const Rect& path, std::vector<Rect> words, const std::vector<Rect>& controls, float height) {
    // Controls and words count alike from here on. Each of them offers two shifts, even one that
    // the path covers whole: a path from y 200 to 400 over a word from 250 to 300 gets 108 and
    // -158.
    words.insert(words.end(), controls.begin(), controls.end());
    const auto coversAny = [&](const Rect& box) {
        return std::ranges::any_of(words, [&](const Rect& word) { return box.intersects(word); });
    };
    std::vector<float> shifts;
    for (const Rect& word : words) {
        shifts.push_back(word.maxY() + kWordGap - path.minY());
        shifts.push_back(word.minY() - kWordGap - path.maxY());
    }
    std::ranges::sort(shifts, {}, [](float shift) { return std::abs(shift); });
    for (const float shift : shifts) {
        const Rect moved(path.minX(), path.minY() + shift, path.size.width, path.size.height);
        if (moved.minY() >= MsgInfoBox::kMargin && moved.maxY() <= height - MsgInfoBox::kMargin && !coversAny(moved))
            return shift;
    }
    return 0;
}

}  // namespace

// A sideways place wins even where a move up or down would be shorter. The result is zero both for
// a path already clear and for one with no free place.
Vec2 MsgInfoBox::shiftClearOfWords(const Rect& path, const std::vector<Rect>& words, Size window,
                                   const std::vector<Rect>& controls) {
    if (!coversAnyOf(path, words, controls)) return {};
    if (const float aside = sidewaysClear(path, words, controls, window.width); aside != 0) return {aside, 0};
    return {0, upOrDownClear(path, words, controls, window.height)};
}

namespace {

// An invisible node hides everything below it from the search, while a label too faint to count
// still has its parts and children walked.
void collectWords(const Node& node, std::vector<Rect>& words) {
    constexpr int kSeenOpacity = 120;
    if (!node.isVisible() || dynamic_cast<const MsgInfoBox*>(&node)) return;
    const auto* label = dynamic_cast<const Label*>(&node);
    if (label && !label->getString().empty() && label->getDisplayedOpacity() >= kSeenOpacity)
        words.push_back(label->getWorldTransform().apply(label->getInkBox()));
    for (const Node* part : node.getParts()) collectWords(*part, words);
    for (const Node* child : node.getChildren()) collectWords(*child, words);
}

void collectControls(const Node& node, std::vector<Rect>& controls) {
    if (!node.isVisible() || dynamic_cast<const MsgInfoBox*>(&node)) return;
    if (const auto* button = dynamic_cast<const Button*>(&node); button && button->isTouchEnabled())
        controls.push_back(button->getWorldBox());
    for (const Node* child : node.getChildren()) collectControls(*child, controls);
}

// The last dialog drawn across `path`, at any depth: a screen may open its notices inside a view of its own.
void findFrontDialog(const Node& node, const Rect& path, const BaseDialog*& front) {
    if (!node.isVisible() || dynamic_cast<const MsgInfoBox*>(&node)) return;
    if (const auto* dialog = dynamic_cast<const BaseDialog*>(&node); dialog && dialog->frameBox().intersects(path))
        front = dialog;
    // A dialog is noted before its children are walked, so a nested one across the same path
    // replaces it. The stable sort keeps children of equal z order as the node holds them, so the
    // last one noted is in front.
    std::vector<const Node*> inDrawingOrder(node.getChildren().begin(), node.getChildren().end());
    std::ranges::stable_sort(inDrawingOrder, {}, &Node::getLocalZOrder);
    for (const Node* child : inDrawingOrder) findFrontDialog(*child, path, front);
}

}  // namespace

const BaseDialog* MsgInfoBox::frontDialogAcross(const Node& holder, const Rect& path) {
    const BaseDialog* front = nullptr;
    findFrontDialog(holder, path, front);
    return front;
}

std::vector<Rect> MsgInfoBox::wordsOf(const Node& node) {
    std::vector<Rect> words;
    collectWords(node, words);
    return words;
}

std::vector<Rect> MsgInfoBox::controlsOf(const Node& node) {
    std::vector<Rect> controls;
    collectControls(node, controls);
    return controls;
}

namespace {

// Takes the buttons of each dialog across the path, not just the front one. A button in nested
// dialogs can be listed twice, which only makes shiftClearOfWords() try the same shift again.
void collectDialogControls(const Node& node, const Rect& path, std::vector<Rect>& controls) {
    if (!node.isVisible() || dynamic_cast<const MsgInfoBox*>(&node)) return;
    if (const auto* dialog = dynamic_cast<const BaseDialog*>(&node); dialog && dialog->frameBox().intersects(path))
        collectControls(*dialog, controls);
    for (const Node* child : node.getChildren()) collectDialogControls(*child, path, controls);
}

}  // namespace

// The screen's own buttons stand everywhere, and a toast over one of them passes; a dialog's few are its purpose.
std::vector<Rect> MsgInfoBox::controlsOn(const Node& holder, const Rect& path) {
    std::vector<Rect> controls;
    collectDialogControls(holder, path, controls);
    return controls;
}

// An open dialog hides the screen under it, so then only its own words are read.
std::vector<Rect> MsgInfoBox::wordsOn(const Node& holder, const Rect& path) {
    const BaseDialog* front = frontDialogAcross(holder, path);
    return wordsOf(front ? *front : holder);
}

Rect MsgInfoBox::comingInFrom(Vec2 from) {
    prepare();
    const Size size{getContentSize().width * getScaleX(), getContentSize().height * getScaleY()};
    return {from.x - size.width / 2, from.y - size.height / 2, size.width, size.height + kRise};
}

std::vector<const MsgInfoBox*> MsgInfoBox::toastsOn(const Node& holder) {
    std::vector<const MsgInfoBox*> toasts;
    for (const Node* child : holder.getChildren()) {
        if (const auto* toast = dynamic_cast<const MsgInfoBox*>(child)) toasts.push_back(toast);
    }
    return toasts;
}

// Leaves m_isPrepared unset, so a box shown this way must not go on to a function that calls
// prepare(): its message would be queued a second time.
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

// For a message of nothing but breaks, find_last_not_of() gives npos, and npos + 1 wraps to 0, so
// an empty string is parsed. Breaks between lines are kept.
RichText* MsgInfoBox::getRichText(const std::string& message) {
    // Lists of items end every line with a break, the last one too.
    const std::vector<markup::Run> runs = markup::parseToast(message.substr(0, message.find_last_not_of('\n') + 1));
    if (runs.empty()) return nullptr;
    RichText* rich = markup::richText(runs, kFontSize);
    rich->setAlignment(Align::Center);
    return rich;
}

// Builds the text only to measure it; getCustomNode() builds another from the same string. A
// message with nothing to show gives a zero size here and a null node there.
Size MsgInfoBox::getCustomZoneHeight(const std::string& zone) {
    const RichText* rich = getRichText(zone);
    return rich ? rich->getContentSize() : Size{};
}

Node* MsgInfoBox::getCustomNode(const std::string& zone) {
    return getRichText(zone);
}
