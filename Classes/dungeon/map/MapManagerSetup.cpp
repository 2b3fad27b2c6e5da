// Setting a run up, the level's own rules and rewards, and what the party has explored.

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "config/TextUtil.h"
#include "config/ids/Devices.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "storage/KeyValueDAO.h"

using namespace engine;
using namespace dungeon;

namespace {

// Written by setPlayingOnUnlimited and compared with the chosen level in hasRunToRestore.
constexpr char kEndlessLevelKey[] = "GoOnUnlimited";
constexpr char kCheckedRoomsKey[] = "checkRoomStr";
constexpr char kMapAreaKey[] = "mapArea";
constexpr char kForgingKey[] = "forgingStatus";

constexpr int kEndlessRooms = 5;
constexpr double kExtraContainersPerRoom = 0.2;

// Monsters are held back in the early levels.
float monsterStrength(const baseLevelInfo* entrance, enumMapMode mode) {
    // Compares by the order of the enum: Endless and whatever follows it get full strength, as
    // does a level without an entrance row.
    if (!entrance || mode >= enumMapMode::Endless) return 1;
    if (mode == enumMapMode::Tutorial) return 0.8f;
    const int unlock = entrance->unlock_lv;
    // The upper bounds are inclusive: 12 gives 0.3, 13 gives 0.6, 36 gives 0.8 and 37 gives 1.
    return unlock <= 12 ? 0.3f : unlock <= 24 ? 0.6f : unlock <= 36 ? 0.8f : 1;
}

// An unknown keyword gives null, which parseRewardStr leaves out of the list.
ItemObject* createReward(const std::string& entry, int itemLevel) {
    // "money(500)" splits into the keyword "money" and the argument "500". Without a bracket the
    // whole entry is the keyword.
    const std::string keyword = entry.substr(0, entry.find('('));
    const std::string argument = text::between(entry, "(", ")");
    // For "item(13004_3)" this has to yield the id 13004, so it relies on toInt stopping at the
    // underscore.
    const int number = text::toInt(argument);

    if (keyword == "weapon") return EquipmentObject::create(number, itemLevel);
    if (keyword != "money" && keyword != "item") return nullptr;

    // For money the number is the amount and the item is gold; for an item the number is its id.
    ItemObject* reward = ItemObject::create(keyword == "money" ? item::kGold : number, 1);
    if (!reward) return nullptr;
    if (keyword == "money") {
        reward->setCount(number);
    } else {
        // "13004_3" has two pieces and gives a count of 3. A bare "13004", or an argument with
        // more than two pieces, gives 1.
        const std::vector<std::string> pieces = text::split(argument, "_");
        reward->setLevel(itemLevel);
        reward->setCount(pieces.size() == 2 ? text::toInt(pieces[1]) : 1);
    }
    return reward;
}

}  // namespace

// ---- Set-up

void MapManager::loadDungeonInfo() {
    // Comes first because sizeRun reads the entrance row without testing it.
    if (!loadLevelRows()) return kit::report(formatText("level %d has no entrance", profile().getPlayinglevel()));
    sizeRun();
    if (!hasRunToRestore()) return generateRun();

    // The battle info must be in place before restoreScrollMap, which needs the battle's group to
    // sort fighters from bystanders. On this path the room total comes from the store, since
    // nothing is generated.
    setValidMonsterId(m_dungeonType);
    loadBattleInfo();
    loadCheckedRoom();
    restoreScrollMap();
}

// If the level has no entrance, the mode keeps its earlier value.
enumMapMode MapManager::loadMapMode() {
    m_entranceFloor = GameData::getDungeonEntranceFloor(profile().getPlayinglevel());
    if (m_entranceFloor) m_MapMode = static_cast<enumMapMode>(m_entranceFloor->refresh);
    return m_MapMode;
}

// On failure the old floor rows are already gone, while theme and save path are unchanged.
bool MapManager::loadLevelRows() {
    m_levelFloors.clear();
    GameData::getLevelGroupInfo(profile().getPlayinglevel(), m_levelFloors);
    loadMapMode();
    if (!m_entranceFloor) return false;
    m_dungeonType = static_cast<enumDungeonType>(m_entranceFloor->dungeonid);
    setScrollMapSavePath(!isEndless());
    return true;
}

void MapManager::sizeRun() {
    switch (m_MapMode) {
        // Returns at once, so the difficulty of the drops is not set for the tutorial.
        case enumMapMode::Tutorial:
            m_FloorCount = 1;
            m_RoomCount = caculateRoomCount(false);
            m_IsOpenLamplight = true;
            return;
        case enumMapMode::Random:
        case enumMapMode::Tower:
            m_FloorCount = m_entranceFloor->height;
            m_RoomCount = m_entranceFloor->width;
            break;
        case enumMapMode::Endless:
            // maxUnlimitedFloor names the highest floor counted from 0, hence the one more: 29
            // makes 30 floors.
            m_FloorCount = maxUnlimitedFloor(profile().getDiffcultMode()) + 1;
            m_RoomCount = kEndlessRooms;
            break;
        default:
            // Each row of the level stands for one floor, and the widest one sets the room count.
            m_FloorCount = static_cast<int>(m_levelFloors.size());
            m_RoomCount = caculateRoomCount(false);
            break;
    }
    drops().setDifficult(m_entranceFloor->difficult_lv, false);
}

// An interrupted run, or an endless one that the party left for the castle and now takes up again.
bool MapManager::hasRunToRestore() {
    if (isTutorial()) return false;
    // An interrupted run is taken up by its status alone. The file is not checked until
    // restoreScrollMap.
    if (isAnyOf(profile().getQuitStatus(), enumQuitStatus::Exploring, enumQuitStatus::InBattle)) return true;
    // The file is read last, only for an endless run on the very level that was stored.
    if (!isEndless() || getPlayingUnlimited() != profile().getPlayinglevel() || !tryLoadMapFile()) return false;
    // restoreFloor looks at this status, so with Exploring the monsters come back standing on the
    // map and not in a fight.
    profile().saveQuitStatus(enumQuitStatus::Exploring);
    return true;
}

// Explored rooms and forge uses of the previous run are wiped first. Tutorial and endless runs
// return from the switch and get none of the extras below.
void MapManager::generateRun() {
    clearCheckRoom();
    switch (m_MapMode) {
        case enumMapMode::Fixed: generateFixMapNode(); break;
        case enumMapMode::Random: generateRandomMapNode(); break;
        case enumMapMode::Tower: generateTowerNode(); break;
        case enumMapMode::Tutorial: return generateFixMapNode();
        case enumMapMode::Endless: return generateUnlimitedNode();
        default: return;
    }

    // The random terrain deals out its own containers.
    const bool addsContainers = m_MapMode != enumMapMode::Random;
    // Rounds down: 12 rooms give 2.4 and so 2 extras, and fewer than 5 rooms give none.
    const int extras = static_cast<int>(m_totalRooms * kExtraContainersPerRoom);
    if (addsContainers) randomInsertMapNode(extras, extras);
    randomInsertHidingRoom(NodeType::hide_door_in, 0);
    randomInsertHidingRoom(NodeType::black_market, 0);
    if (addsContainers) randomInsertHidingRoom(NodeType::chest, 0);
    randomInsertHidingRoom(NodeType::dump, device::kForge);

    // Only Random and Tower runs get past this line.
    if (m_MapMode == enumMapMode::Fixed) return;
    setHellRandomCharactor();
    setNightmareRandomCharactor();
}

// The rooms of the whole level, or of its widest floor.
int MapManager::caculateRoomCount(bool sum) const {
    // Floors with 3, 5 and 4 rooms give 12 as a sum and 5 otherwise. Without rows the result is 0.
    int result = 0;
    for (const baseLevelInfo* row : m_levelFloors) {
        // Entries that count as none are gaps in the floor and not rooms.
        const int rooms = static_cast<int>(std::ranges::count_if(row->rooms(), std::not_fn(text::isNone)));
        result = sum ? result + rooms : std::max(result, rooms);
    }
    return result;
}

// Must not follow restoreScrollMap, or the serials taken from the file would start again at 0. The
// stored battle result is not touched.
void MapManager::clearLevelData() {
    m_BattleResult = {};
    m_IsEnableBag = m_IsEnableRetreat = m_IsEnableRunaway = m_IsEnableTouchHead = true;
    m_nodeSerial = m_groupSerial = 0;
}

// The nodes must already be generated or restored, because monsters and devices are collected from
// them. Clearing m_preloadRes makes the check for duplicates start afresh with each list.
void MapManager::setPreloadRes(LoadQueue& list) {
    m_preloadRes.clear();
    // With the fighters, the effects of their skills, which would otherwise be read in the middle of a battle.
    const auto addUnit = [&](int unitId) {
        const actorConfigInfo* unit = GameData::getActorInfoFromMap(unitId);
        // A unit without a config row is passed over.
        if (!unit) return;
        insertNewTexture(list, unit->anim_right);
        for (const std::string& effect : ActionCreator::effectsOfSkills(*unit)) insertNewTexture(list, effect);
    };
    for (const std::string& effect : ActionCreator::effectsOfAnyBattle()) insertNewTexture(list, effect);
    for (const HeroData* hero : profile().getSelectedHeroList()) addUnit(hero->getUnitId());
    for (const int unitId : getMonsterUnitIds()) addUnit(unitId);
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (key < 0) continue;  // the nodes that no floor shows
        for (const ScrollMapNode* node : nodes) {
            if (ScrollMapNode::IsUseArmature(node->getType())) {
                if (const auto* device = GameData::getDeviceInfoFromMap(node->getUnitId())) {
                    insertNewTexture(list, device->texture);
                }
            }
        }
    }
    // Names no file. It keeps the list from ever being empty, and the loader passes over it.
    list.emplace_back("test", resource_kind::kArmature);
}

// A unit id appears once for each of its nodes. insertNewTexture drops the repeats.
std::vector<int> MapManager::getMonsterUnitIds() const {
    std::vector<int> units;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (key < 0) continue;  // the nodes that no floor shows
        for (const ScrollMapNode* node : nodes) {
            if (node->getType() == NodeType::group) units.push_back(node->getUnitId());
        }
    }
    return units;
}

void MapManager::insertNewTexture(LoadQueue& list, const std::string& animation) {
    // The last part of the name is both folder and file: "monster/slime" gives
    // "monster/slime/slime.csb". Without a slash rfind returns npos, adding 1 wraps to 0, and the
    // whole name is used.
    const std::string path = formatText("%s/%s.csb", animation, animation.substr(animation.rfind('/') + 1));
    // The insert succeeds only for a path not seen before, so each file is queued once.
    if (m_preloadRes.insert(path).second) list.emplace_back(path, resource_kind::kArmature);
}

// ---- The level's rules

int MapManager::getUnlockLevel() const {
    return m_entranceFloor ? m_entranceFloor->unlock_lv : 0;
}

// Uses the same scale as getHpRate, so a level that unlocks at 20 has 0.6 for both, outside the
// tutorial and endless modes.
float MapManager::getDamageRate() const {
    return monsterStrength(m_entranceFloor, m_MapMode);
}

float MapManager::getHpRate() const {
    return monsterStrength(m_entranceFloor, m_MapMode);
}

int MapManager::getEliteCountByDifficult() {
    const enumDifficultMode difficulty = profile().getDiffcultMode();
    if (difficulty == enumDifficultMode::Normal) return 0;

    // Each threshold that the roll stays under adds an elite.
    const std::vector<float> thresholds = difficulty == enumDifficultMode::Nightmare
                                              ? std::vector{0.005f, 0.05f}
                                              : std::vector{0.001f, 0.005f, 0.05f, 0.25f};
    // A single roll is held against all thresholds. On Nightmare 0.03 gives one elite and 0.003
    // gives two; in the longer list the same rolls give two and three.
    const float roll = random::unit();
    return static_cast<int>(std::ranges::count_if(thresholds, [roll](float threshold) { return roll < threshold; }));
}

// The result is a floor number counted from 0, not a number of floors.
int MapManager::maxUnlimitedFloor(enumDifficultMode difficulty) {
    return difficulty >= enumDifficultMode::Hell ? 999 : 29;
}

int MapManager::getPlayingUnlimited() {
    return KeyValueDAO::loadIntValue(kEndlessLevelKey);
}

void MapManager::setPlayingOnUnlimited(int levelId) {
    KeyValueDAO::saveIntValue(kEndlessLevelKey, levelId);
}

void MapManager::loadRewardsByLevel(RefVector<ItemObject>& items, int levelId) {
    // Emptied before the level is looked up, so an unknown level leaves no rewards of an earlier
    // one.
    items.clear();
    const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(levelId);
    if (!entrance) return;
    // The rewards for a first completion come ahead of the regular ones and drop out once the
    // level is complete.
    if (!profile().isCompleteLevel(levelId)) parseRewardStr(items, entrance->first_reward, entrance->difficult_lv);
    parseRewardStr(items, entrance->rewards, entrance->difficult_lv);
}

// "money(500):weapon(21005):item(13004_3)"
void MapManager::parseRewardStr(RefVector<ItemObject>& items, const std::string& rewards, int itemLevel) {
    for (const std::string& entry : text::splitNonEmpty(rewards, ":")) {
        if (ItemObject* reward = createReward(entry, itemLevel)) items.push_back(reward);
    }
}

// ---- Explored rooms and forges

bool MapManager::saveCheckedRoom(int floorKey, int room) {
    // Returns true only on the first visit, so a room is not stored twice.
    if (!isNeedRoomCover(floorKey, room)) return false;
    // Location 0 stands for the whole room. isNeedRoomCover has to build its index the same way to
    // find it.
    m_checkedRooms.push_back(getCellIndex(floorKey, room, 0));
    storeCheckedRooms(m_totalRooms);
    return true;
}

bool MapManager::isNeedRoomCover(int floorKey, int room) const {
    return !contains(m_checkedRooms, getCellIndex(floorKey, room, 0));
}

// The test keeps an empty map from dividing by zero. With 12 rooms, 3 explored ones give 0.25.
float MapManager::getDiscoveryShare() const {
    return m_totalRooms > 0 ? static_cast<float>(getCheckedRoom()) / m_totalRooms : 0;
}

// The total is a parameter because clearCheckRoom stores 0 without changing m_totalRooms.
void MapManager::storeCheckedRooms(int totalRooms) const {
    KeyValueDAO::saveValue(kCheckedRoomsKey, getStringFromIntVector(m_checkedRooms));
    KeyValueDAO::saveIntValue(kMapAreaKey, totalRooms);
}

// Also brings back the forge uses, so the restore path needs no call of its own for them.
void MapManager::loadCheckedRoom() {
    m_checkedRooms = text::splitInts(KeyValueDAO::loadValue(kCheckedRoomsKey));
    m_totalRooms = KeyValueDAO::loadIntValue(kMapAreaKey);
    loadForgingTime();
}

void MapManager::clearCheckRoom() {
    m_checkedRooms.clear();
    storeCheckedRooms(0);
    clearForgingTime();
}

// A cell not used before starts at 0. The whole map is written each time: one use at cell 12 and
// three at cell 40 are stored as "12_1:" and "40_3:" in one string.
void MapManager::addForgingTime(int cell) {
    ++m_forgingTimes[cell];
    std::string stored;
    for (const auto& [forge, uses] : m_forgingTimes) stored += formatText("%d_%d:", forge, uses);
    KeyValueDAO::saveValue(kForgingKey, stored);
}

// kNoCell gives 0 even if the map had an entry under it.
int MapManager::getForgingTime(int cell) const {
    const auto found = m_forgingTimes.find(cell);
    return cell == kNoCell || found == m_forgingTimes.end() ? 0 : found->second;
}

// The separators must match those that addForgingTime writes.
void MapManager::loadForgingTime() {
    getIntMapFromStr(m_forgingTimes, KeyValueDAO::loadValue(kForgingKey), ":", "_");
}

// Clears the stored string as well, or loadForgingTime would bring the old uses back.
void MapManager::clearForgingTime() {
    m_forgingTimes.clear();
    KeyValueDAO::saveValue(kForgingKey, "");
}
