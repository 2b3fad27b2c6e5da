/*
 * Builds the box with an item's description and up to two action buttons. The caller passes the
 * actions as bits of one number, and each bit that is set becomes a button. Description, measured
 * size and button strip have to be made in this order, because the strip is checked against the
 * width found before it. Showing the box then places the buttons from the bottom edge upwards and
 * shrinks the whole to the height of the screen.
 */
#include "castle/items/ItemBox.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr std::size_t kMostButtons = 2;

// From the top of the box downwards.
constexpr std::pair<int, const char*> kButtonCaptions[] = {
    {item_button::kBuy, "buy"},       {item_button::kSell, "sell"},       {item_button::kRead, "read"},
    {item_button::kEquip, "equip"},   {item_button::kPutDown, "putDown"}, {item_button::kOpen, "open"},
    {item_button::kDelete, "delete"}, {item_button::kSave, "save"},
};

}  // namespace

Vec2 getPosAt(float fx, float fy) {
    return CastleUIManager::getPosAt(fx, fy);
}

ItemBox* ItemBox::create() {
    return make<ItemBox>();
}

ItemBox::ItemBox() {
    listenForTouches(true);
}

ItemBox::~ItemBox() = default;

void ItemBox::loadItemInfo(ItemGameObject* icon, int buttons, HeroData* hero) {
    // Clearing comes first, so a call without an icon just empties the box.
    clearInfo();
    if (!icon) return;
    if (!icon->getItem()) return kit::report("itemObj can't be nullptr.");
    m_icon = icon;
    m_hero = hero;
    addDescription(*icon->getItem(), hero);
    caculateRect({kWrapWidth, 0});
    addButtonRect(buttons);
    show();
}

void ItemBox::addButtonRect(int buttons) {
    const auto isAsked = [buttons](const auto& caption) { return (buttons & caption.first) != 0; };
    // Too many buttons are only reported; they are still built.
    if (static_cast<std::size_t>(std::ranges::count_if(kButtonCaptions, isAsked)) > kMostButtons)
        kit::report("total > 2");
    const bool isStored = m_icon->getItem()->getContainerType() == ContainerWareHouse;
    Size strip;
    for (const auto& [bit, key] : kButtonCaptions | std::views::filter(isAsked)) {
        // For an item already in the warehouse the save button reads "load", but its bit stays
        // kSave, so the click handler has to tell the two apart by other means.
        Button* button = makeButton(bit, bit == item_button::kSave && isStored ? "load" : key);
        m_extraNodes.emplace_back(button);
        strip.width = std::max(strip.width, button->getContentSize().width);
        // Each button brings one margin and the strip adds a last one below: two buttons 67 high
        // need 134 plus three margins.
        strip.height += button->getContentSize().height + kMargin;
    }
    if (m_extraNodes.empty()) return;
    if (getcurWidth() <= strip.width) kit::report("m_curWidth <= btnWidth");
    addRect(strip.width + 2 * kMargin, strip.height + kMargin);
}

Button* ItemBox::makeButton(int button, const std::string& captionKey) {
    Button* widget = Button::create("green_175x67.png", "green_175x67_2.png", "green_175x67.png");
    widget->setName(captionKey);
    widget->setTag(button);
    widget->setSliced(true);
    // With the anchor at the bottom left, the position set in show is the button's lower left
    // corner.
    widget->setAnchorPoint(anchor::kBottomLeft);
    widget->setTitleFontSize(kLineSize);
    widget->setTitleColor(colors::kWhite);
    widget->setTitleOutline(colors::kBlack, 1);
    widget->setTitleText(ConfigManager::sharedInstance()->getBagInfo(captionKey));
    widget->setTitleFontName(StringManager::kSystemFont);
    // The handler gets the bit, not the caption, so changing the text does not change the action.
    widget->onClick([this, button] { onButtonClicked(button); });
    return widget;
}

void ItemBox::show() {
    DynamicExpandBox::show();
    if (m_extraNodes.size() > kMostButtons) kit::report("btnlist.size() > 2");
    float y = kMargin;
    // Placed from the bottom up, so the list is walked backwards to leave the first button on top.
    for (Node* button : m_extraNodes | std::views::reverse) {
        button->setPosition((getcurWidth() - button->getContentSize().width) / 2 + kMargin, y);
        addChild(button);
        // The fraction is cut off before the margin is added, so that a fractional button height
        // does not carry over to the next button.
        y = std::trunc(y + button->getContentSize().height) + kMargin;
    }
    fitToScreen();
}

void ItemBox::fitToScreen() {
    // The box is never enlarged: 900 high on a screen of 720 it is scaled to 0.8, and a lower one
    // stays at 1. Width plays no part.
    setScale(std::min(1.0f, winSize().height / getContentSize().height));
}

void ItemBox::setAutoRemove(float delay) {
    scheduleOnce("autoRemove", delay, [this] { removeSelf(); });
}

bool ItemBox::onTouchBegan(const Touch& touch) {
    // Touches outside the box are not claimed here; one that begins inside closes it when the
    // finger lifts.
    return containsWorldPoint(touch.location);
}

void ItemBox::onTouchEnded(const Touch&) {
    removeSelf();
}
