#pragma once

#include <optional>

#include "engine/Engine.h"
#include "model/ItemTypes.h"

class ItemGameObject;

// The bag and the warehouse, taken as one store.
namespace supplies {

int count(int unitId);
// From the bag first. With too few, it takes nothing and returns false.
bool take(int unitId, int amount);
// Adds the icon and announces it with a toast from `toastFrom`, or from the middle of the window. False, and no word,
// when the container has no room for all of it.
bool handOver(ItemGameObject* icon, EContainerType container, std::optional<engine::Vec2> toastFrom = std::nullopt);
// All into the bag, else all into the warehouse with a notice at that height of the window. False when neither has
// room.
bool deliver(const engine::RefVector<ItemGameObject>& icons, float noticeHeight,
             std::optional<engine::Vec2> toastFrom = std::nullopt);

}  // namespace supplies
