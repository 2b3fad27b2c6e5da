/*
 * Moves the player's profile between memory and the key-value store, and starts new games.
 * loadSetting() reads the part needed before play and loadDisk() the rest; setLoginData()
 * overwrites the profile with a new game's in ordered steps, and setCompleteTutorMode() runs it
 * and then loads the result back. The run markers (quit status, level, mission status, difficulty
 * and map mode) let a later start find the run that was left, so saveQuitStatus() and
 * loadQuitStatus() guard how they change. One shared instance, made on first use, holds it all.
 */
#include "player/PlayerManager.h"

#include <algorithm>

#include <fmt/chrono.h>

#include "battle/flow/GameControlManager.h"
#include "config/StringManager.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "platform/ProductConfig.h"
#include "platform/QuickSDKMgr.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"

namespace {

// These strings are the names under which saves hold their values. Changing one cuts existing
// saves off from that value, even where the string and its constant do not match.
constexpr char kQuitStatusKey[] = "quitStatus";
constexpr char kMissionStatusKey[] = "levelStatus";
constexpr char kPlayingLevelKey[] = "playingLevel";
constexpr char kDifficultyKey[] = "KEY_SELECTED_DIFFICULT";
constexpr char kTimeScaleKey[] = "BattleTimescale";
constexpr char kEffectsKey[] = "IsEffectOn";
constexpr char kLightShowKey[] = "IsLIGHTShow";
constexpr char kUsedHotelKey[] = "is_used_hotel";
constexpr char kTaskLockKey[] = "KEY_TASK_LOCK";
constexpr char kInDungeonKey[] = "goToInstance";
constexpr char kOldGoldKey[] = "old_gold";
constexpr char kOldWaterKey[] = "old_water";
constexpr char kNotFirstLoginKey[] = "not_first_login";
constexpr char kCreateRoleTimeKey[] = "CREATE_ROLE_TIME";

constexpr int kStartingGold = 3600;
constexpr int kStartingWater = 100;

PlayerManager* s_instance = nullptr;

// The states that leave a run to go back to. Settling is not among them, though loadQuitStatus()
// still reads the level for it.
bool isRunSaved(enumQuitStatus status) {
    return status == enumQuitStatus::Exploring || status == enumQuitStatus::InBattle;
}

// A value past the kind's last one (a damaged save, or one from another build) reads as its first: these kinds pick
// rows of tables and branches of the game's flow.
template <class Enum>
Enum loadEnum(const char* key, Enum last) {
    // The caller must pass the highest value of the kind, and the values must run on from 0. A
    // value added after the last one reads back as the first until the callers are changed.
    const int stored = KeyValueDAO::loadIntValue(key);
    return stored >= 0 && stored <= static_cast<int>(last) ? static_cast<Enum>(stored) : Enum{};
}

template <class Enum>
void saveEnum(const char* key, Enum value) {
    KeyValueDAO::saveIntValue(key, static_cast<int>(value));
}

}  // namespace

std::string getStringFromIntVector(const std::vector<int>& values) {
    std::string text;
    // The colon follows every value, the last one too; an empty list gives an empty text.
    for (const int value : values) text += std::to_string(value) + ":";
    return text;
}

PlayerManager* PlayerManager::sharedInstance() {
    if (!s_instance) s_instance = new PlayerManager();
    return s_instance;
}

void PlayerManager::destroyInstance() {
    // The pointer is cleared before the destructor runs, so the next sharedInstance() makes a new
    // manager. Without an instance this does nothing.
    delete std::exchange(s_instance, nullptr);
}

PlayerManager::PlayerManager() {
    // Creating the manager also switches the texts to the current language.
    StringManager* strings = StringManager::sharedInstance();
    strings->switchPack(strings->getCurLanguageStr());
}

PlayerManager::~PlayerManager() = default;

void PlayerManager::loadSetting() {
    loadResource();
    loadQuitStatus();
    loadIsGmShow();
    loadEffectOn();
    loadIsLisghtShow();
    loadPlayerInfo();
    m_taskLockFlag = KeyValueDAO::loadIntValue(kTaskLockKey);
}

void PlayerManager::loadPlayerInfo() {
    m_buyGemCount = KeyValueDAO::loadIntValue(key::kBuyGemCount);
    m_userName = KeyValueDAO::loadValue(key::kUserName);
    m_maxDiscovery = KeyValueDAO::loadIntValue(key::kMaxDiscovery);
    m_maxRank = KeyValueDAO::loadIntValue(key::kMaxRank);
    m_minCostDay = KeyValueDAO::loadIntValue(key::kMinCostDay);
    m_maxTowerFloor = KeyValueDAO::loadIntValue(key::kMaxTowerFloor);
    m_leftAd = KeyValueDAO::loadIntValue(key::kLeftAdToday);
    m_watchedAd.value = KeyValueDAO::loadIntValue(key::kWatchedAdToday);
    m_hasComment = KeyValueDAO::loadIntValue(key::kHasComment) != 0;

    m_createRoleTime = KeyValueDAO::loadValue(kCreateRoleTimeKey);
    // The creation time is written once, by the first load that finds none; later loads read the
    // same text back.
    if (m_createRoleTime.empty()) {
        m_createRoleTime = fmt::format("{:%Y-%m-%d-%H:%M:%S}", engine::clock::localTime());
        KeyValueDAO::saveValue(kCreateRoleTimeKey, m_createRoleTime);
    }
}

void PlayerManager::loadDisk() {
    // The abandoned run is dropped before anything is loaded. saveQuitStatus() may still refuse,
    // when the run is a saved tutorial.
    if (m_isForceBackCastle) saveQuitStatus(enumQuitStatus::None);
    loadResource();
    m_day.value = KeyValueDAO::loadIntValue(key::kDay);
    loadHeros();
    // Only now: loadHeros() needs the flag to call the party home.
    m_isForceBackCastle = false;

    restoreCompleteLevel();
    loadTimeScale();
    loadClickedBuilding();
    loadUsedHotel();

    loadFreeItems();
    loadGamleItems();
    loadTreasureItems();
    loadGambleInfo();
    loadRefreshBlackShopTime(enumShopType::BlackMarket);
    loadRefreshBlackShopTime(enumShopType::Gamble);

    loadVideoPlayTime();
    loadWatchedAdReward();
    m_isRewardWatchedAd = KeyValueDAO::loadIntValue(key::kRewardWatchedAdToday) != 0;

    loadRefreshHeroTime();
    loadReviveHeroTime();
    m_heroRefreshDay = KeyValueDAO::loadIntValue(key::kHeroRefreshDay);
    m_shopRefreshDay = KeyValueDAO::loadIntValue(key::kShopRefreshDay);
    m_videoRefreshDay = KeyValueDAO::loadIntValue(key::kVideoRefreshDay);
}

// Each step writes to the store, and the order counts: the old heroes go before the first new one
// is made, and the calendar is reset before the town is stocked.
void PlayerManager::setLoginData() {
    startWithFirstHero();
    restoreDefaultSettings();
    // Gems may have been paid for, so a new game leaves them alone.
    storeAmount(enumResourceType::Gold, kStartingGold);
    storeAmount(enumResourceType::Water, kStartingWater);
    restartCalendar();
    openTheTown();
}

void PlayerManager::startWithFirstHero() {
    forgetHeroes();
    savePlayingLevel(0);
    // savePlayingLevel() has just set the status to Playing, so this has to come after it. It
    // changes the value in memory only.
    m_missionStatus = enumMissionState::None;
    loadFirstHero();
}

void PlayerManager::restoreDefaultSettings() {
    saveEffectOn(true);
    saveIsLisghtShow(false);
    m_timeScale = 1;
    saveTimeScale();
    m_diffcultMode = enumDifficultMode::Normal;
    saveDifficultMode();
}

void PlayerManager::restartCalendar() {
    setIsVideoCooldown(true);
    setRefreshHeroTime(0);
    resetCompleteLv();
    saveQuitStatus(enumQuitStatus::None);
    resetClickedBuildings();
    m_day.value = 0;
    KeyValueDAO::saveIntValue(key::kDay, 0);
    KeyValueDAO::saveIntValue(key::kServerDay, 0);
}

void PlayerManager::openTheTown() {
    GenerateFirstHeroInBar();
    refreshShopItem();
    loadPlayerInfo();
    // Only a player without gems gets fresh advert counters and a new reward; anyone else keeps
    // those that loadPlayerInfo() has just read.
    if (m_gems.value < 1) {
        setLeftAd(kAdvertsPerDay);
        setWatchedAd(0);
        setWatchedAdReward();
    }
}

void PlayerManager::setCompleteTutorMode() {
    GameControlManager::sharedInstance()->setLoginData();
    setLoginData();
    // Level 0 is marked after setLoginData(), because that call resets the completed levels on its
    // way.
    setCompleteLevel(0);
    setUnLockLevel(0);
    TutorialManager::getInstance()->saveIsCompleteAll(true);
    // Reads back what the steps above have stored, so it must follow them. The task check at the
    // end relies on the discovery level being up to date.
    loadDisk();
    ItemGOManager::getInstance()->dispatchContentChangeEvent(ContainerBag);
    // The castle then runs its day check, as after any run.
    saveGoInstance(true);
    TaskManager::getInstance()->loadTaskData();
    TaskManager::getInstance()->checkNewTask(getDiscoveryLv());
}

bool PlayerManager::isFirstLogin() const {
    // The key holds the opposite of the question, so that a save without it counts as a first
    // login. setNotFirstLogin(false) brings that state back.
    return KeyValueDAO::loadIntValue(kNotFirstLoginKey) == 0;
}

void PlayerManager::setNotFirstLogin(bool done) {
    KeyValueDAO::saveIntValue(kNotFirstLoginKey, done);
}

void PlayerManager::saveQuitStatus(enumQuitStatus status) {
    // The change can be refused, so a caller cannot take it for granted that the new status holds.
    // A repeated status is skipped entirely, which means that the map mode is not written again
    // either.
    const MapManager* map = MapManager::getInstance();
    // A saved tutorial is resumed whatever happens.
    if (status == m_quitStatus || (isRunSaved(m_quitStatus) && map->isTutorial())) return;

    m_quitStatus = status;
    saveEnum(kQuitStatusKey, status);
    // The map mode matters only to a run that can be resumed, and loadQuitStatus() reads it back
    // under the same condition.
    if (isRunSaved(status)) saveEnum(key::kMapMode, map->getMapMode());
}

void PlayerManager::loadQuitStatus() {
    // Loaded first, because saveQuitStatus() below compares against it and would skip the write if
    // it still held None.
    m_quitStatus = loadEnum(kQuitStatusKey, enumQuitStatus::Settling);
    // A run whose last restore broke off would break the game at every start, so it is given up.
    if (KeyValueDAO::loadIntValue(key::kRestoreBegin) == 1 && m_quitStatus != enumQuitStatus::None) {
        saveQuitStatus(enumQuitStatus::None);
        // Cleared together with the run, so that the next start does not give up a run for the
        // same old mark.
        KeyValueDAO::saveIntValue(key::kRestoreBegin, 0);
    }
    // A run being settled still needs its level and mission status, but no map mode, as there is
    // no map to return to.
    if (isRunSaved(m_quitStatus) || m_quitStatus == enumQuitStatus::Settling) loadPlayingLevel();
    m_diffcultMode = loadEnum(kDifficultyKey, enumDifficultMode::Hell);
    if (isRunSaved(m_quitStatus)) MapManager::getInstance()->setMapMode(loadEnum(key::kMapMode, enumMapMode::Battle));
}

void PlayerManager::setMissionStatus(enumMissionState state) {
    m_missionStatus = state;
    saveEnum(kMissionStatusKey, state);
}

void PlayerManager::savePlayingLevel(int level) {
    m_playingLevel = level;
    KeyValueDAO::saveIntValue(kPlayingLevelKey, level);
    // Saving a level also marks its mission as Playing, so a caller that wants another status must
    // set it afterwards.
    setMissionStatus(enumMissionState::Playing);
}

void PlayerManager::loadPlayingLevel() {
    m_playingLevel = KeyValueDAO::loadIntValue(kPlayingLevelKey);
    m_missionStatus = loadEnum(kMissionStatusKey, enumMissionState::Lost);
}

void PlayerManager::saveDifficultMode() {
    saveEnum(kDifficultyKey, m_diffcultMode);
}

void PlayerManager::saveGoInstance(bool inDungeon) {
    KeyValueDAO::saveIntValue(kInDungeonKey, inDungeon);
    // Every call overwrites both amounts, whichever way the flag goes. getOldGold() and
    // getOldWater() therefore give the amounts of the latest call.
    KeyValueDAO::saveIntValue(kOldGoldKey, m_gold.value);
    KeyValueDAO::saveIntValue(kOldWaterKey, m_water.value);
}

bool PlayerManager::loadGoInstance() const {
    return KeyValueDAO::loadIntValue(kInDungeonKey) == 1;
}

int PlayerManager::getOldGold() const {
    return KeyValueDAO::loadIntValue(kOldGoldKey);
}

int PlayerManager::getOldWater() const {
    return KeyValueDAO::loadIntValue(kOldWaterKey);
}

// A new save has no speed yet, and a speed of 0 would stop the game.
void PlayerManager::loadTimeScale() {
    m_timeScale = std::max(KeyValueDAO::loadIntValue(kTimeScaleKey), 1);
}

void PlayerManager::saveTimeScale() {
    KeyValueDAO::saveIntValue(kTimeScaleKey, m_timeScale);
}

void PlayerManager::loadEffectOn() {
    m_isEffectOn = KeyValueDAO::loadIntValue(kEffectsKey) != 0;
}

void PlayerManager::saveEffectOn(bool on) {
    m_isEffectOn = on;
    KeyValueDAO::saveIntValue(kEffectsKey, on);
}

void PlayerManager::loadIsLisghtShow() {
    m_isLightShow = KeyValueDAO::loadIntValue(kLightShowKey) != 0;
}

void PlayerManager::saveIsLisghtShow(bool on) {
    m_isLightShow = on;
    KeyValueDAO::saveIntValue(kLightShowKey, on);
}

void PlayerManager::loadUsedHotel() {
    m_isUsedHotel = KeyValueDAO::loadIntValue(kUsedHotelKey) != 0;
}

void PlayerManager::saveUsedHotel() {
    // The exchange raises the flag and returns its old value, so the store is written only when
    // the flag was still down.
    if (!std::exchange(m_isUsedHotel, true)) KeyValueDAO::saveIntValue(kUsedHotelKey, 1);
}

void PlayerManager::saveTaskLockFlag() {
    KeyValueDAO::saveIntValue(kTaskLockKey, m_taskLockFlag);
}

std::string PlayerManager::GetDeviceID() const {
    return KeyValueDAO::loadValue(key::kServerUid);
}

std::string PlayerManager::GetUID() const {
    // The first id that is not empty wins. The answer can change when an earlier source gains an
    // id, so two calls need not agree.
    std::string id = QuickSDKMgr::getInstance()->getThirdUID();
    if (id.empty()) id = GetDeviceID();
    return id.empty() ? engine::hostServices().deviceId : id;
}

std::string PlayerManager::getTempUserNameByUnitId(const std::string& userId) {
    constexpr std::size_t kShownCharacters = 5;
    // Takes the last five characters, or all of a shorter id: "10023456" gives "player23456",
    // "abc" gives "playerabc" and an empty id just "player". The min() keeps the start position
    // from dropping below zero.
    return "player" + userId.substr(userId.size() - std::min(userId.size(), kShownCharacters));
}

void PlayerManager::setMaxRank(int rank) {
    // The rank is taken as given and not compared with the one before, so a caller that wants to
    // keep the best must compare first.
    m_maxRank = rank;
    KeyValueDAO::saveIntValue(key::kMaxRank, rank);
}
