/*
 * Searches the filled tables for what a single key cannot answer: which monsters, food, gear and
 * tasks fit some conditions, which levels open near a discovery level, and which row names a given
 * unit or product. The list queries walk an ordered table and collect what passes, while the gear
 * picks gather candidates first and then make one random draw. isDrawnAtRandom and canDrop hold
 * the rules for monsters and drops. The tables have to be filled before a query runs, and the
 * record pointers handed out lead into them, so callers must not free them.
 */
#include <algorithm>

#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/map/DungeonEnums.h"
#include "engine/Engine.h"

namespace {

constexpr int kFirstRandomMonster = 19999;
constexpr int kLastRandomMonster = 24999;
constexpr int kFirstHumanMonster = 29999;
constexpr int kUnitsNeverDrawn[] = {20001, 20540, 21110};
constexpr int kBornNeverAtRandom = 2;
constexpr int kBigSize = 4;
constexpr int kFoodType = 3;
constexpr int kLegendaryQuality = 4;
constexpr int kLastOrdinaryTask = 300;

bool isDrawnAtRandom(const actorConfigInfo& unit) {
    // Looks at the tens digit of the id: for 20153, 20153 % 100 is 53 and 53 / 10 is 5, so the
    // unit is left out, while 20163 gives 6 and passes this test.
    const bool isReservedVariant = unit.id % 100 / 10 == 5;
    return unit.id >= kFirstRandomMonster && unit.id <= kLastRandomMonster && !isReservedVariant &&
           unit.camp != static_cast<int>(enumDungeonType::Tutorial) && unit.born_property != kBornNeverAtRandom &&
           !engine::contains(kUnitsNeverDrawn, unit.id);
}

bool canDrop(const baseWeaponryInfo& piece, int dropFrom, int id) {
    using enum enumDropFrom;
    const auto source = static_cast<enumDropFrom>(dropFrom);
    // These two sources take a piece of any drop type, so they have to be settled before the type
    // is compared.
    if (source == DFWantedTask || source == DFGamble) return true;
    if (piece.drop_type != dropFrom) return false;
    if (source == DFMonster) return piece.dropper_id == id;
    // For the two chest sources dropper_id is a lower bound: a piece with 3 fits an id of 3 or 5
    // but not 2. The sources that remain need no more than the matching type.
    return (source != DFChest && source != DFUnlimitedChest) || piece.dropper_id <= id;
}

template <class Value>
Value pickAtRandom(const std::vector<Value>& candidates) {
    // The empty list is caught first because it has nothing to index; Value{} is then null for a
    // piece pointer and 0 for an id.
    return candidates.empty() ? Value{} : candidates[engine::random::index(static_cast<int>(candidates.size()))];
}

// Takes the table by reference because the candidates point at records inside it; pointers into a
// copy would dangle once the call returned.
template <class Test>
const baseWeaponryInfo* pickPiece(const std::map<int, baseWeaponryInfo>& table, Test accepts) {
    std::vector<const baseWeaponryInfo*> candidates;
    for (const auto& [id, piece] : table) {
        if (accepts(piece)) candidates.push_back(&piece);
    }
    return pickAtRandom(candidates);
}

}  // namespace

// ---- Fighters and heroes ----

std::vector<heroRandomName> GameData::getHeroNameInfoVectorFromMap(int family) {
    std::vector<heroRandomName> names;
    for (const auto& [row, name] : m_heroNameInfoMap) {
        if (name.heroid == family) names.push_back(name);
    }
    return names;
}

void GameData::getValidMonsterId(int dungeonType, std::vector<int>& ids, int monsterType, bool big) {
    // The jail theme lifts the camp test, but the rules of isDrawnAtRandom still apply.
    const bool anyTheme = dungeonType == static_cast<int>(enumDungeonType::Jail);
    for (const auto& [id, unit] : m_baseActorInfoMap) {
        if (isDrawnAtRandom(unit) && (anyTheme || unit.camp == dungeonType) && unit.quality == monsterType &&
            (unit.size == kBigSize) == big) {
            ids.push_back(id);
        }
    }
}

// Uses none of the limits in isDrawnAtRandom: from 29999 upwards, with no upper end, the quality
// alone decides.
void GameData::getValidHumanMonsterId(std::vector<int>& ids, int monsterType) {
    for (const auto& [id, unit] : m_baseActorInfoMap) {
        if (id >= kFirstHumanMonster && unit.quality == monsterType) ids.push_back(id);
    }
}

// ---- Dungeons ----

const baseLevelInfo* GameData::getDungeonEntranceFloor(int groupId) {
    std::vector<const baseLevelInfo*> floors;
    getLevelGroupInfo(groupId, floors);
    // The list started empty and is therefore in floor order, so the first hit is the lowest
    // entrance.
    const auto entrance = std::ranges::find_if(floors, [](const auto* floor) { return floor->is_entrace != 0; });
    return entrance == floors.end() ? nullptr : *entrance;
}

void GameData::getLevelGroupInfo(int groupId, std::vector<const baseLevelInfo*>& floors) {
    const auto group = m_baseLevelGroupMap.find(groupId);
    if (group == m_baseLevelGroupMap.end()) return;
    // A list that comes empty leaves sorted by floor.
    for (const auto& [number, floor] : group->second) {
        // An equal floor is not greater, so the new one goes behind it: adding 3 to 1, 3, 5 puts
        // it just before the 5.
        const auto greater =
            std::ranges::find_if(floors, [&](const auto* listed) { return listed->floor > floor.floor; });
        floors.insert(greater, &floor);
    }
}

void GameData::getAllDungeonEntrance(std::map<int, std::vector<const baseLevelInfo*>>& entrances) {
    for (const auto& [groupId, floors] : m_baseLevelGroupMap) {
        for (const auto& [number, floor] : floors) {
            if (floor.is_entrace == 1) entrances[floor.dungeonid].push_back(&floor);
        }
    }
}

void GameData::getDungeonGroupidByDiscoveryLv(int discoveryLevel, std::vector<int>& groupIds) {
    // For level 10 the order is 10, 11, 9, 12, 8, 13, 7, so at equal distance the higher level is
    // preferred.
    for (const int offset : {0, 1, -1, 2, -2, 3, -3}) {
        for (const auto& [groupId, floors] : m_baseLevelGroupMap) {
            for (const auto& [number, floor] : floors) {
                if (floor.is_entrace == 1 && floor.unlock_lv == discoveryLevel + offset) groupIds.push_back(groupId);
            }
        }
        // Stops at the first offset with a result, so levels from different offsets do not mix.
        // The list has to come in empty for the search to widen, as ids already in it end the loop
        // here.
        if (!groupIds.empty()) return;
    }
}

int GameData::getFloorIndexByRoleid(int unitId) {
    for (const auto& [floor, record] : m_baseUTInfoMap) {
        if (text::contains(record.group2, std::to_string(unitId))) return floor;
    }
    return -1;
}

int GameData::getTowerChestCount(int chest) {
    return static_cast<int>(std::ranges::count_if(m_baseUTInfoMap, [=](const auto& floor) {
        return text::toInt(text::between(floor.second.chest, "(", ")")) == chest;
    }));
}

// ---- Items ----

void GameData::getFoodByQuality(std::vector<int>& ids, int quality) {
    for (const auto& [id, record] : m_baseItemInfoMap) {
        if (id != item::kAnyFood && record.type == kFoodType && record.quality == quality) ids.push_back(id);
    }
}

const baseWeaponryInfo* GameData::getRandomEquipmentProto(int quality) {
    // Ancient pieces share the quality 3 table with ordinary ones, so without this test they could
    // turn up in an ordinary draw.
    return pickPiece(weaponryOf(quality), [](const auto& piece) { return piece.suit_id != kAncientSuit; });
}

const baseWeaponryInfo* GameData::getRandomLengendProto(int quality, int dropFrom, int id) {
    return pickPiece(weaponryOf(quality), [=](const auto& piece) { return canDrop(piece, dropFrom, id); });
}

const baseWeaponryInfo* GameData::getRandomUnitid(int quality, int category) {
    return pickPiece(weaponryOf(quality), [=](const auto& piece) { return piece.category == category; });
}

void GameData::getAllRandomLengendProto(int dropFrom, int id, std::vector<const baseWeaponryInfo*>& records) {
    const auto source = static_cast<enumDropFrom>(dropFrom);
    for (const auto& [pieceId, piece] : weaponryOf(kLegendaryQuality)) {
        // This test is separate from canDrop: only monsters have their id compared, and gambling
        // has to match the drop type here.
        const bool dropperFits = source != enumDropFrom::DFMonster || piece.dropper_id == id;
        if (source == enumDropFrom::DFWantedTask || (piece.drop_type == dropFrom && dropperFits)) {
            records.push_back(&piece);
        }
    }
}

int GameData::getRandomAncientUnitid(int excludedId) {
    // Works on a copy, since erasing from m_ancientContainer itself would lose the piece for later
    // draws.
    std::vector<int> candidates = m_ancientContainer;
    std::erase(candidates, excludedId);
    return pickAtRandom(candidates);
}

// ---- Progress, the store and sound ----

const productInfo* GameData::getInfoByProductId(const std::string& productId) {
    // The table is keyed by number, so a text id needs a walk through it; if two rows share one,
    // the lowest key is returned.
    for (const auto& [id, product] : m_productInfoMap) {
        if (product.productID == productId) return &product;
    }
    return nullptr;
}

void GameData::getWantedTaskByQuality(int quality, std::vector<baseTaskInfo>& records) {
    for (const auto& [id, task] : m_taskInfoMap) {
        // Task 300 is still left out and 301 is the first that can match. The quality sits in the
        // level column as text, hence the conversion.
        if (id > kLastOrdinaryTask && text::toInt(task.level) == quality) records.push_back(task);
    }
}

void GameData::getAllTutorialInfo(std::vector<baseTutorialInfo>& records) {
    for (const auto& [id, step] : m_baseTutorialInfoMap) records.push_back(step);
}

std::vector<std::string> GameData::checkAudioFile() {
    std::vector<std::string> missing;
    for (const auto& [name, sound] : m_baseAudioInfoMap) {
        if (!engine::files::exists("sound/" + sound.path)) missing.push_back("sound/" + sound.path);
    }
    return missing;
}
