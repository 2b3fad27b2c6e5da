#pragma once

#include "engine/Engine.h"

class ItemGameObject;

// The bag and the warehouse, taken as one store.
namespace supplies {

int count(int unitId);
// From the bag first. With too few, it takes nothing and returns false.
bool take(int unitId, int amount);
// All into the bag, else all into the warehouse with a notice at that height of the window. False when neither has room.
bool deliver(const engine::RefVector<ItemGameObject>& icons, float noticeHeight);

}  // namespace supplies
