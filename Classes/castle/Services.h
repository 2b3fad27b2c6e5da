#pragma once

#include <string>

#include "app/Services.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

// Steps that the screens between two runs take on nearly every page. For source files only.
namespace services {

inline engine::Vec2 windowAt(float fx, float fy) {
    return CastleUIManager::getPosAt(fx, fy);
}

// Refusals stand a little below the middle of the window, clear of what they are about.
inline constexpr float kRefusalHeight = 0.4f;

// As kit::toast(), with the words in the toast's coloured title line.
inline void toastTitle(const std::string& title, float height = 0.5f) {
    ui().showWeakMsgInfo(title, "", windowAt(0.5f, height));
}

template <class T>
T* addCentred(engine::Node* parent, T* child, int zOrder = 0, int childTag = engine::Node::kNoTag) {
    child->setPosition(parent->getContentSize().center());
    parent->addChild(child, zOrder, childTag);
    return child;
}

inline engine::Text* writeText(engine::Node* parent, const char* name, const std::string& words) {
    auto* text = parent->require<engine::Text>(name);
    kit::setText(text, words);
    return text;
}

inline engine::Text* writeText(engine::Node* parent, const char* name, const std::string& words, engine::Color color) {
    engine::Text* text = writeText(parent, name, words);
    text->setTextColor(color);
    return text;
}

// Fills a layout's "price_loc" below `parent`.
inline void showPrice(engine::Node* parent, kit::Price price) {
    constexpr int kFontSize = 18;
    engine::Node* place = parent->require("price_loc");
    place->removeAllChildren();
    place->addChild(kit::priceTag(price, kFontSize));
}

}  // namespace services
