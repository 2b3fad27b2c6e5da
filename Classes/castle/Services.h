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

// A building's price in gold: the coin, 26 wide, and the number, the pair centred on the node in whole points.
inline engine::Node* goldPriceNode(int amount) {
    constexpr float kCoinWidth = 26;
    constexpr int kNumberIndent = 34;
    engine::Sprite* coin = kit::sprite("gold_icon.png");
    coin->setScale(kCoinWidth / coin->getContentSize().width);
    engine::Label* number = engine::Label::create(std::to_string(amount), "res/fonts/King_Arthur_Legend.ttf", 18);
    number->setTextColor(kit::kTitleColor);
    const int half = (static_cast<int>(number->getBoundingBox().size.width) + kNumberIndent) / 2;
    coin->setAnchorPoint(engine::anchor::kLeft);
    coin->setPosition(static_cast<float>(-half), 0);
    number->setAnchorPoint(engine::anchor::kLeft);
    number->setPosition(static_cast<float>(kNumberIndent - half), 0);
    engine::Node* pair = engine::Node::create();
    pair->setCascadeOpacityEnabled(true);
    pair->addChild(coin);
    pair->addChild(number);
    return pair;
}

// Fills a layout's "price_loc" below `parent` with a price in gold.
inline void showPrice(engine::Node* parent, int gold) {
    engine::Node* place = parent->require("price_loc");
    place->removeAllChildren();
    place->addChild(goldPriceNode(gold));
}

}  // namespace services
