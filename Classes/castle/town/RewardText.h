#pragma once

#include <map>
#include <string>
#include <vector>

#include "player/PlayerTypes.h"

// The grammar of a gift's item and hero lists. It never fails: what is no number reads as 0.
namespace reward_text {

// Unit id to amount: a count, or a level where 0 means one that suits the player.
using RewardMap = std::map<int, int>;

struct EquipmentExtras {
    int luck = 0;
    int penetration = 0;
};

struct HeroGift {
    int unitId = 0;  // with the quality in its last two digits
    int level = 0;
    SuitesIndex suite = SuitesIndex::None;

    bool operator==(const HeroGift&) const = default;
};

// Narrower than the weaponry table's range at both ends; stored item lists rely on these bounds.
constexpr bool isEquipmentId(int unitId) {
    return unitId >= 20001 && unitId <= 29998;
}

// "12001_3:20005": the first mention of an id wins.
RewardMap loadRewardMap(const std::string& items);
// "20005_12_40_9": the third and fourth numbers of the whole text.
EquipmentExtras equipmentExtras(const std::string& items);
// "10105_30_green:10200".
std::vector<HeroGift> heroGifts(const std::string& heroes);

}  // namespace reward_text
