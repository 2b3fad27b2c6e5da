/*
 * Makes new bounties and restores saved ones. The player's discovery level and the tier in the
 * task table decide where the hunt takes place; the levels found there give the recommended level,
 * and that in turn gives the level of the prize. Creation fills the object but does not save it.
 * When restoring, loadWantedTaskFromDB has to run before loadWantedTaskFromFile, which works out
 * the recommended level from the levels read there.
 */
#include <array>
#include <optional>

#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "player/PlayerManager.h"
#include "storage/TaskDAO.h"
#include "tasks/TaskObject.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

struct Tier {
    int discoveryOffset;  // how far below the player's discovery level the hunt takes place
    // Added to the hunt's recommended level to get the level asked of the prize.
    int levelBonus;
    // 0 means that the tier has no pack and always rolls equipment.
    int pack;
    int moneyFactor;
    int quality;
    float plainChance;  // below 1, the piece is otherwise one quality better
};

// Indexed by WantedLevel, so the order of the rows is the order of the tiers and an index must be
// checked before use.
constexpr std::array<Tier, kWantedTierCount> kTiers{{
    {8, 1, item::kFirstHonourPack, 1, IQCommon, 1},
    {6, 2, item::kFirstHonourPack + 1, 1, IQCommon, 0.5f},
    {4, 3, item::kFirstHonourPack + 2, 1, IQUncommon, 1},
    {2, 4, item::kLastHonourPack, 2, IQEpic, 1},
    {2, 5, item::kLastHonourPack, 2, IQEpic, 0.6f},
    {1, 6, 0, 3, IQGodlike, 1},
}};

// From this tier on, the lesser prize comes with a pack of books.
constexpr WantedLevel kFirstTierWithBooks = 4;
constexpr float kGoldChance = 0.5f;
// The fraction is dropped on conversion: 1700 gold becomes 3 water.
constexpr double kWaterPerGold = 0.002;
constexpr float kEquipmentChance = 0.5f;
constexpr float kAncientChance = 0.1f;

std::string entry(int id, int number) {
    return formatText("%d_%d", id, number);
}

// The wanted band is placed only in levels that lay themselves out, so the hunt falls back on the nearest of those.
std::vector<int> huntingGrounds(int discovery) {
    std::vector<int> levels;
    // Steps down one discovery level at a time until a level survives the filter: from 22 it tries
    // 21, then 20. The result is empty if nothing is found down to 1.
    for (; discovery > 0 && levels.empty(); --discovery) {
        GameData::getDungeonGroupidByDiscoveryLv(discovery, levels);
        std::erase_if(levels, [](int level) {
            return GameData::getDungeonEntranceFloor(level)->refresh != static_cast<int>(enumMapMode::Random);
        });
    }
    return levels;
}

int rollQuality(const Tier& tier) {
    // With a plainChance of 0.6, a roll of 0.7 gives the better quality and 0.3 the plain one. A
    // chance of 1 makes no roll at all.
    return tier.plainChance < 1 && random::unit() >= tier.plainChance ? tier.quality + 1 : tier.quality;
}

std::string rollMoney(int gold) {
    if (random::unit() < kGoldChance) return entry(item::kGold, gold);
    return entry(item::kWater, static_cast<int>(gold * kWaterPerGold));
}

// Nothing when no equipment fits.
std::optional<std::string> rollPrize(WantedLevel tierIndex, int level, int quality) {
    const Tier& tier = kTiers[tierIndex];
    // One roll serves both tests below. A tier with a pack gives it from 0.5 upwards and equipment
    // below; a tier without one turns its piece ancient below 0.1.
    const float roll = random::unit();
    // Carries its own ":" so that it can be appended as a further entry, or as nothing.
    const std::string books = tierIndex >= kFirstTierWithBooks ? ":" + entry(item::kGiftPack, 0) : "";
    if (tier.pack != 0 && roll >= kEquipmentChance) return entry(tier.pack, level) + books;
    if (tier.pack == 0 && roll < kAncientChance) quality = IQAncient;

    const EquipmentObject* piece =
        DropsManager::getFixLevelEquipment(level, quality, enumDropFrom::DFWantedTask, tierIndex);
    if (!piece) return std::nullopt;
    const bool isLesser = quality == IQEpic || quality == IQAncient;
    return entry(piece->getUnitID(), piece->getLevel()) + (isLesser ? books : "");
}

}  // namespace

// A false return can come after the day, the state and the levels have been set, but always before
// the rewards are.
bool TaskObject::createWantedTask(int expiredDay) {
    const int discovery = PlayerManager::sharedInstance()->getDiscoveryLv();
    if (discovery < kWantedUnlockLevel) {
        kit::report("myDiscovery < wanted_task_unlock_lv");
        return false;
    }
    if (!isWanted()) kit::report(formatText("taskid must > %d", task_id::kWantedBase));
    m_expiredDay = expiredDay;
    m_state = STATE_NEW;

    // For a bounty the table's level column holds its tier. -1 marks a missing row and fails the
    // range check below.
    const WantedLevel tierIndex = getRecord() ? text::toInt(getRecord()->level) : -1;
    const bool isKnownTier = tierIndex >= 0 && tierIndex < kWantedTierCount;
    // A player at discovery level 30 hunts at 22 for tier 0 and at 29 for tier 5.
    const int huntLevel = isKnownTier ? discovery - kTiers[tierIndex].discoveryOffset : discovery;
    m_targetLevels.clear();
    if (isKnownTier) m_targetLevels = huntingGrounds(huntLevel);
    // Also catches an unknown tier, whose levels stay empty, so kTiers is never indexed out of
    // range below.
    if (m_targetLevels.empty()) {
        kit::report(formatText("no suit dungeon for discovey %d", huntLevel));
        return false;
    }
    // Must precede rollPrize, which is given m_recommendLv: an average of 40 at tier 2 asks for a
    // prize of level 43.
    updateRecommendLv();

    const Tier& tier = kTiers[tierIndex];
    const int quality = rollQuality(tier);
    const std::string money = rollMoney(tier.moneyFactor * DropsManager::getLevelDropMoney(huntLevel));
    const std::optional<std::string> prize = rollPrize(tierIndex, m_recommendLv + tier.levelBonus, quality);
    if (!prize) {
        kit::report(formatText("no equipment for wanted task %d", m_taskId));
        return false;
    }
    // The ":" makes money and prize separate entries for the reward map.
    setRewardStr(money + ":" + *prize);
    return true;
}

void TaskObject::loadWantedTaskFromDB() {
    const RowList rows = TaskDAO::selectTask(m_taskId);
    // Without exactly one saved row, the object is left as it was.
    if (dataRows(rows).size() != 1) return kit::report(formatText("cannot find wanted task[%d] in DB", m_taskId));
    const Row& row = dataRows(rows).front();
    setAcquireItemStr(row.text("AcquireItemStr"));
    m_targetLevels = text::splitInts(row.text("TargetLevel"));
    setRewardStr(row.text("Rewards"));
    m_expiredDay = row.integer("Expired");
    m_state = static_cast<State>(row.integer("State"));
}

// Still updates the recommended level when the table has no row, since that rests on the target
// levels alone.
void TaskObject::loadWantedTaskFromFile() {
    if (const baseTaskInfo* record = getRecord()) loadTargets(*record);
    updateRecommendLv();
}
