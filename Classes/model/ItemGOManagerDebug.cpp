/*
 * Creates items on request for the developer panels and puts them in the bag. Most of these
 * helpers go through addToBagIfRoom(), which checks the space first and so never leaves an item
 * half added; those that add a series stop at the first refusal.
 */
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "model/ItemGOManager.h"

bool ItemGOManager::addToBagIfRoom(ItemObject* item) {
    ItemGameObject* icon = ItemGameObject::create(item);
    // The order matters: tryAddItemGO() changes the bag and may run only after the space check has
    // passed.
    return icon && hasEnoughSpace(ContainerBag, icon) && tryAddItemGO(icon, ContainerBag) > 0;
}

ItemGameObject* ItemGOManager::addItemByUnitId(int unitId, int level) {
    // The id range decides the class to create. The level then applies to equipment and honour
    // packs; for other ids it is ignored.
    const bool isEquipment = unitId >= item::kFirstEquipment && unitId <= item::kLastEquipment;
    ItemObject* item = isEquipment ? EquipmentObject::create(unitId, level) : ItemObject::create(unitId, 1);
    if (!item) {
        reportUnknownUnit(unitId);
        return nullptr;
    }
    if (unitId >= item::kFirstHonourPack && unitId <= item::kLastHonourPack) item->setLevel(level);
    ItemGameObject* icon = ItemGameObject::create(item);
    tryAddItemGO(icon, ContainerBag);
    return icon;
}

void ItemGOManager::addEquipmentByUnitId(int unitId, int level) {
    EquipmentObject* piece = EquipmentObject::create(unitId, level);
    if (!piece) return reportUnknownUnit(unitId);
    if (addToBagIfRoom(piece)) dispatchContentChangeEvent(ContainerBag);
}

void ItemGOManager::randomBook(int count) {
    // A count of zero or less adds nothing. The bag is redrawn once, after the last book.
    while (count-- > 0 && addToBagIfRoom(DropsManager::getRandomSkillBook())) {
    }
    dispatchContentChangeEvent(ContainerBag);
}

void ItemGOManager::getKey(int count) {
    // Steps through the ids from the first key to the last and adds one stack of `count` for each.
    for (int unitId = item::kIronKey; unitId <= item::kTowerKey; ++unitId) {
        if (!addToBagIfRoom(ItemObject::create(unitId, count))) return;
    }
}

void ItemGOManager::getMaterial() {
    constexpr int kStack = 5;
    for (const int unitId : {item::kHide, item::kTimber, item::kOre, item::kEmber}) {
        if (!addToBagIfRoom(ItemObject::create(unitId, kStack))) return;
    }
}
