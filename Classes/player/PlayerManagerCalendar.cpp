/*
 * Advances the game's day and renews whatever has fallen due since. addDay stores the day being
 * left before it moves on, and checkWeek later compares that stored day with the current one to
 * see whether a month has begun, so it belongs after addDay. Tavern, shops and video offer run on
 * their own refresh days instead. The setters below write field and storage together, and the
 * matching loads read the value back.
 */
#include "dungeon/map/MapManager.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TaskManager.h"
#include "ui/CastleUIManager.h"

namespace {

// These strings name saved values, so changing one would lose what existing saves hold under it.
// The video key holds a flag and the two hero keys hold counts, not times.
constexpr char kOldDayKey[] = "old_day";
constexpr char kVideoOfferKey[] = "video_play_time";
constexpr char kTavernRefreshesKey[] = "refresh_hero_time";
constexpr char kRevivesKey[] = "revive_hero_time";

constexpr int kTavernCycle = 3;
constexpr int kShopCycle = 7;
constexpr int kVideoCycle = 3;
constexpr int kTopBountyFromLevel = 57;

WantedLevel lesserBounty(double roll) {
    if (roll < 0.33) return 0;
    return roll < 0.67 ? 1 : 2;
}

// The month's second bounty stands at least two tiers above its first.
WantedLevel greaterBounty(WantedLevel lesser, double roll, int discovery) {
    // One roll serves the whole chain. After a lesser 1, a roll of 0.4 gives 3 and 0.6 gives 4,
    // while 0.98 gives 5 from discovery level 57 and 4 below it.
    if (lesser == 0 && roll < 0.33) return 2;
    if (lesser == 0 && roll < 0.67) return 3;
    if (lesser == 1 && roll < 0.5) return 3;
    const double commonShare = lesser == 2 && discovery > 100 ? 0.95 : 0.97;
    return roll < commonShare || discovery < kTopBountyFromLevel ? 4 : 5;
}

}  // namespace

int PlayerManager::getOldDay() const {
    return KeyValueDAO::loadIntValue(kOldDayKey);
}

void PlayerManager::addDay(int days) {
    KeyValueDAO::saveIntValue(kOldDayKey, getDay());
    m_day.value += days;
    KeyValueDAO::saveIntValue(key::kDay, getDay());
}

int PlayerManager::getNextMonthFirstDay(int day) {
    // Integer division drops the days already spent, so a month's first day leads to the following
    // month, not to itself.
    return (day / kDaysPerMonth + 1) * kDaysPerMonth;
}

void PlayerManager::checkWeek() {
    settleHeroStatus();

    // Counted from the last refresh: after one on day 10, the next is due from day 13, and a
    // longer gap still brings a single batch.
    if (getDay() - m_heroRefreshDay >= kTavernCycle) {
        GenerateBatchHeroInBar();
        CastleUIManager::sharedInstance()->addNewIcon(building::kTavern);
        setRefreshHeroTime(0);
    }
    if (getDay() - m_shopRefreshDay >= kShopCycle) renewShops();
    if (getDay() - m_videoRefreshDay >= kVideoCycle) {
        setIsVideoCooldown(true);
        m_videoRefreshDay = getDay();
        KeyValueDAO::saveIntValue(key::kVideoRefreshDay, m_videoRefreshDay);
    }
    // The answer stays the same until addDay moves the stored day, so a second call on that day
    // would start the month again.
    if (getDay() >= getNextMonthFirstDay(getOldDay())) startNewMonth();
}

void PlayerManager::renewShops() {
    refreshShopItem();
    CastleUIManager::sharedInstance()->addNewIcon(building::kShop);
    refreshGambleItem(getDiscoveryLv());
    setRefreshBlackShopTime(0, enumShopType::Gamble);
    CastleUIManager::sharedInstance()->addNewIcon(building::kGamble);
    tryRefreshTreasureEqiup();
}

void PlayerManager::startNewMonth() {
    MapManager::setPlayingOnUnlimited(0);
    setReachUnlimitedFloorDB(0, false);
    setReachUnlimitedFloorDB(0, true);
    setIsCompleteUnlmited(false);
    generateWantedTask();
}

void PlayerManager::generateWantedTask() {
    // Below the unlock level the existing tasks are left untouched too.
    if (getDiscoveryLv() < kWantedUnlockLevel) return;

    TaskManager* tasks = TaskManager::getInstance();
    tasks->clearWantedTasks(CLEAR_EXPIRED_RETIRED);
    tasks->exchangeWantedTaskId();

    const WantedLevel lesser = lesserBounty(engine::random::unitDouble());
    const WantedLevel greater = greaterBounty(lesser, engine::random::unitDouble(), getDiscoveryLv());
    for (const WantedLevel tier : {lesser, greater}) {
        tasks->generateWantedTasks(tier, getNextMonthFirstDay(getDay()));
    }
}

// checkWeek passes true once the waiting days are over, so true means the offer is open.
void PlayerManager::setIsVideoCooldown(bool offered) {
    m_isVideoCooldown = offered;
    KeyValueDAO::saveIntValue(kVideoOfferKey, offered);
}

void PlayerManager::loadVideoPlayTime() {
    m_isVideoCooldown = KeyValueDAO::loadIntValue(kVideoOfferKey) != 0;
}

void PlayerManager::setRefreshHeroTime(int count) {
    m_refreshHeroTime = count;
    KeyValueDAO::saveIntValue(kTavernRefreshesKey, count);
}

void PlayerManager::loadRefreshHeroTime() {
    m_refreshHeroTime = KeyValueDAO::loadIntValue(kTavernRefreshesKey);
}

void PlayerManager::setReviveHeroTime(int count) {
    m_reviveHeroTime = count;
    KeyValueDAO::saveIntValue(kRevivesKey, count);
}

void PlayerManager::loadReviveHeroTime() {
    m_reviveHeroTime = KeyValueDAO::loadIntValue(kRevivesKey);
}
