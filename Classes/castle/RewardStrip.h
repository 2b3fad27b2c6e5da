#pragma once

#include "engine/Engine.h"

class ItemGameObject;

// A list of item icons, each of which shows its details for as long as it is held.
namespace reward_strip {

// The details open at `offset` from the middle of the held cell.
void prepare(engine::ListView* list, engine::Vec2 offset = {});
// A null icon leaves its cell empty.
void append(engine::ListView* list, ItemGameObject* icon);

}  // namespace reward_strip
