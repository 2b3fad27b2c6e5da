#pragma once

#include "model/HeroTypes.h"
#include "ui/UiTypes.h"

class ItemObject;

namespace item_popup {

// The item_button bits that the pop-up offers: those `asked` for, and what suits the item on this screen with this
// building (`current`) open.
int buttonsFor(const ItemObject& item, int asked, enumUIStatus screen, enumUIStatus current);

// What wearing a piece in place of `worn`, which may be null, would change.
PropertyTable differences(const PropertyTable& piece, const PropertyTable* worn);

}  // namespace item_popup
