#pragma once

#include "model/HeroTypes.h"
#include "ui/UiTypes.h"

class ItemObject;

namespace item_popup {

// The item_button bits that the pop-up offers: those `asked` for, and what suits the item on this screen with this
// building (`current`) open.
int buttonsFor(const ItemObject& item, int asked, enumUIStatus screen, enumUIStatus current);

// What wearing a piece in place of `worn`, which may be null, would change. A healer also heals by a share of the
// attack that gear gives; nobody else does.
PropertyTable differences(const PropertyTable& piece, const PropertyTable* worn, bool healsByAttack);

}  // namespace item_popup
