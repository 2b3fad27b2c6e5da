/*
 * Counts, spends and adds items across the bag and the warehouse. take checks the sum of both
 * before it removes anything. deliver picks one container for the whole set, then passes each icon
 * to handOver, which adds it and queues its toast.
 */
#include "castle/ItemSupplies.h"

#include <algorithm>

#include "castle/Services.h"

using namespace services;

int supplies::count(int unitId) {
    return inventory().checkItemCountByUnitId(unitId, ContainerBag) +
           inventory().checkItemCountByUnitId(unitId, ContainerWareHouse);
}

bool supplies::take(int unitId, int amount) {
    if (count(unitId) < amount) return false;
    // With 3 in the bag and 5 in the warehouse, taking 4 uses 3 from the bag and 1 from the
    // warehouse.
    const int fromBag = std::min(amount, inventory().checkItemCountByUnitId(unitId, ContainerBag));
    if (fromBag > 0) inventory().useItemByUnitId(unitId, ContainerBag, fromBag);
    if (amount > fromBag) inventory().useItemByUnitId(unitId, ContainerWareHouse, amount - fromBag);
    return true;
}

bool supplies::handOver(ItemGameObject* icon, EContainerType container, std::optional<engine::Vec2> toastFrom) {
    // Stacking eats into the icon's count, so the toast is worded first.
    MsgInfoBox* toast = CastleUIManager::getGainItemMsg(icon);
    if (inventory().tryAddItemGO(icon, container) < 0) return false;
    ui().queueToast(toast, toastFrom.value_or(engine::winSize().center()));
    return true;
}

bool supplies::deliver(const ItemIcons& icons, float noticeHeight, std::optional<engine::Vec2> toastFrom) {
    const EContainerType container =
        inventory().hasEnoughSpace(ContainerBag, icons) ? ContainerBag : ContainerWareHouse;
    // Tested before the first icon is added, so a set that fits in neither container is refused
    // whole.
    if (!inventory().hasEnoughSpace(container, icons)) return false;
    for (ItemGameObject* icon : icons) handOver(icon, container, toastFrom);
    if (container == ContainerWareHouse) toastTitle(kit::msgText("notEnoughSpaceAndEntranceHouse"), noticeHeight);
    inventory().dispatchContentChangeEvent(ContainerBag);
    return true;
}
