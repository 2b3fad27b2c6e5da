/*
 * Grows a framed panel around a queue of text lines, blank spaces and custom zones. Entries wait
 * in one list; caculateRect() turns them into measured ones, creating the labels and adding up the
 * height, and show() places the result from the top down. The inner size is shared by both passes:
 * measuring raises it, placing starts from it. Heights add up from call to call, so clearInfo()
 * has to come before the box is filled again.
 */
#include "ui/DynamicExpandBox.h"

#include <algorithm>

#include "battle/view/ActionCreator.h"
#include "config/TextUtil.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kBlankZone[] = "c_blankspace_zone";
constexpr float kBorderShare = 0.15f;
constexpr float kValueColumnWidth = 240;
constexpr float kRaisedValueShare = 0.7f;
constexpr Vec2 kPlusOffset{10, 4};

}  // namespace

DynamicExpandBox* DynamicExpandBox::create(const std::string& frame) {
    return make<DynamicExpandBox>(frame);
}

bool DynamicExpandBox::init(const std::string& frame) {
    setPicture(frame);
    const Size picture = getOriginalSize();
    // The outer 15% on each side forms the border and the middle 70% stretches: a 100 by 60
    // picture gets a centre of 70 by 42, starting at (15, 9).
    setCenterRect({picture.at({kBorderShare, kBorderShare}), picture * (1 - 2 * kBorderShare)});
    setAnchorPoint(anchor::kBottomLeft);
    setCascadeOpacityEnabled(true);
    return true;
}

void DynamicExpandBox::holdTouchesOnFrame() {
    // A hidden box must answer false here, or it would go on swallowing touches where nothing is
    // seen.
    addTouchListener(
        {.began = [this](const Touch& touch) { return isVisibleInTree() && containsWorldPoint(touch.location); },
         .swallow = true});
}

void DynamicExpandBox::addLine(const std::string& text, Color color, int fontSize, bool isZone, bool isUp,
                               Align alignment) {
    m_entries.push_back({text, color, fontSize, {}, isZone, isUp, alignment});
}

void DynamicExpandBox::addSpace(float width, float height) {
    // Stored as a zone under a reserved name, so that measure() takes the size given here and
    // show() moves down without asking the subclass for a node.
    m_entries.push_back({kBlankZone, {}, 0, {width, height}, true, false, Align::Center});
}

void DynamicExpandBox::addRect(float width, float height) {
    m_innerWidth = std::max(m_innerWidth, width);
    m_innerHeight += height;
    setContentSize({m_innerWidth + 2 * kMargin, m_innerHeight + 2 * kMargin});
}

void DynamicExpandBox::clearInfo() {
    m_innerWidth = kDefaultWidth;
    m_innerHeight = 0;
    m_entries.clear();
    m_measured.clear();
    m_extraNodes.clear();
    removeAllChildren();
}

void DynamicExpandBox::setBgInvisible() {
    // Cascading goes off so that zero opacity hides the frame alone and the entries stay visible.
    setCascadeOpacityEnabled(false);
    setOpacity(0);
}

void DynamicExpandBox::caculateRect(Size wrap) {
    const auto maxWidth = static_cast<float>(m_maxWidth);
    // With limits of 140 and 300, a wrap width of 0 gives 140, 200 stays 200, and 500 gives 300.
    // This is just the starting width: addRect() widens it for a broader entry.
    m_innerWidth = wrap.width > maxWidth ? maxWidth : std::max(wrap.width, static_cast<float>(m_minWidth));

    for (const ExpandLineInfo& entry : m_entries) {
        if (entry.isZone && entry.text.empty()) continue;
        const Size size = m_measured.emplace_back(measure(entry, wrap)).size;
        addRect(size.width, size.height);
    }
    // One gap per entry, matching the one show() subtracts for each. Zero width leaves the width
    // alone, and the call sizes the panel even when nothing was queued.
    addRect(0, kLineGap * static_cast<float>(m_measured.size()));
}

DynamicExpandBox::MeasuredEntry DynamicExpandBox::measure(const ExpandLineInfo& entry, Size wrap) {
    if (entry.isZone)
        return {entry, entry.text == kBlankZone ? entry.zoneSize : getCustomZoneHeight(entry.text), nullptr};

    // A two-column line is measured whole, with its "|" still in it; the split waits until
    // placeLine().
    Label* label = makeLabel(entry.text, entry);
    label->setDimensions(wrap);
    label->setAlignment(entry.alignment);
    return {entry, label->getContentSize(), label};
}

Label* DynamicExpandBox::makeLabel(const std::string& text, const ExpandLineInfo& entry) const {
    Label* label = kit::label(text, entry.fontSize, entry.color);
    // Has to agree with the starting x in show(): the left margin for a docked box, the middle of
    // the panel otherwise.
    label->setAnchorPoint(m_isDockLeft ? anchor::kBottomLeft : anchor::kBottom);
    return label;
}

void DynamicExpandBox::show() {
    // Entries of height 30 and 20 give an inner height of 60, so the cursor starts at 80, places
    // them at 45 and 20, and ends exactly on the bottom margin.
    Vec2 cursor{m_isDockLeft ? kMargin : m_innerWidth / 2 + kMargin, m_innerHeight + kMargin};
    // Taking the list out means that a second show() adds no entry twice.
    for (const MeasuredEntry& entry : std::exchange(m_measured, {})) {
        const bool isCustom = entry.info.isZone && entry.info.text != kBlankZone;
        Node* custom = isCustom ? getCustomNode(entry.info.text) : nullptr;
        // Skipped before the cursor moves, so the entries below close up, though the panel was
        // sized with this zone in it.
        if (isCustom && !custom) continue;

        cursor.y -= entry.size.height + kLineGap;
        if (entry.label) placeLine(entry, cursor);
        if (custom) {
            custom->setAnchorIgnored(false);
            custom->setAnchorPoint(anchor::kBottom);
            custom->setPosition(cursor);
            addChild(custom);
        }
    }
    m_isShow = true;
}

void DynamicExpandBox::placeLine(const MeasuredEntry& line, Vec2 position) {
    line.label->setPosition(position);
    addChild(line.label);

    Label* value = tryDepartLabel(line);
    if (!value) return;
    value->setPosition(position);
    addChild(value);
    // Comes after the value has its position, because raising it replaces the x and keeps the y.
    if (line.info.isUp) markAsRaised(value, line.label);
}

// "name|value" leaves the name on the left and returns a label for the value on the right.
Label* DynamicExpandBox::tryDepartLabel(const MeasuredEntry& line) const {
    const std::vector<std::string> parts = text::split(line.info.text, "|");
    // "a|b|c" has three parts and stays a single line, bars included.
    if (parts.size() != 2) return nullptr;

    line.label->setString(parts[0]);
    line.label->setAlignment(Align::Left);
    Label* value = makeLabel(parts[1], line.info);
    value->setDimensions({kValueColumnWidth, 0});
    value->setAlignment(Align::Right);
    return value;
}

void DynamicExpandBox::markAsRaised(Label* value, const Label* name) {
    Sprite* plus = kit::sprite("greenplus.png");
    // Dropping the column width makes the content size that of the words alone, which the sums
    // below rely on.
    value->setDimensions({});
    value->setTextColor(colors::kGreen);
    value->setAnchorPoint(anchor::kBottomLeft);

    const float wanted = name->getPositionX() + kRaisedValueShare * name->getContentSize().width;
    const float needed = value->getContentSize().width + kPlusOffset.x + plus->getContentSize().width;
    // The value starts 70% along the name unless the plus would then cross the right margin. With
    // the name at 20 and 200 wide, it wants 160; if value and plus need 66 in an inner width of
    // 180, it moves back to 134.
    value->setPositionX(std::min(wanted, kMargin + m_innerWidth - needed));

    plus->setAnchorPoint(anchor::kBottomLeft);
    plus->setPosition(Vec2{value->getBoundingBox().maxX(), name->getPositionY()} + kPlusOffset);
    addChild(plus);
    ActionCreator::runBlinkAction(plus, 0.5f, 250, 0);
}
