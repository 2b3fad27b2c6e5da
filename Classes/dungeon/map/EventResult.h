#pragma once

#include "engine/Engine.h"

class HeroData;
class ItemObject;
class ScrollMapNode;

namespace dungeon {

// Runs the map events that a question lists for one answer, as "(event)[count]" joined with ':'. They happen at `node`
// or, without one, at `position`; what they give is appended to `loot`.
void applyAnswer(int questionId, int answer, ScrollMapNode* node, engine::Vec2 position,
                 engine::RefVector<ItemObject>& loot);

// Gives every living hero of the party `times` as much experience as its traits make of `amount`.
void grantPartyExp(int amount, int times = 1);

}  // namespace dungeon
