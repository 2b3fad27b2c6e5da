/*
 * Holds the table of hunting zones and turns a zone's numbers into a catch. generateReward only
 * rolls and returns the finds; storing them is left to the caller, who passes them to keepCatch,
 * and waitingCatch reads them back from the same key. Since each zone has a key of its own,
 * catches from different zones can wait side by side.
 */
#include "castle/buildings/HuntZone.h"

#include <algorithm>

#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "engine/Engine.h"
#include "storage/KeyValueDAO.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kFoodRolls = 10;
constexpr float kEvenChance = 0.5f;
constexpr int kMaterials[] = {item::kHide, item::kTimber, item::kOre};

std::vector<int> foodsOf(int quality) {
    std::vector<int> foods;
    GameData::getFoodByQuality(foods, quality);
    return foods;
}

void pushItemTogether(int unitId, std::vector<HuntZone::Find>& finds) {
    // A repeated find raises the count of its entry, so the same food rolled three times is one
    // find with a count of 3.
    const auto same = std::ranges::find(finds, unitId, &HuntZone::Find::unitId);
    if (same == finds.end()) {
        finds.push_back({unitId});
    } else {
        ++same->count;
    }
}

void pickOne(std::span<const int> choices, std::vector<HuntZone::Find>& finds) {
    if (!choices.empty()) pushItemTogether(choices[random::index(static_cast<int>(choices.size()))], finds);
}

void rollAmong(std::span<const int> choices, int rolls, std::vector<HuntZone::Find>& finds) {
    for (int roll = 0; roll < rolls; ++roll) {
        // Two draws are made: one for whether anything is found, one for which. Ten rolls bring
        // five finds on average, and an empty list brings none.
        if (random::unit() < kEvenChance) pickOne(choices, finds);
    }
}

void rollFor(HuntZone::Chance chance, std::vector<HuntZone::Find>& finds) {
    // The find gets an entry of its own, without a search for an equal one. A probability of 0
    // never succeeds.
    if (chance.probability > 0 && random::unit() < chance.probability) finds.push_back({chance.unitId});
}

}  // namespace

std::span<const HuntZone> HuntZone::all() {
    // The table is built on the first call and lives until the program ends, so pointers to its
    // zones stay valid. Its order matters: HunterDialog pairs the zones with its panels by index.
    static const HuntZone kZones[] = {
        {.status = AppointHunting1,
         .catchKey = "hunt_waiting_catch_1",
         .levelRequirement = 0,
         .dayCost = 5,
         .foodQuality = 0,
         .keys = {{item::kIronKey, 0.05f}}},
        {.status = AppointHunting2,
         .catchKey = "hunt_waiting_catch_2",
         .levelRequirement = 8,
         .dayCost = 6,
         .foodQuality = 1,
         .keys = {{item::kBrassKey, 0.03f}, {item::kSilverKey, 0.03f}, {item::kTowerKey, 0.03f}},
         .materialRolls = 3},
        {.status = AppointHunting3,
         .catchKey = "hunt_waiting_catch_3",
         .levelRequirement = 15,
         .dayCost = 8,
         .foodQuality = 2,
         .keys = {{item::kSilverKey, 0.03f}, {item::kGoldKey, 0.04f}, {item::kTowerKey, 0.05f}},
         .materialRolls = 6,
         .emberProbability = 0.10f},
    };
    return kZones;
}

std::vector<int> HuntZone::possibleFinds() const {
    std::vector<int> finds = foodsOf(foodQuality);
    for (const Chance& key : keys) finds.push_back(key.unitId);
    // Materials and ember are listed under the same conditions under which generateReward can roll
    // them, so a change to one method belongs in the other too.
    if (materialRolls > 0) finds.insert(finds.end(), std::begin(kMaterials), std::end(kMaterials));
    if (emberProbability > 0) finds.push_back(item::kEmber);
    return finds;
}

std::vector<HuntZone::Find> HuntZone::generateReward() const {
    const std::vector<int> foods = foodsOf(foodQuality);
    // An empty food list is reported, but the keys, materials and ember are still rolled.
    if (foods.empty()) kit::report("foodContainer.size() == 0");

    std::vector<Find> finds;
    rollAmong(foods, kFoodRolls, finds);
    for (const Chance& key : keys) rollFor(key, finds);
    rollAmong(kMaterials, materialRolls, finds);
    rollFor({item::kEmber, emberProbability}, finds);
    // All ten food rolls fail once in 1024 hunts on average; if the other rolls bring nothing
    // either, one food is given outright.
    if (finds.empty()) pickOne(foods, finds);
    return finds;
}

// "11001_3:50_1:", a unit id and a count for each find.
std::vector<HuntZone::Find> HuntZone::waitingCatch() const {
    std::vector<Find> finds;
    for (const std::string& entry : text::splitNonEmpty(KeyValueDAO::loadValue(catchKey), ":")) {
        const std::vector<int> pair = text::splitInts(entry, "_");
        // An entry that is not a pair, or whose count is not positive, is dropped: "11001_0"
        // yields no find.
        if (pair.size() == 2 && pair[1] > 0) finds.push_back({pair[0], pair[1]});
    }
    return finds;
}

void HuntZone::keepCatch(const std::vector<Find>& finds) const {
    if (finds.empty()) {
        // Handing over an empty list is how a collected catch is forgotten.
        KeyValueDAO::deleteValue(catchKey);
        return;
    }
    std::string list;
    for (const Find& find : finds) list += formatText("%d_%d:", find.unitId, find.count);
    KeyValueDAO::saveValue(catchKey, list);
}

bool HuntZone::isAnyCatchWaiting() {
    return std::ranges::any_of(all(), [](const HuntZone& zone) { return !zone.waitingCatch().empty(); });
}
