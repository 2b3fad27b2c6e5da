// Which containers a level holds, and what its containers and monsters drop.

#include <algorithm>
#include <array>

#include "battle/actor/RoundActor.h"
#include "config/ids/Devices.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "dungeon/Services.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/drops/Luck.h"
#include "model/EquipmentObject.h"
#include "tasks/TaskManager.h"

using namespace engine;
using namespace dungeon;
using enum enumDropFrom;

namespace {

using Loot = DropsManager::Loot;

// Drop rows of the monsters, by rank; giants have the row after the bosses'.
constexpr int kFirstMonsterRow = 201;
constexpr int kGiantRow = 205;

// The base chances of the gold, silver, iron and wooden chest.
using ChestOdds = std::array<float, 4>;

// Draws a chest from the best down, or 0.
int drawChest(const ChestOdds& odds, float hiddenLuck, bool allowRich) {
    // In the same order as the odds, so gold has the rare cap and the two plainest chests share
    // the common one.
    constexpr ChestOdds kCaps{luck::kRareCap, luck::kUncommonCap, luck::kCommonCap, luck::kCommonCap};
    const float roll = random::unit();
    float threshold = 0;
    for (int i = 0; i < std::ssize(odds); ++i) {
        // Relies on consecutive ids, running down from gold through silver and iron to wooden.
        const int chest = device::kGoldChest - i;
        threshold += luck::multiplier(hiddenLuck, kCaps[i]) * odds[i];
        // One roll is held against a growing sum. With multipliers of 1 and odds of 0.02, 0.08 and
        // 0.2, a roll of 0.07 passes gold at 0.02 and stops at silver at 0.10. When rich chests
        // are barred, their share stays in the sum and falls to iron, whose chance rises from 20%
        // to 30%.
        if (threshold > roll && (allowRich || chest <= device::kIronChest)) return chest;
    }
    return 0;
}

// An entry of 1 lifts the sum above every roll at a multiplier of 1: an elite then guards at least
// a wooden chest and a boss at least an iron one. Ranks not listed contribute nothing.
ChestOdds chestOddsOf(EnumMonsterType rank) {
    switch (rank) {
        case EnumMonsterType::Normal: return {0.001f, 0.01f, 0.02f, 0.04f};
        case EnumMonsterType::Elite: return {0.02f, 0.08f, 0.2f, 1};
        case EnumMonsterType::Boss: return {0.06f, 0.2f, 1, 0};
        default: return {};
    }
}

// A chance of 0 takes no draw.
bool rolls(float chance, float luckRate = 1) {
    return chance != 0 && chance * luckRate > random::unit();
}

// Always starts a new entry, unlike stack() below; counts under 1 and null objects are ignored.
void add(Loot& loot, int unitId, int count = 1) {
    if (ItemObject* object = count > 0 ? ItemObject::create(unitId, count) : nullptr) loot.push_back(object);
}

// Used where the same item can come up repeatedly, so that it ends as one pile.
void stack(Loot& loot, int unitId, int count = 1) {
    if (count > 0) DropsManager::add2ContainerNoRepeat(loot, ItemObject::create(unitId, count));
}

int keyFor(int unlockLevel) {
    constexpr int kLevelsPerKey = 9;
    constexpr std::array kKeys{item::kIronKey, item::kBrassKey, item::kSilverKey, item::kGoldKey};
    // Levels 1 to 9 give the first key, 10 to 18 the second, up to level 36. Beyond that, one of
    // the four is picked at random. The max() keeps level 0 in the first tier.
    const int tier = std::max(unlockLevel - 1, 0) / kLevelsPerKey;
    return tier < std::ssize(kKeys) ? kKeys[tier] : random::pick(kKeys);
}

// Legendary pieces name the monster or chest that drops them.
enumDropFrom legendSourceOf(const ScrollMapNode& node) {
    if (node.getType() == NodeType::group) return DFMonster;
    // In endless mode a chest counts as an endless one, which also changes the curve and window
    // used for the piece's level.
    if (node.getType() == NodeType::chest) return mapModel().isEndless() ? DFUnlimitedChest : DFChest;
    return DFDevice;
}

struct LootSource {
    // Stays 0 when the device is unknown; dropLevelLoot() still looks that row up.
    int row = 0;
    enumDropFrom from = DFDevice;
    int specialId = 0;
};

LootSource deviceSource(int deviceId, enumDropFrom from) {
    const baseDeviceInfo* device = GameData::getDeviceInfoFromMap(deviceId);
    return {device ? device->drops_rate_id : 0, from, deviceId};
}

// An empty result means that nothing is rolled from the tables, without a report. Money, water and
// quest items are handled separately and still follow.
std::optional<LootSource> lootSourceOf(const ScrollMapNode& node, const RoundActor* killed) {
    switch (node.getType()) {
        case NodeType::chest: return deviceSource(node.getUnitId(), DFChest);
        case NodeType::box:
        case NodeType::pack:
        case NodeType::dump: return deviceSource(node.getUnitId(), DFDevice);
        // Statues share one fixed device entry; their own unit id is not used.
        case NodeType::statue: return deviceSource(device::kStatueLoot, DFDevice);
        case NodeType::group: {
            // The row depends on the dead fighter's rank, so a group without one has no table
            // loot.
            if (!killed) return {};
            const EnumMonsterType rank = killed->getQualityLevel();
            const bool isGiantBoss = rank == EnumMonsterType::Boss && killed->isGiant();
            // Ranks are added as offsets to the first row, so the order of EnumMonsterType must
            // match the order of the rows.
            return LootSource{isGiantBoss ? kGiantRow : kFirstMonsterRow + static_cast<int>(rank), DFMonster,
                              killed->getUnitID()};
        }
        default: return {};
    }
}

void addQuestItems(const ScrollMapNode& node, Loot& loot, const RoundActor* killed) {
    if (!isAnyOf(node.getType(), NodeType::chest, NodeType::group)) return;
    const bool isBoss = killed && killed->getQualityLevel() == EnumMonsterType::Boss;
    std::vector<int> unitIds;
    // The task manager fills the list with ids for the level being played. The boss check counts
    // only for groups, as a chest always asks as a chest.
    TaskManager::getInstance()->dropItems(profile().getPlayinglevel(),
                                          node.getType() == NodeType::chest ? DROP_CHEST
                                          : isBoss                          ? DROP_BOSS
                                                                            : DROP_MONSTER,
                                          unitIds);
    for (const int unitId : unitIds) add(loot, unitId);
}

int endlessChestWater(int levelId, int floor) {
    // The position among the endless levels, counted from 1. A level not in that list comes out as
    // 0 and gives no water.
    const int tier = indexOf(level::kEndless, levelId) + 1;
    if (tier == 0) return 0;
    const int fifths = floor / 5;
    // The factor is cut to a whole number before it multiplies the floor. Tier 2 on floor 12 gives
    // a factor of 3 and 36 water, held to the cap of 15; tier 1 on floor 4 stays at 4.
    return std::min(5 + 5 * tier, floor * static_cast<int>(tier * (1 + 0.3 * fifths)));
}

float endlessGenerosity(enumDifficultMode difficulty, int floor) {
    constexpr int kLastPlainFloor = 39;
    switch (difficulty) {
        case enumDifficultMode::Normal: return 1;
        case enumDifficultMode::Nightmare: return 1.5f;
        // The remaining mode doubles the chances up to floor 39 and then adds 0.08 per floor, so
        // floor 49 gives 2.8.
        default: return 2 + 0.08f * std::max(floor - kLastPlainFloor, 0);
    }
}

int endlessStoneCount(EnumMonsterType rank) {
    const int least = rank == EnumMonsterType::Normal ? 1 : rank == EnumMonsterType::Boss ? 3 : 2;
    // Normal monsters give 1 or 2 stones, bosses 3 to 6 and the ranks between them 2 to 4.
    return least + random::index(least + 1);
}

const char* dropSoundOf(const ItemObject& object) {
    const int unitId = object.getUnitID();
    // Gold and water are matched by id before the type is looked at, so they keep their own sounds
    // whatever type they have.
    if (unitId == item::kGold) return "money_dropped";
    if (unitId == item::kWater) return "water_drop";
    switch (object.getItemType()) {
        case EnumItemType::Ordinary:
        case EnumItemType::Book: return "quest_item";
        case EnumItemType::Supply:
            // Keys are recognised by their id range, so a new key must lie between the iron and
            // the tower key to sound like one.
            return unitId >= item::kIronKey && unitId <= item::kTowerKey ? "key_drop" : "stone_drop";
        default: return "zhuangbeidiaoluo";
    }
}

}  // namespace

// ---- Containers

int DropsManager::getMapNodeIdByLuck(enumMapNodeType type) const {
    // Other node types get 0. Boxes and packs add a grade of 0 to 2 to their first id, so each
    // needs three consecutive ids.
    switch (type) {
        case NodeType::chest: return getChestIdByLuck();
        case NodeType::box: return device::kFirstBox + getGradeByLuck();
        case NodeType::pack: return device::kFirstPack + getGradeByLuck();
        default: return 0;
    }
}

int DropsManager::getChestIdByLuck() const {
    // Wooden has odds of 0 because it is the fallback: at a multiplier of 1 it takes the 70% that
    // the better chests leave.
    const int chest = drawChest({0.02f, 0.08f, 0.2f, 0}, m_hidingLuckValue, allowsRichContainers());
    return chest != 0 ? chest : device::kWoodenChest;
}

int DropsManager::getGradeByLuck() const {
    // Drawn before the check below, so one random number is used up even when the grade is certain
    // to be 0.
    const float roll = random::unit();
    if (!allowsRichContainers()) return 0;
    const float best = luck::multiplier(m_hidingLuckValue, luck::kRareCap) * 0.1f;
    // `good` includes the share of `best`, so `best` must be tested first. At multipliers of 1
    // that makes 10% for grade 2, 30% for grade 1 and 60% for grade 0.
    const float good = best + luck::multiplier(m_hidingLuckValue, luck::kUncommonCap) * 0.3f;
    return best > roll ? 2 : good > roll ? 1 : 0;
}

int DropsManager::getMonsterChest(const std::vector<EnumMonsterType>& members) const {
    ChestOdds odds{};
    // Odds add up over the group, but only one chest is drawn. Two normal monsters and an elite
    // reach 0.022 gold, 0.1 silver, 0.24 iron and 1.08 wooden. An empty group keeps all odds at 0
    // and gets no chest.
    for (const EnumMonsterType rank : members)
        std::ranges::transform(odds, chestOddsOf(rank), odds.begin(), std::plus());
    return drawChest(odds, m_hidingLuckValue, allowsRichContainers());
}

// ---- Loot

void DropsManager::dropItemForMapNode(const ScrollMapNode* node, Loot& loot, const RoundActor* killed) {
    if (!node) return;
    if (mapModel().isEndless()) {
        // Endless loot doesn't depend on who was killed, so `killed` is not passed on.
        dropEndlessLoot(*node, loot);
    } else {
        dropLevelLoot(*node, loot, killed);
    }
    // Plays a sound for every entry, including those that were in the list before this call.
    for (const ItemObject* object : loot) playSound(dropSoundOf(*object));
}

void DropsManager::dropLevelLoot(const ScrollMapNode& node, Loot& loot, const RoundActor* killed) {
    if (const std::optional<LootSource> source = lootSourceOf(node, killed)) {
        if (const baseDropsRate* rates = GameData::getDropsRateFromMap(source->row)) {
            dropsItemByConfig(*rates, loot, node, source->from, source->specialId);
        } else {
            kit::report(formatText("no drop rates for unit %d", source->specialId));
        }
    }
    // Stacked, since the equipment rolls above may already have left gold in place of a piece; the
    // player then sees one pile if it fits.
    stack(loot, item::kGold, dropsMoney(&node));
    add(loot, item::kWater, dropsWater(&node));
    addQuestItems(node, loot, killed);
}

void DropsManager::dropsItemByConfig(const baseDropsRate& rates, Loot& loot, const ScrollMapNode& node,
                                     enumDropFrom from, int specialId) const {
    // Used as the discovery level for equipment and to choose the key.
    const int unlockLevel = mapModel().getUnlockLevel();

    if (rolls(rates.book, m_luckRateHigh)) {
        if (ItemObject* book = getRandomSkillBook()) loot.push_back(book);
    }

    // The three rolls are independent and add up, giving 0 to 6 meals: if the first and third
    // succeed, 4 meals drop.
    int meals = rolls(rates.food1, m_luckRateLow) ? 1 : 0;
    meals += rolls(rates.food2, m_luckRateMid) ? 2 : 0;
    meals += rolls(rates.food3, m_luckRateHigh) ? 3 : 0;
    std::vector<int> foods;
    GameData::getFoodByQuality(foods, profile().getDropFoodQuality());
    // Each meal is picked on its own, so the same food can appear twice. No food of the player's
    // quality means no meals.
    for (int i = 0; i < meals && !foods.empty(); ++i) add(loot, random::pick(foods));

    // Qualities roll separately, so one source can drop several pieces. From IQLegend up, the node
    // replaces the caller's source and id, both for choosing the piece and for its level.
    const auto rollEquipment = [&](float chance, float luckRate, EnumItemQuality quality) {
        if (!rolls(chance, luckRate)) return;
        const bool isNamed = quality >= IQLegend;
        getRandomEquipmentByDiscovery(loot, unlockLevel, quality, isNamed ? legendSourceOf(node) : from,
                                      isNamed ? node.getUnitId() : specialId);
    };
    // The plainest quality ignores luck; each better one uses a rate for rarer drops.
    rollEquipment(rates.white, 1, IQNormal);
    rollEquipment(rates.green, m_luckRateLow, IQCommon);
    rollEquipment(rates.yellow, m_luckRateMid, IQUncommon);
    rollEquipment(rates.orange, m_luckRateHigh, IQEpic);
    rollEquipment(rates.lengend, m_luckRateTop, IQLegend);
    if (profile().getDiffcultMode() == enumDifficultMode::Hell) rollEquipment(rates.godlike, m_luckRateTop, IQGodlike);

    if (rolls(rates.material, m_luckRateLow)) add(loot, getRandomMaterial());
    // The key and the ember reuse the orange chance with draws of their own, so neither depends on
    // an orange piece having dropped. A row limited to "orange" gives its key even when the roll
    // fails, unless the level is far too easy.
    if (rolls(rates.orange, m_luckRateHigh) || (!isFarTooEasy() && rates.limit == "orange"))
        add(loot, keyFor(unlockLevel));
    if (rolls(rates.orange, m_luckRateHigh)) add(loot, item::kEmber);
}

// Endless floors bypass the drop tables and the shared purse of money and water.
void DropsManager::dropEndlessLoot(const ScrollMapNode& node, Loot& loot) const {
    switch (node.getType()) {
        case NodeType::chest: dropEndlessChest(node.getUnitId(), loot); break;
        case NodeType::group:
            for (int stones = endlessStoneCount(node.getMonsterQuality()); stones > 0; --stones) {
                // Each stone is drawn separately; equal ones are merged.
                stack(loot, item::kFirstStone + random::index(item::kLastStone - item::kFirstStone + 1));
            }
            break;
        case NodeType::statue: {
            // Epic needs a level at least as hard as the party's average. Then 5% are epic and, as
            // the second roll covers only the rest, about 14% uncommon and 81% common.
            const bool isEpic = random::unit() < 0.05f && m_relativeDifficult >= 0;
            const int quality = isEpic ? IQEpic : random::unit() < 0.15f ? IQUncommon : IQCommon;
            getRandomEquipmentByDiscovery(loot, mapModel().getUnlockLevel(), quality, DFEvent, 0);
            break;
        }
        default: kit::report(formatText("unhandle mapnode %d", node.getType()));
    }
}

void DropsManager::dropEndlessChest(int chestId, Loot& loot) const {
    const int floor = mapModel().getCurrentUnmitedFloor();
    const enumDifficultMode difficulty = profile().getDiffcultMode();
    const float generosity = endlessGenerosity(difficulty, floor);
    // Sorted from best to worst, because the draw stops at the first threshold above the roll.
    // Outside hell the first two rows are both legendary, which doubles that chance; in hell the
    // first one is godlike.
    const std::pair<EnumItemQuality, float> odds[] = {
        {difficulty == enumDifficultMode::Hell ? IQGodlike : IQLegend, m_luckRateTop * 0.01f},
        {IQLegend, m_luckRateTop * 0.01f},
        {IQEpic, m_luckRateHigh * 0.05f},
        {IQUncommon, m_luckRateMid * 0.1f},
        {IQCommon, m_luckRateLow * 0.2f},
    };
    const auto drawPiece = [&] {
        const float roll = random::unit();
        float threshold = 0;
        for (const auto& [quality, chance] : odds) {
            // With luck rates and generosity of 1 the sums run 0.01, 0.02, 0.07, 0.17 and 0.37, so
            // 63% of draws give nothing. In hell on floor 49 the last sum is 1.036, and every draw
            // picks a quality.
            threshold += chance * generosity;
            if (threshold > roll) {
                return getRandomEquipmentByDiscovery(loot, mapModel().getUnlockLevel(), quality, DFUnlimitedChest,
                                                     chestId);
            }
        }
        return false;
    };

    // Both draws are stored first, so the second takes place even if the first succeeded.
    const bool keptFirst = drawPiece();
    const bool keptSecond = drawPiece();
    // The charm consoles only for chests from the hoard chest up. Gold given in place of a piece
    // counts as a miss, so both can drop together.
    if (!keptFirst && !keptSecond && chestId >= device::kHoardChest) stack(loot, item::kWishCharm);
    add(loot, item::kWater, endlessChestWater(profile().getPlayinglevel(), floor));
}
