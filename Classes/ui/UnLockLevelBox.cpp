/*
 * Builds the box in stages: create() stores the title and the width limit, addContent() adds
 * lines, and show() lays them out and fits the result to the screen. Custom zones are measured and
 * drawn through the same getRichText(), so the height given for a zone matches the node placed in
 * it.
 */
#include "ui/UnLockLevelBox.h"

#include <algorithm>

#include "ui/Markup.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kTitleFontSize = 30;
constexpr int kRichFontSize = 24;
constexpr float kSmallLineHeight = 28;

}  // namespace

UnLockLevelBox* UnLockLevelBox::create(const std::string& frame, const std::string& title, Size size) {
    return make<UnLockLevelBox>(frame, title, size);
}

bool UnLockLevelBox::init(const std::string& frame, const std::string& title, Size size) {
    m_title = title;
    setMaxWith(static_cast<int>(size.width));
    if (!title.empty()) addLine(title, kit::kTitleColor, kTitleFontSize);
    return DynamicExpandBox::init(frame);
}

void UnLockLevelBox::addContent(const std::string& text, Color color, int fontSize, bool rich, bool up,
                                Align alignment) {
    const std::string plain = rich ? "" : getCommonModelContent(text);
    // A rich text leaves plain empty and so keeps its markup. A plain text that is nothing but
    // markup also ends up empty, and is then added as it was written.
    addLine(plain.empty() ? text : plain, color, fontSize, rich, up, alignment);
}

void UnLockLevelBox::show() {
    setAnchorPoint(anchor::kCenter);
    caculateRect({getMaxWith(), 0});
    DynamicExpandBox::show();
    // Shrinks, never enlarges: content 960 high in a window of 768 gets a scale of 768 / 960 =
    // 0.8.
    if (getBoundingBox().size.height > winSize().height) setScale(winSize().height / getContentSize().height);
}

RichText* UnLockLevelBox::getRichText(const std::string& markup) const {
    RichText* rich = markup::richText(markup::parse(markup), kRichFontSize);
    // Only the width is given; the height is read back from the content size by
    // getRichTextHeightByContent().
    rich->setContentSize({getMaxWith(), 0});
    return rich;
}

// Measured as it wraps: words break early, so a text can need a line more than its length suggests.
float UnLockLevelBox::getRichTextHeightByContent(const std::string& markup) const {
    return markup.empty() ? 0 : getRichText(markup)->getContentSize().height;
}

float UnLockLevelBox::getRichTextHeight(const std::string& markup) const {
    // Measured as one unwrapped line, so the result is either 28 or 56.
    const float width = kit::label(getCommonModelContent(markup), kRichFontSize)->getContentSize().width;
    return width > static_cast<float>(getMaxWith()) ? 2 * kSmallLineHeight : kSmallLineHeight;
}

std::string UnLockLevelBox::getCommonModelContent(const std::string& markup) {
    return markup::plainText(markup);
}

Size UnLockLevelBox::getCustomZoneHeight(const std::string& zone) {
    return {getMaxWith(), getRichTextHeightByContent(zone)};
}

Node* UnLockLevelBox::getCustomNode(const std::string& zone) {
    return getRichText(zone);
}
