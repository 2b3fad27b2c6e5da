/*
 * Builds a white text button in the string manager's font; the title doubles as the node's name,
 * so buttons with equal titles share a name.
 */
#include "devtools/ButtonCustom.h"

#include "config/StringManager.h"

using namespace engine;

ButtonCustom* ButtonCustom::createWithText(const std::string& text, int fontSize) {
    auto* button = make<ButtonCustom>();
    button->setName(text);
    button->setTitleFontName(StringManager::sharedInstance()->getFontName());
    button->setTitleFontSize(static_cast<float>(fontSize));
    button->setAnchorPoint(anchor::kLeft);
    button->setTitleColor(colors::kWhite);
    button->setTitleText(text);
    button->setPressedZoomEnabled(true);
    return button;
}
