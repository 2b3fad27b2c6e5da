/*
 * Sets up a list of item icons whose details open when a cell is pressed and close on its other
 * item events or when the list moves. append stores the icon as its cell's user object, which is
 * where the listener from prepare looks for it.
 */
#include "castle/RewardStrip.h"

#include "castle/Services.h"
#include "model/ItemGameObject.h"

using namespace engine;
using namespace services;

namespace {
constexpr float kCellGap = 8;
constexpr int kIconZOrder = 2;
}  // namespace

void reward_strip::prepare(ListView* list, Vec2 offset) {
    list->setItemsMargin(kCellGap);
    list->setIsSpecialLogic(true);
    list->addEventMoveListener([](ListEvent) { ui().hideItemGODetail(); });
    list->onItem([list, offset](ListEvent event) {
        const Widget* cell = list->getItem(list->getCurSelectedIndex());
        auto* icon = cell ? cell->getUserObject<ItemGameObject>() : nullptr;
        if (icon && event == ListEvent::ItemPressed) {
            ui().showItemGODetail(icon, cell->getWorldBox().center() + offset);
        } else {
            ui().hideItemGODetail();
        }
    });
}

void reward_strip::append(ListView* list, ItemGameObject* icon) {
    // The cell's size comes from a fixed picture, not from the icon, so an empty cell takes as
    // much room as a full one.
    Panel* cell = Panel::create(kit::sprite("rarity_common.png")->getContentSize());
    cell->setTouchEnabled(true);
    cell->setUserObject(icon);
    if (!icon) return list->pushBackCustomItem(cell);
    // A strip is one icon high: a count or level hung below the picture would be cut off with the strip.
    icon->setLabelOnPicture(true);
    addCentred(cell, icon->getNode(), kIconZOrder);
    list->pushBackCustomItem(cell);
}
