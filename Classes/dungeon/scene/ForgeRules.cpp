/*
 * Works out both ways of paying for a forging from a piece's diamond price, level and quality,
 * using nothing but the arguments and one table of tiers.
 */
#include "dungeon/scene/ForgeRules.h"

#include <algorithm>
#include <cmath>

#include "config/ids/Items.h"

namespace forge {
namespace {

// What a godlike piece needs from a level on: of each common material, and of embers.
struct Tier {
    int fromLevel;
    int common;
    int embers;
};
// Highest level first, because the search stops at the first row the level reaches: level 35 gets
// 7 and 3.
constexpr Tier kTiers[] = {{46, 10, 8}, {40, 10, 5}, {30, 7, 3}, {20, 4, 2}, {10, 2, 1}};

int scaledFor(EnumItemQuality quality, int count) {
    const float share = quality >= IQGodlike ? 1 : quality >= IQEpic ? 0.7f : quality == IQUncommon ? 0.4f : 0.2f;
    // An epic piece that would need 7 needs 4.9, rounded to 5.
    return static_cast<int>(std::lround(count * share));
}

}  // namespace

int getCostWaterByEquipment(int diamondPrice) {
    // The division drops its remainder first: 103 costs 25 * 40 = 1000, and a price under 4 costs
    // nothing.
    return diamondPrice / 4 * 40;
}

int getCostDiamondByEquipment(int diamondPrice) {
    return std::max(3, static_cast<int>(diamondPrice * 0.3));
}

std::vector<SItemPair> getConditionByEquipment(int level, EnumItemQuality quality) {
    const auto found = std::ranges::find_if(kTiers, [level](const Tier& tier) { return level >= tier.fromLevel; });
    // Below level 10 the tier is all zeros, yet each common material still costs 1.
    const Tier tier = found == std::end(kTiers) ? Tier{} : *found;

    std::vector<SItemPair> needs;
    const int embers = quality >= IQLegend ? scaledFor(quality, tier.embers) : 0;
    // IQLegend lists embers even when the count is 0.
    if (embers > 0 || quality == IQLegend) needs.push_back({"", item::kEmber, embers});
    for (const int material : {item::kHide, item::kOre, item::kTimber}) {
        needs.push_back({"", material, std::max(1, scaledFor(quality, tier.common))});
    }
    return needs;
}

}  // namespace forge
