#pragma once

#include <vector>

#include "model/ItemTypes.h"

// What it costs to raise a piece of equipment by one level.
namespace forge {
inline constexpr int kUsesPerForge = 3;

int getCostWaterByEquipment(int diamondPrice);
// Paid in place of the water and the materials.
int getCostDiamondByEquipment(int diamondPrice);
std::vector<SItemPair> getConditionByEquipment(int level, EnumItemQuality quality);
}  // namespace forge
