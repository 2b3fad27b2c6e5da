#pragma once

#include "model/EquipmentObject.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "tests/play/Driver.h"

// Giving the player things, and finding them on the screen.
namespace play {

// `number` is the level of a piece of equipment or of a casket, else the count.
inline void give(int unitId, int number = 1, EContainerType container = ContainerBag) {
    const EnumItemType type = ItemObject::getItemType(unitId);
    ItemObject* item = type == EnumItemType::Equipment
                           ? EquipmentObject::create(unitId, number)
                           : ItemObject::create(unitId, type == EnumItemType::Honour ? 1 : number);
    if (type == EnumItemType::Honour) item->setLevel(number);
    ItemGOManager::getInstance()->tryAddItemGO(ItemGameObject::create(item), container);
}

inline int countOf(int unitId, EContainerType container = ContainerBag) {
    return ItemGOManager::getInstance()->checkItemCountByUnitId(unitId, container);
}

// Its dialog must be open, on the page that holds it.
inline void tapItem(Driver& driver, int unitId, EContainerType container = ContainerBag) {
    for (const ItemGameObject* icon : ItemGOManager::getInstance()->getItemGOModel(container)->getItemGOs()) {
        if (icon->getItem()->getUnitID() == unitId) return driver.tap(icon->getNode()->getWorldPosition());
    }
    driver.noteProblem("no item " + std::to_string(unitId) + " to tap");
}

// No screen runs an icon's long-press clock, so this runs it for them.
inline void dragItem(Driver& driver, ItemGameObject* icon, engine::Vec2 to) {
    driver.press(icon->getNode()->getWorldPosition());
    icon->updateLongPress(1);
    driver.moveTo(to);
    driver.release();
}

// One of the HUD's buttons, which rest for a second after a press.
inline void openFromHud(Driver& driver, const std::string& button) {
    driver.tap(button);
    driver.wait(1);
}

}  // namespace play
