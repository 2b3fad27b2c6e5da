// Equipment: its level is drawn from a bell curve around the centre level of a discovery level.

#include <algorithm>
#include <numeric>
#include <random>

#include "config/TextUtil.h"
#include "config/ids/Devices.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "dungeon/Services.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "tasks/TaskObject.h"

using namespace engine;
using namespace dungeon;
using enum enumDropFrom;

namespace {

// Integer division by this gives whole steps only: floors 0 to 4 add nothing and floor 12 adds 2.
// Drop levels and task rewards share it.
constexpr int kFloorsPerBonusLevel = 5;
// Below the centre the window is always this wide; above it, windowHeadroom() widens it.
constexpr int kWindowRadius = 8;

// A bell curve, relative to the centre level.
struct Spread {
    // Levels added to the centre before the draw; negative for the poorer sources.
    int shift = 0;
    // The story tier is added on top in getRandomLevel(). At 0 in the normal story the curve
    // collapses and the drop lands exactly on centre plus shift.
    int deviation = 0;
};

// 0 for the normal story, 1 for the nightmare levels and 2 for hell.
int storyTier(int discoveryLevel) {
    // The tier widens the curve and also indexes the bonus table in windowHeadroom(), so a fourth
    // tier would need a new entry there.
    return discoveryLevel >= 73 ? 2 : discoveryLevel >= 37 ? 1 : 0;
}

// 0 for the plain chests, up to 4 for the best.
int endlessChestGrade(int chestId) {
    // Relies on chest ids rising in order of worth. The wooden chest sits below iron and clamps to
    // 0; silver gives 1 and gold 2.
    return std::clamp(chestId - device::kIronChest, 0, 4);
}

int endlessFloorBonus() {
    return mapModel().getCurrentUnmitedFloor() / kFloorsPerBonusLevel;
}

// An id of 0 is reported and still yields a usable spread. Ids above the hoard chest share one
// narrow, high curve, while other unlisted ids get the neutral one.
Spread chestSpread(int chestId) {
    switch (chestId) {
        case 0: kit::report("from == DFChest speicalID == 0"); return {};
        case device::kWoodenChest: return {-4, 3};
        case device::kIronChest: return {-2, 3};
        case device::kSilverChest:
        case device::kGoldChest: return {0, 2};
        case device::kHoardChest: return {2, 2};
        default: return chestId > device::kHoardChest ? Spread{3, 1} : Spread{};
    }
}

// The monster's rank sets the spread, read from its config entry. An id of 0 is reported, but the
// lookup still runs and decides the result.
Spread monsterSpread(int unitId) {
    if (unitId == 0) kit::report("from == DFMonster speicalID == 0");
    const actorConfigInfo* monster = GameData::getActorInfoFromMap(unitId);
    if (!monster) {
        kit::report("getRandomLevelByDiscovery from == DFMonster eror[speicalID]");
        return {};
    }
    // There is no default case, so a quality outside these four ranks leaves the switch and gets
    // the neutral spread. A giant boss has no upward shift, unlike other bosses.
    switch (static_cast<EnumMonsterType>(monster->quality)) {
        case EnumMonsterType::Normal: return {-4, 3};
        case EnumMonsterType::Elite: return {-2, 3};
        case EnumMonsterType::GreatElite: return {0, 2};
        case EnumMonsterType::Boss: return {monster->size == battle::kGiantSize ? 0 : 2, 2};
    }
    return {};
}

// Grades 0, 1 and anything above 5 share the default of no shift; grades 2 and 3 are equal.
Spread bountySpread(int grade) {
    if (grade == 0) kit::report("from == DFWantedTask speicalID == 0");
    switch (grade) {
        case 2:
        case 3: return {1, 1};
        case 4: return {2, 1};
        case 5: return {3, 1};
        default: return {0, 1};
    }
}

// Turns a drop's origin into a curve. The meaning of specialId follows `from`: a chest id, a
// monster id or a bounty grade.
Spread spreadOf(enumDropFrom from, int specialId) {
    switch (from) {
        case DFDevice: return {-4, 3};
        case DFEvent:
        case DFBlackMarket:
        case DFSettlement: return {0, 1};
        case DFChest: return chestSpread(specialId);
        case DFMonster: return monsterSpread(specialId);
        case DFWantedTask: return bountySpread(specialId);
        case DFGamble: return {3, 1};
        case DFUnlimitedChest:
            // The shift grows with the floor: a chest of grade 2 on floor 12 gets 2 + 2 = 4.
            // Outside endless mode the floor has no bearing, so the case is reported and falls
            // back to the neutral spread.
            if (mapModel().isEndless()) return {endlessChestGrade(specialId) + endlessFloorBonus(), 3};
            kit::report("from == DFUnlimitedChest, mapmode incorrect");
            break;
    }
    return {};
}

// How far above the centre level a drop may be.
int windowHeadroom(int discoveryLevel, enumDropFrom from, int specialId) {
    constexpr std::array kTierBonus{0, 3, 5};
    constexpr int kEndlessBonus = 3;
    // At discovery level 40 the tier is 1, so a drop may lie up to 8 + 3 = 11 levels above the
    // centre.
    int headroom = kWindowRadius + kTierBonus[storyTier(discoveryLevel)];
    if (from == DFUnlimitedChest) {
        headroom += kEndlessBonus;
        // Adds the same amount that spreadOf() adds to the shift. If the two drifted apart, deep
        // floors would push ordinary drops out of the window.
        if (mapModel().isEndless()) headroom += endlessChestGrade(specialId) + endlessFloorBonus();
    }
    return headroom;
}

// Only a round price is paid out, and nudged so that it looks like a found purse.
void giveGoldInstead(DropsManager::Loot& loot, int price) {
    if (price % 1000 != 0) return;
    // A power of two from 1 to 64, so a price of 3000 may become 2992 or 3008.
    const int nudge = 1 << random::index(7);
    const int amount = random::unit() < 0.5f ? price - nudge : price + nudge;
    // The test on amount matters for a price of 0, where subtracting the nudge goes negative.
    if (ItemObject* gold = amount > 0 ? ItemObject::create(item::kGold, amount) : nullptr) loot.push_back(gold);
}

// 0 to `most`, each value a step less likely than the one before.
int triangularDraw(int most) {
    const auto triangle = [](int n) { return n * (n + 1) / 2; };
    // Picks one cell of a triangle whose row n holds n cells; the loop then finds the row. With
    // `most` at 30 there are 465 cells, and target 4 lies in row 3, giving 27. Long rows are hit
    // more often and map to low results.
    const int target = random::index(triangle(most));
    int step = 0;
    while (triangle(step) < target) ++step;
    return most - step;
}

}  // namespace

// Ranges from 0 to 30 and leans low: 20 or more comes up in about 12% of draws.
int DropsManager::getEquipmentLuckValue() {
    return triangularDraw(30);
}

int DropsManager::getEquipmentPenetration() {
    return triangularDraw(90);
}

int DropsManager::getNormalDistribution(int mean, int deviation) {
    // The remainder keeps the seed within the generator's range. A fresh generator is built per
    // call, so no state carries over between draws.
    std::minstd_rand0 generator(static_cast<std::uint32_t>(clock::nowSeconds() % std::minstd_rand0::modulus));
    // The cast cuts towards zero: mean 20, deviation 3 and a draw of 0.5 give 21.5, hence 21. The
    // curve has no hard ends, so limits are applied by the callers.
    return static_cast<int>(mean + deviation * std::normal_distribution<double>()(generator));
}

// For an iron chest with centre 20, the mean is 18 and the deviation 3, or 4 on a nightmare level.
// The result is not yet capped or checked against the window.
int DropsManager::getRandomLevel(int discoveryLevel, enumDropFrom from, int specialId) {
    const Spread spread = spreadOf(from, specialId);
    return getNormalDistribution(getCenterEquipmentLevel(discoveryLevel) + spread.shift,
                                 spread.deviation + storyTier(discoveryLevel));
}

EquipmentObject* DropsManager::getFixLevelEquipment(int level, int quality, enumDropFrom from, int specialId) {
    // Resolves to IQEpic at best, so legendary and higher pieces must be requested explicitly.
    if (quality == IQAny) quality = random::index(IQEpic + 1);

    const baseWeaponryInfo* proto = nullptr;
    // Tested before the range check below, so an ancient piece gets its own lookup however its
    // value compares with IQLegend.
    if (quality == IQAncient) {
        proto = GameData::getWeaponryInfoFromMapByID(GameData::getRandomAncientUnitid(0), IQAncient);
    } else if (quality >= IQLegend) {
        // Only this branch uses the source and its id; for the other qualities they have no
        // effect.
        proto = GameData::getRandomLengendProto(quality, static_cast<int>(from), specialId);
    } else {
        proto = GameData::getRandomEquipmentProto(quality);
    }
    return EquipmentObject::bornByProto(proto, level, false);
}

EquipmentObject* DropsManager::getRandomEquipment(int discoveryLevel, int quality, enumDropFrom from, int specialId) {
    // Caps the top only; the lower end is checked by getRandomEquipmentByDiscovery().
    const int level = std::min(getRandomLevel(discoveryLevel, from, specialId), kMaxEquipmentLevel);
    return getFixLevelEquipment(level, quality, from, specialId);
}

bool DropsManager::getRandomEquipmentByDiscovery(Loot& loot, int discoveryLevel, int quality, enumDropFrom from,
                                                 int specialId) {
    EquipmentObject* piece = getRandomEquipment(discoveryLevel, quality, from, specialId);
    if (!piece) return false;

    const int centre = getCenterEquipmentLevel(discoveryLevel);
    // Both ends of the window are inclusive: in the normal story, outside endless chests, centre
    // 20 accepts levels 12 to 28.
    const bool tooGood = piece->getLevel() > centre + windowHeadroom(discoveryLevel, from, specialId);
    const bool tooPoor = piece->getLevel() < centre - kWindowRadius;
    // A gamble always hands over its piece, whatever level came up.
    if (from == DFGamble || (!tooGood && !tooPoor)) {
        loot.push_back(piece);
        return true;
    }
    // The level is pulled back before the price is read, so the gold reflects a piece inside the
    // window rather than the outlier that was drawn.
    piece->setLevel(tooGood ? centre : centre - kWindowRadius);
    giveGoldInstead(loot, piece->getSellPrice());
    // False even when gold was added, so callers can't take it to mean that loot is unchanged.
    return false;
}

void DropsManager::getNewbieSuit(std::vector<int>& unitIds, int count) {
    std::vector<int> pieces(item::kLastNewbiePiece - item::kFirstNewbiePiece + 1);
    std::iota(pieces.begin(), pieces.end(), item::kFirstNewbiePiece);
    random::shuffle(pieces);
    // Taking from the end of a shuffled list gives distinct pieces. The count is clamped, so a
    // negative one adds nothing and a large one gives the whole suit; ids already in the output
    // stay.
    std::copy_n(pieces.rbegin(), std::clamp(count, 0, static_cast<int>(pieces.size())), std::back_inserter(unitIds));
}

int DropsManager::getTaskRewardLv(int taskId, int targetId) {
    const baseTaskInfo* task = GameData::getTaskInfoFromMap(taskId);
    if (!task) return 0;

    const int rewardLevel = getCenterEquipmentLevel(TaskObject::getUnlockDiscoveryLv(taskId)) + 2;
    // The task's level field is searched as text, and one endless id found in it is enough.
    const bool isEndlessTask = std::ranges::any_of(
        level::kEndless, [task](int id) { return text::contains(task->level, std::to_string(id)); });
    if (!isEndlessTask) return rewardLevel;

    if (targetId == 0) kit::report("unlimitedTower task need targetid");
    const int floor = GameData::getFloorIndexByRoleid(targetId);
    // A negative index means that the target stands on no floor; 0 is a valid floor and adds
    // nothing.
    if (floor < 0) {
        kit::report(formatText("getUnlimitedTaskRewardLv not find %d", targetId));
        return 0;
    }
    // A target on floor index 12 raises the reward by 2 levels.
    return rewardLevel + floor / kFloorsPerBonusLevel;
}
