/*
 * Chooses the font for the current language, fits text into a pixel width and puts localized
 * captions into a loaded layout. The layout walk finds marked widgets by name and hands each text
 * to the setter, which corrects the font before changing the string. Name fitting relies on the
 * cutting function both to test a size and to shorten what still does not fit.
 */
#include <cmath>

#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr char kEllipsis[] = "...";
// A name is set smaller rather than cut, but not so much smaller that it no longer matches its neighbours.
constexpr float kSmallestNameShare = 0.75f;

// Yields null for a null node or one of another kind, so callers check the result.
Label* labelOf(Node* node) {
    if (auto* widget = dynamic_cast<Text*>(node)) return widget->getLabel();
    if (auto* button = dynamic_cast<Button*>(node)) return button->getTitleLabel();
    return dynamic_cast<Label*>(node);
}

// A variant of a layout shares the captions of the original.
std::string captionSection(const std::string& layoutName) {
    return layoutName == "GameSettingsDialog2" ? "GameSettingsDialog" : layoutName;
}

}  // namespace

std::string StringManager::getFontName() {
    return getCurLanguageStr() == "cn" ? kGameFont : kSystemFont;
}

Label* StringManager::createLabel(const std::string& text, int fontSize) {
    return Label::create(text, getFontName(), static_cast<float>(fontSize));
}

void StringManager::setTextOrLabelFontName(Node* node, const std::string& text) {
    Label* label = labelOf(node);
    if (!label) return;
    const std::string language = getCurLanguageStr();
    // A bare label is compared with the full resource path, a widget's inner label with the path
    // that layouts use. English keeps the game font here, although getFontName() gives it the
    // system font.
    const bool usesGameFont = label->getFontName() == (label == node ? kGameFont : kLayoutFont);
    if (usesGameFont && language != "cn" && language != "en") label->setFontName(kSystemFont);
    label->setString(text);
}

// Whole characters are dropped from the end, so no UTF-8 sequence is split. Text exactly as wide
// as the limit counts as too wide, while a shortened line may fill it exactly. If not even one
// character fits with the dots, the text comes back uncut.
std::string StringManager::getContentByPixel(const std::string& text, int width, const std::string& fontName,
                                             float fontSize) const {
    const std::string font = fontName == kGameFont ? kGameFont : kSystemFont;
    const auto spare = [&](const std::string& line) {
        return static_cast<float>(width) - measureText(line, font, fontSize).width;
    };
    if (spare(text) > 0) return text;
    for (auto characters = text::utf8Characters(text); !characters.empty(); characters.pop_back()) {
        std::string shortened = text::join(characters, "") + kEllipsis;
        if (spare(shortened) >= 0) return shortened;
    }
    return text;
}

StringManager::FittedName StringManager::fitName(const std::string& text, int width, const std::string& fontName,
                                                 float fontSize) const {
    // For size 20 the floor is 15, so 20, 19, 18, 17, 16 and 15 can be tried.
    const float smallest = std::floor(fontSize * kSmallestNameShare);
    float size = fontSize;
    while (size > smallest && getContentByPixel(text, width, fontName, size) != text) --size;
    return {getContentByPixel(text, width, fontName, size), size};
}

void StringManager::initLocationText(const std::string& layoutName, Node* node) {
    if (!node) return;
    const std::string& name = node->getName();
    // A name without an underscore is taken whole as the marker. The walk goes down only through
    // unmarked nodes, so children of a marked one are not visited.
    const std::string marker = name.substr(0, name.find('_'));
    if (marker != "LC" && marker != "lc") {
        for (Node* child : node->getChildren()) initLocationText(layoutName, child);
        return;
    }
    const Label* label = labelOf(dynamic_cast<Widget*>(node));
    if (!label) return;
    if (marker == "lc") {
        setTextOrLabelFontName(node, dynamic_cast<Button*>(node) ? name : std::string(label->getString()));
        return;
    }
    const std::string caption =
        ConfigManager::sharedInstance()->getTesselUIInfo("tesselUIText", captionSection(layoutName), name);
    // Without a caption the widget keeps the layout's text and font.
    if (!caption.empty()) setTextOrLabelFontName(node, caption);
}
