/*
 * Tracks how far the player has come and what that opens: discovered and completed levels,
 * buildings, bag and warehouse pages, battle conveniences and one-time hints. Completing a new
 * ordinary level raises the discovery level, which in turn opens buildings, double speed and auto
 * fight, while tower levels are kept in a set of their own. The level sets and clicked buildings
 * are held in memory and written through on change, so they have to be restored from the store
 * before use. Simple flags are read from the store on each query.
 */
#include <algorithm>

#include <fmt/format.h>

#include "app/Messages.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/map/MapManager.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialNode.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

namespace {

// These names address records in the player's store. Changing one makes the progress kept under
// the old name unreachable.
constexpr char kUnlockedKey[] = "unLockLevel";
constexpr char kCompletedKey[] = "completeLevel";
constexpr char kCompletedTowerKey[] = "completeTower";
constexpr char kCompleteEndlessKey[] = "completeUnlimited";
constexpr char kClickedBuildingsKey[] = "clickedBuild";
constexpr char kAutoFightKey[] = "autoFight";
constexpr char kDoubleSpeedKey[] = "2xSpeed";
constexpr char kMapHintShownKey[] = "not_first_showTutoMapControl";
constexpr char kBattleHintShownKey[] = "not_first_showTutoBattleControl";

struct Building {
    const char* name;
    // The lowest discovery level at which the building is open; the level itself is included.
    int opensAt;
};
// In the order of their stored flags.
constexpr Building kBuildings[] = {
    {building::kTavern, 1},    {building::kInn, 3},      {building::kShop, 4},
    {building::kHospital, 5},  {building::kTraining, 2}, {building::kGraveyard, 2},
    {building::kWarehouse, 4}, {building::kHunting, 10}, {building::kGamble, 24},
};

bool loadFlag(const std::string& key) {
    return KeyValueDAO::loadIntValue(key) != 0;
}

std::string bagPageKey(int page) {
    return fmt::format("is_unlock_btn_page_{}", page);
}

std::string warehousePageKey(int page) {
    return fmt::format("is_unlock_warehousebtn_page_{}", page);
}

// Two records exist side by side, and the flag picks between them for reading and writing alike.
const char* endlessFloorKey(bool previous) {
    return previous ? "PrevUnlimitedFloor" : "UnlimitedFloor";
}

// Levels of the jail and the tower do not count as discoveries.
bool isTowerLevel(const baseLevelInfo& entrance) {
    return entrance.dungeonid == static_cast<int>(enumDungeonType::Jail);
}

std::vector<int> loadLevels(const char* key) {
    return text::splitInts(KeyValueDAO::loadValue(key));
}

// Writes the levels in ascending order, up to and including last. From {1, 2, 5, 9} with last = 5
// it stores 1, 2, 5; the default for last stores the whole set.
void storeLevels(const char* key, const std::set<int>& levels, int last = std::numeric_limits<int>::max()) {
    KeyValueDAO::saveValue(key, getStringFromIntVector({levels.begin(), levels.upper_bound(last)}));
}

// The tutorial has pointers of its own, and does not use the hint up.
void showHintOnce(enumTutoPlace place, const char* shownKey) {
    if (MapManager::getInstance()->isTutorial() || loadFlag(shownKey)) return;
    CastleUIManager::sharedInstance()->showTutorialSprite(place);
    KeyValueDAO::saveIntValue(shownKey, 1);
}

}  // namespace

bool PlayerManager::isUnLockLevel(int level) const {
    return m_unlockedLevels.contains(level);
}

// Ignores levels without an entrance floor, tower levels and levels beyond the discovery limit.
// The store is written only when the level is new to the set.
void PlayerManager::setUnLockLevel(int level) {
    const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(level);
    if (!entrance || isTowerLevel(*entrance) || level > kMaxDiscoveryLevel) return;
    if (m_unlockedLevels.insert(level).second) storeLevels(kUnlockedKey, m_unlockedLevels);
}

// The kind of dungeon decides which set is asked, matching where setCompleteLevel files the level.
// An unknown level counts as not completed.
bool PlayerManager::isCompleteLevel(int level) const {
    const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(level);
    return entrance && (isTowerLevel(*entrance) ? m_completedTowerLevels : m_completedLevels).contains(level);
}

void PlayerManager::setCompleteLevel(int level) {
    const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(level);
    if (!entrance) return;
    if (isTowerLevel(*entrance)) {
        // A tower level is recorded and then left: it raises no discovery level and unlocks no
        // battle convenience.
        if (m_completedTowerLevels.insert(level).second) storeLevels(kCompletedTowerKey, m_completedTowerLevels);
        return;
    }
    // Completing a level a second time stops here, so each level adds to discovery just once.
    if (level > kMaxDiscoveryLevel || !m_completedLevels.insert(level).second) return;

    ++m_discoveryLv.value;
    checkMaxDiscovery();
    m_discoveryLv.value = std::min(getDiscoveryLv(), kMaxDiscoveryLevel);
    storeLevels(kCompletedKey, m_completedLevels);
    // Compared with >= and not ==, so a player who is already past the threshold still gets the
    // unlock with the next new level. The flag check spares a repeated write. No toast is shown
    // here, unlike in checkCheckUnlockFunction.
    if (getDiscoveryLv() >= kDoubleSpeedFromLevel && !isUnlock2XSpeed()) setUnlock2XSpeed();
    if (getDiscoveryLv() >= kAutoFightFromLevel && !isUnlockAutoFight()) setUnlockAutoFight();
}

// The set is ordered, so its last element is the highest level. This differs from the discovery
// level, which counts completions: after levels 1, 2 and 5 the result is 5, though only three are
// done.
int PlayerManager::getMaxCompletedLv() const {
    return m_completedLevels.empty() ? 0 : *m_completedLevels.rbegin();
}

void PlayerManager::restoreCompleteLevel() {
    const std::vector<int> unlocked = loadLevels(kUnlockedKey);
    const std::vector<int> completed = loadLevels(kCompletedKey);
    const std::vector<int> tower = loadLevels(kCompletedTowerKey);
    m_unlockedLevels = {unlocked.begin(), unlocked.end()};
    m_completedLevels = {completed.begin(), completed.end()};
    m_completedTowerLevels.insert(tower.begin(), tower.end());
    // The discovery level has no record of its own among these. It is derived from the number of
    // completed levels and capped at the limit.
    m_discoveryLv.value = std::min(static_cast<int>(completed.size()), kMaxDiscoveryLevel);
}

// Wipes the current run's progress but leaves m_maxDiscovery alone, so the best result outlives
// the reset.
void PlayerManager::resetCompleteLv() {
    m_unlockedLevels.clear();
    m_completedLevels.clear();
    m_discoveryLv.value = 0;
    for (const char* key : {kUnlockedKey, kCompletedKey, kCompletedTowerKey}) KeyValueDAO::saveValue(key, "");
}

// Marks everything from level 0 through lastLevel as unlocked and completed, with lastLevel first
// cut to the discovery limit. It does not go through setCompleteLevel, so double speed and auto
// fight are not switched on here.
void PlayerManager::setAllLvComplete(int lastLevel) {
    lastLevel = std::min(lastLevel, kMaxDiscoveryLevel);
    for (int level = 0; level <= lastLevel; ++level) {
        m_unlockedLevels.insert(level);
        m_completedLevels.insert(level);
    }
    m_discoveryLv.value = lastLevel;
    storeLevels(kCompletedKey, m_completedLevels, lastLevel);
    storeLevels(kUnlockedKey, m_unlockedLevels, lastLevel);
    // Has to follow the new discovery level, which it compares with the record.
    checkMaxDiscovery();
}

// The record and the day it was reached belong together and are saved as a pair. Reaching the same
// level again changes nothing, so the day stays that of the first time.
void PlayerManager::checkMaxDiscovery() {
    if (getDiscoveryLv() <= m_maxDiscovery) return;
    m_maxDiscovery = getDiscoveryLv();
    m_minCostDay = getDay();
    KeyValueDAO::saveIntValue(key::kMaxDiscovery, m_maxDiscovery);
    KeyValueDAO::saveIntValue(key::kMinCostDay, m_minCostDay);
}

void PlayerManager::checkMaxTowerFloor(int floor) {
    if (floor <= m_maxTowerFloor) return;
    m_maxTowerFloor = floor;
    KeyValueDAO::saveIntValue(key::kMaxTowerFloor, floor);
}

int PlayerManager::getReachUnlimitedFloorDB(bool previous) const {
    return KeyValueDAO::loadIntValue(endlessFloorKey(previous));
}

// Overwrites without comparing, unlike checkMaxTowerFloor, so a lower floor replaces a higher one.
// A caller that wants a maximum has to compare for itself.
void PlayerManager::setReachUnlimitedFloorDB(int floor, bool previous) {
    KeyValueDAO::saveIntValue(endlessFloorKey(previous), floor);
}

bool PlayerManager::getIsCompleteUnlimited() const {
    return loadFlag(kCompleteEndlessKey);
}

void PlayerManager::setIsCompleteUnlmited(bool complete) {
    KeyValueDAO::saveIntValue(kCompleteEndlessKey, complete);
}

// Finds the first bound that is not below the level's difficulty, and its index is the quality.
// Difficulty 7 gives 0, 8 and 14 give 1, 36 gives 2, and 37 or more gives 3. Without an entrance
// floor the difficulty counts as 0, and so does the quality.
int PlayerManager::getDropFoodQuality() const {
    constexpr std::array kLastLevelOfQuality = {7, 14, 36};
    const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(m_playingLevel);
    const int level = entrance ? entrance->difficult_lv : 0;
    return static_cast<int>(std::ranges::lower_bound(kLastLevelOfQuality, level) - kLastLevelOfQuality.begin());
}

// An unknown name yields 0, so isBuildingUnlock treats a building missing from the table as open
// from the start.
int PlayerManager::getBuildingUnlockLevel(const std::string& building) {
    const Building* found = std::ranges::find(kBuildings, building, &Building::name);
    return found == std::end(kBuildings) ? 0 : found->opensAt;
}

bool PlayerManager::isBuildingUnlock(const std::string& building) const {
    return getDiscoveryLv() >= getBuildingUnlockLevel(building);
}

bool PlayerManager::isClickedBuilding(const std::string& building) const {
    return m_clickedBuildings.contains(building);
}

void PlayerManager::setClickedBuilding(const std::string& building) {
    // Only the first click gets past this line; later ones neither write to the store nor post the
    // message.
    if (!m_clickedBuildings.insert(building).second) return;
    storeClickedBuildings();
    engine::notifications().post(msg::kClearNewIcon);
}

void PlayerManager::loadClickedBuilding() {
    const std::vector<int> flags = text::splitInts(KeyValueDAO::loadValue(kClickedBuildingsKey));
    // With no record yet, an all-unclicked one is written at once.
    if (flags.empty()) return resetClickedBuildings();

    m_clickedBuildings.clear();
    // The smaller size bounds the loop: buildings beyond a short record stay unclicked, and
    // surplus flags are ignored.
    for (std::size_t i = 0; i < std::min(flags.size(), std::size(kBuildings)); ++i) {
        if (flags[i] != 0) m_clickedBuildings.insert(kBuildings[i].name);
    }
}

void PlayerManager::resetClickedBuildings() {
    m_clickedBuildings.clear();
    storeClickedBuildings();
}

// Stores one flag per building by position, not by name. With just the tavern and the shop clicked
// the flags are 1, 0, 1 and then six zeros. New buildings therefore belong at the end of
// kBuildings, since moving an entry would hand its flag to another building.
void PlayerManager::storeClickedBuildings() const {
    std::vector<int> flags;
    for (const Building& building : kBuildings) flags.push_back(isClickedBuilding(building.name));
    KeyValueDAO::saveValue(kClickedBuildingsKey, text::join(flags, ":"));
}

// Bag pages and warehouse pages use separate key families, so page 2 of one says nothing about
// page 2 of the other.
bool PlayerManager::isUnlock(int page) const {
    return loadFlag(bagPageKey(page));
}

void PlayerManager::setIsUnlcok(int page, bool unlocked) {
    KeyValueDAO::saveIntValue(bagPageKey(page), unlocked);
}

bool PlayerManager::isUnlockWareHouse(int page) const {
    return loadFlag(warehousePageKey(page));
}

void PlayerManager::setIsUnlcokWareHouse(int page, bool unlocked) {
    KeyValueDAO::saveIntValue(warehousePageKey(page), unlocked);
}

bool PlayerManager::isUnlockAutoFight() const {
    return loadFlag(kAutoFightKey);
}

void PlayerManager::setUnlockAutoFight() {
    KeyValueDAO::saveIntValue(kAutoFightKey, 1);
}

bool PlayerManager::isUnlock2XSpeed() const {
    return loadFlag(kDoubleSpeedKey);
}

void PlayerManager::setUnlock2XSpeed() {
    KeyValueDAO::saveIntValue(kDoubleSpeedKey, 1);
}

// The second way to the two battle conveniences, by gems bought and not by discovery level. Both
// ways set the same flags, so a player who already has one through levels sees no toast for it.
void PlayerManager::checkCheckUnlockFunction() {
    if (m_buyGemCount >= kGemsForDoubleSpeed && !isUnlock2XSpeed()) {
        kit::toast(kit::mapText("unlock2xSpeed"));
        setUnlock2XSpeed();
    }
    if (m_buyGemCount >= kGemsForAutoFight && !isUnlockAutoFight()) {
        kit::toast(kit::mapText("unlockAutoFight"));
        setUnlockAutoFight();
    }
}

void PlayerManager::checkShowTutoMapControl() {
    showHintOnce(enumTutoPlace::TUTO_MAP_CONTROL, kMapHintShownKey);
}

void PlayerManager::checkShowTutoBattleControl() {
    showHintOnce(enumTutoPlace::TUTO_BATTLE_CONTROL, kBattleHintShownKey);
}
