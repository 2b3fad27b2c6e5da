#pragma once

#include "tests/play/Driver.h"

class ItemGameObject;

namespace play {

// Turns the open bag to the item's page first.
void tapBagItem(Driver& driver, const ItemGameObject* icon);

}  // namespace play
