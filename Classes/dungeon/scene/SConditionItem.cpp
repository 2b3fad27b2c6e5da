/*
 * Parses the text of a cost into a kind, its entries and a flag for whether the player can pay.
 * Fixed keywords are tried first, and what matches none of them is read as pairs of unit and
 * count. The flag holds for the moment of parsing only, so whoever charges the cost must check
 * again.
 */
#include "dungeon/scene/SConditionItem.h"

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"

using namespace dungeon;

namespace {

constexpr char kAnyFoodIcon[] = "any_food.png";

// A price in runs: `keyword`, with an optional factor in brackets, times the purse of a level.
int scaledPurse(const std::string& cost, const std::string& keyword, int level) {
    // With a purse of 200, "[money](3)" gives 600 and a bare "[money]" gives 200.
    const std::string factor = text::between(cost, keyword + "(", ")");
    return DropsManager::getLevelDropMoney(level) * (factor.empty() ? 1 : text::toInt(factor));
}

int amountOwned(int unitId) {
    ItemIcons food;
    switch (unitId) {
        case item::kGold: return profile().getGold();
        case item::kWater: return profile().getResource(enumResourceType::Water);
        case item::kAnyFood: return inventory().findAllFoodInBag(food);
        default: return countInBag(unitId);
    }
}

SConditionItem itemCost(const std::string& cost) {
    std::map<int, int> counts;
    getIntMapFromStr(counts, cost, ":", "_");
    SConditionItem answer{.costKind = SConditionItem::Kind::Items};
    // The map yields the entries by ascending unit id, not in the order of the text.
    for (const auto& [unitId, count] : counts) {
        answer.costEntries.push_back({unitId == item::kAnyFood ? kAnyFoodIcon : "", unitId, count});
    }

    if (text::contains(cost, std::to_string(item::kGems))) {
        const baseItemInfo* gems = GameData::getItemInfoFromMap(item::kGems);
        answer.costKind = SConditionItem::Kind::Diamonds;
        // One picture now stands for the cost, and the entries stay for their counts.
        answer.costIcon = gems ? gems->texture_file : "gem_icon.png";
    } else if (counts.size() == 1 && text::contains(cost, std::to_string(item::kAnyFood))) {
        answer.costKind = SConditionItem::Kind::AnyFood;
        answer.costIcon = kAnyFoodIcon;
        // Food as the sole cost gets its own kind; next to other items it remains an entry of an
        // Items cost.
        answer.costEntries = {{"", item::kAnyFood, counts[item::kAnyFood]}};
    }
    return answer;
}

}  // namespace

SConditionItem SConditionItem::parseCondition(const std::string& cost) {
    // The default answer is free and affordable, with no entries.
    if (text::isNone(cost)) return {};
    if (text::contains(cost, "[close]")) return {.costKind = Kind::Close, .costIcon = "goaway.png"};

    SConditionItem answer;
    if (text::contains(cost, "[money]")) {
        answer.costKind = Kind::Money;
        answer.costEntries = {{"", item::kGold, scaledPurse(cost, "[money]", mapModel().getUnlockLevel())}};
    } else if (text::contains(cost, "[water]")) {
        answer.costKind = Kind::Water;
        answer.costEntries = {
            {"", item::kWater, DropsManager::waterWorth(scaledPurse(cost, "[water]", profile().getDiscoveryLv()))}};
    } else {
        answer = itemCost(cost);
    }

    // Gems are compared with the resource, as amountOwned would look for them in the bag. An empty
    // list of entries counts as affordable.
    answer.affordable = answer.costKind == Kind::Diamonds
                            ? profile().getResource(enumResourceType::Gem) >= answer.costEntries.front().count
                            : std::ranges::all_of(answer.costEntries, [](const CostEntry& entry) {
                                  return amountOwned(entry.unitId) >= entry.count;
                              });
    return answer;
}
