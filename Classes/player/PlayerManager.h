#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "model/HeroData.h"
#include "model/ItemObject.h"
#include "model/SafeValue.h"
#include "player/PlayerTypes.h"

enum class enumDifficultMode : int;

using HeroList = engine::RefVector<HeroData>;
using ItemList = engine::RefVector<ItemObject>;

// "3:15:" for the list 3, 15.
std::string getStringFromIntVector(const std::vector<int>& values);

// The player's profile: everything that outlives a screen. A field that has a key is stored as it changes.
class PlayerManager {
public:
    // Double speed and auto fight open at these discovery levels, or at once with a purchase of these gems.
    static constexpr int kDoubleSpeedFromLevel = 12;
    static constexpr int kAutoFightFromLevel = 36;
    static constexpr int kGemsForDoubleSpeed = 60;
    static constexpr int kGemsForAutoFight = 300;

    static PlayerManager* sharedInstance();
    static void destroyInstance();
    PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;
    ~PlayerManager();

    // --- Loading and new games (PlayerManager.cpp) ---

    // What the title screen needs; loadDisk() brings the rest when the player presses Start.
    void loadSetting();
    void loadPlayerInfo();
    void loadDisk();
    void setLoginData();
    // Ends the tutorial and starts the real game.
    void setCompleteTutorMode();
    bool isFirstLogin() const;
    void setNotFirstLogin(bool done);

    // --- Run markers ---

    enumQuitStatus getQuitStatus() const { return m_quitStatus; }
    void saveQuitStatus(enumQuitStatus status);
    void loadQuitStatus();
    enumMissionState getMissionStatus() const { return m_missionStatus; }
    void setMissionStatus(enumMissionState state);
    int getPlayinglevel() const { return m_playingLevel; }
    void savePlayingLevel(int level);
    void loadPlayingLevel();
    enumDifficultMode getDiffcultMode() const { return m_diffcultMode; }
    void setDiffcultMode(enumDifficultMode mode) { m_diffcultMode = mode; }
    void saveDifficultMode();
    // Also notes the gold and water of this moment, for the daily report.
    void saveGoInstance(bool inDungeon);
    bool loadGoInstance() const;
    int getOldGold() const;
    int getOldWater() const;

    // --- Settings ---

    int getTimeScale() const { return m_timeScale; }
    void setTimeScale(int scale) { m_timeScale = scale; }
    void loadTimeScale();
    void saveTimeScale();
    bool getIsEffectOn() const { return m_isEffectOn; }
    void setIsEffectOn(bool on) { m_isEffectOn = on; }
    void loadEffectOn();
    void saveEffectOn(bool on);
    bool getIsLightShow() const { return m_isLightShow; }
    void setIsLightShow(bool on) { m_isLightShow = on; }
    void loadIsLisghtShow();
    void saveIsLisghtShow(bool on);
    bool getIsUsedHotel() const { return m_isUsedHotel; }
    void setIsUsedHotel(bool used) { m_isUsedHotel = used; }
    void loadUsedHotel();
    void saveUsedHotel();
    int getTaskLockFlag() const { return m_taskLockFlag; }
    void setTaskLockFlag(int flag) { m_taskLockFlag = flag; }
    void saveTaskLockFlag();
    // The developer display is never stored: every load turns it off. Only a host can force it on.
    static void forceDeveloperDisplay(bool forced) { s_isGmForced = forced; }
    bool getIsGmShow() const { return m_isGmShow || s_isGmForced; }
    void setIsGmShow(bool on) { m_isGmShow = on; }
    void loadIsGmShow() { m_isGmShow = false; }
    static bool isShowCloudSaveUI() { return true; }

    // --- Who the player is ---

    // The server's user id, or nothing.
    std::string GetDeviceID() const;
    // The external account's id, else the server's, else the device's.
    std::string GetUID() const;
    static std::string getTempUserNameByUnitId(const std::string& userId);
    const std::string& getUserName() const { return m_userName; }
    // In memory only: whoever names the player stores the name.
    void setUserName(std::string name) { m_userName = std::move(name); }
    const std::string& getCreateRoleTime() const { return m_createRoleTime; }
    int getMaxDiscovery() const { return m_maxDiscovery; }
    int getMinCostDay() const { return m_minCostDay; }
    int getMaxTowerFloor() const { return m_maxTowerFloor; }
    int getMaxRank() const { return m_maxRank; }
    // Stores it too.
    void setMaxRank(int rank);

    // --- Currencies (PlayerManagerCurrency.cpp) ---

    int getGold() const { return m_gold.value; }
    // A negative amount spends. False, with a toast when the purse is short, if nothing changed.
    bool gainGold(int amount, bool notify = true);
    // Gems or water; gold is read with getGold().
    int getResource(enumResourceType type) const;
    // No lower limit: a caller that spends checks the amount first. `set` applies to gems only.
    void addResource(enumResourceType type, int amount, bool set = false);
    void loadResource();
    void clearResource();
    static int getMapReviveGem(int basePrice, int reviveNumber);
    int getTreasureDimoand() const;

    // --- Days and refresh cycles (PlayerManagerCalendar.cpp) ---

    int getDay() const { return m_day.value; }
    int getOldDay() const;
    void addDay(int days);
    static int getNextMonthFirstDay(int day);
    // The day check, run once after every return from a dungeon.
    void checkWeek();
    void generateWantedTask();
    int getHeroRefreshDay() const { return m_heroRefreshDay; }
    void setHeroRefreshDay(int day) { m_heroRefreshDay = day; }
    int getShopRefreshDay() const { return m_shopRefreshDay; }
    void setShopRefreshDay(int day) { m_shopRefreshDay = day; }
    int getVideoRefreshDay() const { return m_videoRefreshDay; }
    void setVideoRefreshDay(int day) { m_videoRefreshDay = day; }
    // True while the castle's video offer may be watched.
    bool getIsVideoCooldown() const { return m_isVideoCooldown; }
    void setIsVideoCooldown(bool offered);
    void loadVideoPlayTime();
    int getRefreshHeroTime() const { return m_refreshHeroTime; }
    void setRefreshHeroTime(int count);
    void loadRefreshHeroTime();
    int getReviveHeroTime() const { return m_reviveHeroTime; }
    void setReviveHeroTime(int count);
    void loadReviveHeroTime();

    // --- Unlocks and level progress (PlayerManagerProgress.cpp) ---

    int getDiscoveryLv() const { return m_discoveryLv.value; }
    bool isUnLockLevel(int level) const;
    void setUnLockLevel(int level);
    bool isCompleteLevel(int level) const;
    void setCompleteLevel(int level);
    int getMaxCompletedLv() const;
    void restoreCompleteLevel();
    void resetCompleteLv();
    void setAllLvComplete(int lastLevel);
    void checkMaxDiscovery();
    void checkMaxTowerFloor(int floor);
    int getReachUnlimitedFloorDB(bool previous) const;
    void setReachUnlimitedFloorDB(int floor, bool previous);
    bool getIsCompleteUnlimited() const;
    void setIsCompleteUnlmited(bool complete);
    int getDropFoodQuality() const;

    static int getBuildingUnlockLevel(const std::string& building);
    bool isBuildingUnlock(const std::string& building) const;
    bool isClickedBuilding(const std::string& building) const;
    void setClickedBuilding(const std::string& building);
    void loadClickedBuilding();

    // Pages of the bag and of the warehouse, counted from 1.
    bool isUnlock(int page) const;
    void setIsUnlcok(int page, bool unlocked);
    bool isUnlockWareHouse(int page) const;
    void setIsUnlcokWareHouse(int page, bool unlocked);
    bool isUnlockAutoFight() const;
    void setUnlockAutoFight();
    bool isUnlock2XSpeed() const;
    void setUnlock2XSpeed();
    void checkCheckUnlockFunction();
    void checkShowTutoMapControl();
    void checkShowTutoBattleControl();

    // --- Paid goods, packs and rewards (PlayerManagerGoods.cpp) ---

    // Delivers a confirmed purchase. False when nothing could be handed over.
    bool receiveGoods(const std::string& productId);
    // Hands over paid equipment that found no room when it was bought.
    void deliverOwedEquipment();
    int getBuyGemCount() const { return m_buyGemCount; }
    void addBuyDiamond(int gems);
    bool getHasBuyPack(const std::string& pack) const;
    void setHasBuyPack(const std::string& pack);
    bool getIsShowPackage(const std::string& offer) const;
    void setIsShowPackage(const std::string& offer, bool show);
    void checkShowNewbiePackage();
    void checkShowProphet();

    int getLeftAd() const { return m_leftAd; }
    void setLeftAd(int count);
    int getWatchedAd() const { return m_watchedAd.value; }
    void setWatchedAd(int count);
    bool getIsRewardWatchedAd() const { return m_isRewardWatchedAd; }
    void setIsRewardWatchedAd(bool taken);
    static int getRandomAdRewardItemId();
    int getWatchedAdReward();
    // Draws a new reward item.
    void setWatchedAdReward();
    void loadWatchedAdReward();
    bool getHasComment() const { return m_hasComment; }
    void setHasComment(bool rated);
    bool IsGotSequelReward() const;
    void gainSequelReward();
    bool IsShowBanner() const;

    // --- Heroes (PlayerManagerHeroes.cpp) ---

    // Screens that move a hero between these lists call saveHero() afterwards.
    HeroList& getRoster() { return m_roster; }
    HeroList& getDeadHeroes() { return m_deadHeroes; }
    HeroList& getTavernHeroes() { return m_tavernHeroes; }
    // The party of the run in progress, by stand slot.
    HeroList& getSelectedHeroList() { return m_selectedHeroList; }
    // The heroes picked so far on the dungeon selection screen.
    HeroList& getPreparedHeroes() { return m_preparedHeroes; }

    // Writes nothing in the tutorial or a standalone battle. An empty `optional` is filled from the start day.
    void saveHero(HeroData* hero, const std::string& optional = {});
    void loadHeros();
    int generateGlobalId() const;
    // Career 0 and quality 0 are drawn at random. A hero that is not owned waits in the tavern.
    HeroData* createHero(int career, bool owned, const std::string& skillText, int level, int quality);
    static int getRandomHeroCareer(bool usePool2, bool usePool3);
    HeroData* gainHero(int unitId, int level, int quality);
    bool buyHero(HeroData* hero);
    void fireHero(HeroData* hero);
    // Deletes the row; the caller takes the hero out of its list.
    void deleteHero(int globalId);
    void killHero();
    void gainAllHeroExp(int exp);
    void levelUpHeroSkill(HeroData* hero, SkillData* skill);
    void wearSuite(HeroData* hero, SuitesIndex suite, int level);
    void putEquipmentInContainer(HeroData* hero, EquipmentObject* equipment);

    // Looks in the roster only.
    HeroData* getHeroDataByGlobalID(int globalId) const;
    // Unit id 0 counts every career.
    int getHeroCount(int quality, int unitId) const;
    void getBest4Hero(HeroList& best, int count) const;
    void sortHeroByLevel();
    void sortHeroByCareer();

    // --- The party (PlayerManagerParty.cpp) ---

    // Toggles the hero; a fifth takes the fourth's place.
    void pushPreparedHero(HeroData* hero);
    void clearPrepared();
    void saveTeam(int preset, const HeroList& heroes);
    void checkTeam(int preset);
    void loadTeam(int preset, std::vector<int>& globalIds) const;
    // The team that last set out, in its order, so that the next choice can start from it.
    void saveLastTeam(const HeroList& heroes);
    std::vector<int> loadLastTeam() const;
    HeroData* getRandomSelectedHero() const;
    float getBattleTeamRate(EnumBaseProperty property) const;
    // Copies one fighter, or with null every fighter of the party, back into its hero.
    void saveBattleActor2Disk(RoundActor* fighter);
    void clearHeroDungeonInfo();

    // --- The tavern (PlayerManagerTavern.cpp) ---

    void loadFirstHero();
    void GenerateFirstHeroInBar();
    void GenerateBatchHeroInBar();

    // --- Heroes at work (PlayerManagerWork.cpp) ---

    void settleHeroStatus();
    int caculateLeftWatingDay(const HeroData* hero) const;
    // The days of rest, at `ratePerDay` of the maximum a day, after which the daily settlement finds the hero whole.
    static int daysToRestWhole(float hp, float maxHp, float ratePerDay);
    static bool isWaitingDayStatus(AppointStatus status);
    // The daily report lists these and empties the list.
    std::vector<HeroCureStatus>& getHeroCureStatus() { return m_heroCureStatus; }

    // --- Shop stocks (PlayerManagerShop.cpp) ---

    ItemList& getShopItems(enumShopType shop) { return m_stocks.at(static_cast<std::size_t>(shop)); }
    static void pushItem2ShopItemlist(ItemObject* item, ItemList& stock, bool allowDuplicates);
    // A black market's non-empty `gemPrices` is stored with it.
    void saveShopItemInfo2DB(enumShopType shop, const std::string& gemPrices = {});
    void loadFreeItems();
    void loadBlackItems();
    void loadGamleItems();
    void loadTreasureItems();
    // Takes one unit out of the town shop, or in a dungeon the black market. True while more is on sale.
    bool buyOutShopItem(ItemObject* item);
    // The caller has charged the gold and made sure of room in the bag.
    void buyGambleEquipment(ItemGameObject* icon);
    int getGamblePrice(enumResourceType& currency);
    int getBlackMarketDiamond(int unitId) const;
    void saveGambleInfo();
    void loadGambleInfo();
    // Paid refreshes of the black market or, for any other kind, of the gamble counter.
    int getRefreshBlackShopTime(enumShopType shop) const;
    void setRefreshBlackShopTime(int count, enumShopType shop);
    void loadRefreshBlackShopTime(enumShopType shop);

    // --- Restocking (PlayerManagerRestock.cpp) ---

    void refreshShopItem();
    void refreshBlackItem(int level);
    void refreshGambleItem(int level);
    void tryRefreshTreasureEqiup();
    void generateTreasureEquip();

    // --- Notes that screens leave for each other; never stored ---

    bool getIsChangedLanguage() const { return m_isChangedLanguage; }
    void setIsChangedLanguage(bool changed) { m_isChangedLanguage = changed; }
    bool getGMShowSequel() const { return m_gmShowSequel; }
    void setGMShowSequel(bool show) { m_gmShowSequel = show; }
    bool getIsReset() const { return m_isReset; }
    void setIsReset(bool reset) { m_isReset = reset; }
    bool getIsForceBackCastle() const { return m_isForceBackCastle; }
    void setIsForceBackCastle(bool force) { m_isForceBackCastle = force; }
    bool getIsCanAskCommen() const { return m_isCanAskCommen; }
    void setIsCanAskCommen(bool can) { m_isCanAskCommen = can; }
    bool getIsInForgingHouse() const { return m_isInForgingHouse; }
    void setIsInForgingHouse(bool inside) { m_isInForgingHouse = inside; }
    int getExpBlessCount() const { return m_expBlessCount; }
    void setExpBlessCount(int count) { m_expBlessCount = count; }
    bool getForceRestart() const { return m_forceRestart; }
    void setForceRestart(bool force) { m_forceRestart = force; }
    bool getprepareCommentReward() const { return m_prepareCommentReward; }
    void setprepareCommentReward(bool pending) { m_prepareCommentReward = pending; }
    bool getPrepare_Sequel_Reward() const { return m_prepareSequelReward; }
    void setPrepare_Sequel_Reward(bool pending) { m_prepareSequelReward = pending; }

    // --- What the server last said; never stored ---

    bool getIsRequestDate() const { return m_isRequestDate; }
    void setIsRequestDate(bool arrived) { m_isRequestDate = arrived; }
    const std::string& getQQGroupStr() const { return m_qqGroupStr; }
    void setQQGroupStr(std::string group) { m_qqGroupStr = std::move(group); }
    bool getIsOpenRedeem() const { return m_isOpenRedeem; }
    void setIsOpenRedeem(bool open) { m_isOpenRedeem = open; }
    bool getForceLogin() const { return m_forceLogin; }
    void setForceLogin(bool force) { m_forceLogin = force; }
    float getdiscountRate() const { return m_discountRate; }
    void setdiscountRate(float rate) { m_discountRate = rate; }
    const std::string& getdiscountTimeStr() const { return m_discountTimeStr; }
    void setdiscountTimeStr(std::string period) { m_discountTimeStr = std::move(period); }
    float getNewVersion() const { return m_newVersion; }
    void setNewVersion(float version) { m_newVersion = version; }

private:
    struct GambleRecord {
        int purchases = 0;
        int goldSpent = 0;
        std::vector<int> unitIds;
    };
    static constexpr int kTeamPresets = 3;
    static constexpr int kTavernCapacity = 6;

    SafeValueInt& purse(enumResourceType type);
    void storeAmount(enumResourceType type, int amount);
    void renewShops();
    void startNewMonth();
    void resetClickedBuildings();
    void storeClickedBuildings() const;
    void deliverGifts(const std::string& productId, bool isGemOrder);
    bool deliverTreasure();
    void forgetHeroes();
    // The steps of a new game, in their order.
    void startWithFirstHero();
    void restoreDefaultSettings();
    void restartCalendar();
    void openTheTown();
    void placeLoadedHero(HeroData* hero, const std::string& optional);
    void loadTeamPresets();
    void buryLongDead();
    void callOffHunt(AppointStatus zone);
    void settleHospital(HeroData& hero);
    void settleInn(HeroData& hero);
    void settleJourney(HeroData& hero);
    void maybeSendTraveller();
    static std::string describeTreasure(ItemObject& item);
    static ItemObject* restoreTreasure(const std::string& text);
    ItemList& emptyStock(enumShopType shop);
    bool loadStock(enumShopType shop);
    SafeValueInt& paidRefreshes(enumShopType shop);
    std::string priceGodlikeInGems();

    enumQuitStatus m_quitStatus = enumQuitStatus::None;
    enumMissionState m_missionStatus = enumMissionState::None;
    int m_playingLevel = 0;
    enumDifficultMode m_diffcultMode{};

    int m_timeScale = 1;
    bool m_isEffectOn = false;
    bool m_isLightShow = false;
    bool m_isUsedHotel = false;
    inline static bool s_isGmForced = false;
    bool m_isGmShow = false;
    int m_taskLockFlag = 0;

    std::string m_userName;
    std::string m_createRoleTime;
    int m_buyGemCount = 0;
    int m_maxDiscovery = 0;
    int m_minCostDay = 0;
    int m_maxRank = 0;
    int m_maxTowerFloor = 0;

    SafeValueInt m_gems;
    SafeValueInt m_water;
    SafeValueInt m_gold;

    SafeValueInt m_day;
    int m_heroRefreshDay = 0;
    int m_shopRefreshDay = 0;
    int m_videoRefreshDay = 0;
    bool m_isVideoCooldown = false;
    int m_refreshHeroTime = 0;
    int m_reviveHeroTime = 0;

    SafeValueInt m_discoveryLv;
    std::set<int> m_unlockedLevels;
    std::set<int> m_completedLevels;
    std::set<int> m_completedTowerLevels;
    std::set<std::string> m_clickedBuildings;

    int m_leftAd = 0;
    SafeValueInt m_watchedAd;
    bool m_isRewardWatchedAd = false;
    int m_watchedAdReward = 0;
    bool m_hasComment = false;

    HeroList m_roster;
    HeroList m_deadHeroes;
    HeroList m_tavernHeroes;
    HeroList m_selectedHeroList;
    HeroList m_preparedHeroes;
    std::array<std::vector<int>, kTeamPresets> m_teams;
    std::vector<HeroCureStatus> m_heroCureStatus;

    std::array<ItemList, 4> m_stocks;
    std::map<int, int> m_blackMarketGems;
    SafeValueInt m_blackMarketRefreshes;
    SafeValueInt m_gambleRefreshes;
    GambleRecord m_gambleRecord;

    bool m_isChangedLanguage = false;
    bool m_gmShowSequel = false;
    bool m_isReset = false;
    bool m_isForceBackCastle = false;
    bool m_isCanAskCommen = false;
    bool m_isInForgingHouse = false;
    int m_expBlessCount = 0;
    bool m_forceRestart = false;
    bool m_prepareCommentReward = false;
    bool m_prepareSequelReward = false;

    bool m_isRequestDate = false;
    std::string m_qqGroupStr;
    bool m_isOpenRedeem = false;
    bool m_forceLogin = false;
    float m_discountRate = 0;
    std::string m_discountTimeStr;
    float m_newVersion = 0;
};
