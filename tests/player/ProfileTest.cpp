/*
 * Checks what the player manager brings back after a restart and which limits it puts on gold,
 * gems, level progress and revive prices. The central test dumps the profile into a map from
 * getter expression to printed value, changes the profile, restarts and compares the dumps, so a
 * failure names the getter whose value was lost. Other tests write raw keys or call setters and
 * then read the result through the getters or the key-value store. One test plays the whole game
 * twice on one save folder, and the dump passes between the two runs as a file.
 */
#include <fmt/ranges.h>

#include "dungeon/map/MapManager.h"
#include "storage/KeyValueDAO.h"
#include "tests/model/ModelFixture.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"

namespace {

using enum enumResourceType;
using testing::ElementsAre;

using Profile = ModelFixture;

// Gives one line per hero in list order, so a changed order counts as a difference too. The unary
// plus turns the status into an integer, which fmt can print without a formatter for the enum.
std::string describe(const HeroList& heroes) {
    std::string text;
    for (const HeroData* hero : heroes) {
        text += fmt::format(
            "{}\n",
            std::tuple(hero->getGlobalId(), hero->getUnitId(), hero->getName(), hero->getLevel(), hero->getExp(),
                       hero->getCurrentHp(), hero->isDead(), +hero->getAppointStatus(), hero->getStartWatingDay(),
                       hero->getStandSlot(), hero->getTeamNumber(), hero->getBuffStr(), hero->getSerialStrByEquipment(),
                       hero->getSerialStrBySkill(), hero->getSerialStrByCharactor(), hero->getMapPropertyStr()));
    }
    return text;
}

std::string describe(const ItemList& stock) {
    std::string text;
    for (const ItemObject* item : stock)
        text += fmt::format("{} {} {}, ", item->getUnitID(), item->getLevel(), item->getCount());
    return text;
}

// Everything that a restart must bring back.
std::map<std::string, std::string> snapshot(PlayerManager& p) {
    std::map<std::string, std::string> fields;
// The text of the expression becomes the key, which is what the failure message shows. The value
// is printed at once, so the map stays as it is when the player changes later.
#define NOTE(expression) fields[#expression] = testing::PrintToString(expression)
    NOTE(p.getGold()), NOTE(p.getResource(Gem)), NOTE(p.getResource(Water)), NOTE(p.getBuyGemCount());
    NOTE(p.getQuitStatus()), NOTE(p.getMissionStatus()), NOTE(p.getPlayinglevel()), NOTE(p.getDiffcultMode());
    NOTE(p.getTimeScale()), NOTE(p.getIsEffectOn()), NOTE(p.getIsLightShow()), NOTE(p.getIsUsedHotel());
    NOTE(p.getTaskLockFlag()), NOTE(p.getCreateRoleTime()), NOTE(p.getMaxRank()), NOTE(p.getMaxTowerFloor());
    NOTE(p.getDay()), NOTE(p.getHeroRefreshDay()), NOTE(p.getShopRefreshDay()), NOTE(p.getVideoRefreshDay());
    NOTE(p.getIsVideoCooldown()), NOTE(p.getRefreshHeroTime()), NOTE(p.getReviveHeroTime());
    NOTE(p.getDiscoveryLv()), NOTE(p.getMaxDiscovery()), NOTE(p.getMinCostDay()), NOTE(p.isUnLockLevel(3));
    NOTE(p.isCompleteLevel(1)), NOTE(p.isCompleteLevel(1001)), NOTE(p.isClickedBuilding(building::kGamble));
    NOTE(p.getLeftAd()), NOTE(p.getWatchedAd()), NOTE(p.getIsRewardWatchedAd()), NOTE(p.getHasComment());
    NOTE(p.getRefreshBlackShopTime(enumShopType::BlackMarket)), NOTE(p.getRefreshBlackShopTime(enumShopType::Gamble));
    // Heroes and items go in by their content. Their pointers would say nothing about whether the
    // data came back.
    NOTE(describe(p.getRoster())), NOTE(describe(p.getDeadHeroes())), NOTE(describe(p.getTavernHeroes()));
    NOTE(describe(p.getSelectedHeroList())), NOTE(describe(p.getShopItems(enumShopType::Town)));
    NOTE(describe(p.getShopItems(enumShopType::BlackMarket))), NOTE(describe(p.getShopItems(enumShopType::Gamble)));
    NOTE(describe(p.getShopItems(enumShopType::Treasure)));
#undef NOTE
    return fields;
}

// Has to leave each getter noted in snapshot() with a value other than the one of a blank profile.
// A getter added there needs a change here as well, or the round trip test reports it as not
// changed. killHero() runs before the four heroes join, so they are not among those that it
// buries.
void changeEveryField(PlayerManager& p) {
    p.setLoginData();
    p.killHero();
    p.addDay(9);
    for (const int level : {0, 1, 1001}) p.setCompleteLevel(level);
    p.setUnLockLevel(3);
    p.checkWeek();

    for (int i = 0; i < 4; ++i) p.gainHero(10100 + 100 * i, 5 + i, 2);
    p.saveTeam(2, p.getRoster());
    HeroData* guest = p.getRoster()[0];
    // The quote, the semicolon and the two dashes all have a meaning in SQL, so this name comes
    // back whole only if it is stored as plain data.
    guest->setName("O'Brien; --");
    guest->setAppointStatus(AppointInnBed);
    guest->setStartWatingDay(9);
    // A half has an exact binary form, so the printed health cannot differ through rounding alone.
    guest->setCurrentHp(12.5f);
    p.wearSuite(guest, SuitesIndex::Orange, 7);
    HeroData* delver = p.getRoster()[1];
    delver->setAppointStatus(AppointGoInstance);
    delver->setStandSlot(2);
    delver->setBuffStr("1_2");
    // Nothing here stores the list itself. The hero is saved with its AppointGoInstance status,
    // and the list is compared again after the restart.
    p.getSelectedHeroList().emplace_back(delver);
    p.saveHero(delver);

    p.addResource(Gem, 17);
    p.addBuyDiamond(60);
    p.savePlayingLevel(2);
    p.saveQuitStatus(enumQuitStatus::Exploring);
    // Where a setter has a save call of its own, the setter comes first, so that the save finds
    // the new value.
    p.setDiffcultMode(enumDifficultMode::Hell), p.saveDifficultMode();
    p.setTimeScale(2), p.saveTimeScale();
    p.setTaskLockFlag(1), p.saveTaskLockFlag();
    p.saveIsLisghtShow(true), p.saveUsedHotel(), p.setMaxRank(4), p.checkMaxTowerFloor(6);
    p.setRefreshHeroTime(2), p.setReviveHeroTime(3), p.setClickedBuilding(building::kGamble);
    p.setWatchedAd(5), p.setIsRewardWatchedAd(true), p.setHasComment(true);
    p.setRefreshBlackShopTime(1, enumShopType::BlackMarket), p.setRefreshBlackShopTime(2, enumShopType::Gamble);
    p.refreshBlackItem(9), p.generateTreasureEquip();
}

TEST_F(Profile, ChangedInEveryFieldIsTheSameAfterARestart) {
    const auto blank = snapshot(player());
    changeEveryField(player());
    const auto changed = snapshot(player());
    restart();
    // The black market's stock is loaded by its own call, which must come before the snapshot that
    // reads it.
    player().loadBlackItems();

    for (const auto& [field, value] : snapshot(player())) {
        // Without this check a field that nobody changed would pass the next line even if it were
        // never stored.
        EXPECT_NE(changed.at(field), blank.at(field)) << field << " was not changed";
        EXPECT_EQ(value, changed.at(field)) << field;
    }
}

TEST(Start, LoadsTheWholeProfile) {
    const TempFolder save;
    const auto described = [] { return testing::PrintToString(snapshot(*PlayerManager::sharedInstance())); };
    playGame(save, [&](play::Driver& driver) {
        play::enterCastle(driver, 5);
        save.write("before.txt", described());
    });
    playGame(save, [&](play::Driver& driver) {
        play::enterCastle(driver);
        std::string before;
        // One getline() reads the whole dump: GoogleTest prints the strings in the map as quoted
        // literals with their line breaks escaped, so several heroes still make one line.
        std::getline(std::ifstream(save / "before.txt"), before);
        EXPECT_EQ(described(), before);
        // Two equal dumps of an empty profile would pass the comparison above; the roster size
        // rules that out.
        EXPECT_EQ(PlayerManager::sharedInstance()->getRoster().size(), 4u);
    });
}

TEST_F(Profile, ANewGameKeepsOnlyTheGemsAndSavesItsHeroesEvenFromTheTutorial) {
    player().addResource(Gem, 7);
    player().gainGold(99999);
    MapManager::getInstance()->setMapMode(enumMapMode::Tutorial);
    startInCastle();

    // The start sets the gold to 3600 whatever the purse held before, so the 99999 are gone, while
    // the 7 gems stay.
    EXPECT_EQ(player().getGold(), 3600);
    EXPECT_EQ(player().getResource(Water), 100);
    EXPECT_EQ(player().getResource(Gem), 7);
    EXPECT_EQ(player().getDiscoveryLv(), 1);
    EXPECT_EQ(player().getRoster().size(), 2u);
    EXPECT_EQ(player().getTavernHeroes().size(), 5u);
}

TEST_F(Profile, ARunWhoseRestoreBrokeOffIsGivenUp) {
    player().saveQuitStatus(enumQuitStatus::InBattle);
    // A 1 left under this key marks a restore that began and did not finish. The restart drops the
    // battle and sets the key back to 0, so the next start does not find the mark again.
    KeyValueDAO::saveIntValue("restore_begin", 1);
    restart();
    EXPECT_EQ(player().getQuitStatus(), enumQuitStatus::None);
    EXPECT_EQ(KeyValueDAO::loadIntValue("restore_begin"), 0);
}

// A save from another build, or a damaged one, may hold a kind that the game does not have; it reads as the first.
TEST_F(Profile, AStoredKindOutOfRangeReadsAsTheFirst) {
    // One value below the range and two past its end, the last of them far past.
    for (const int stored : {-1, 8, 1 << 30}) {
        for (const char* key : {"levelStatus", "KEY_SELECTED_DIFFICULT", "map_mode"})
            KeyValueDAO::saveIntValue(key, stored);
        // The quit status is valid in this round, so the three damaged keys are judged on their
        // own. It gets the bad value itself in the second round below.
        KeyValueDAO::saveIntValue("quitStatus", static_cast<int>(enumQuitStatus::Exploring));
        restart();
        EXPECT_EQ(player().getDiffcultMode(), enumDifficultMode::Normal) << stored;
        EXPECT_EQ(player().getMissionStatus(), enumMissionState::None) << stored;
        EXPECT_EQ(MapManager::getInstance()->getMapMode(), enumMapMode::Fixed) << stored;

        KeyValueDAO::saveIntValue("quitStatus", stored);
        HeroData* hero = recruit();
        hero->setAppointStatus(static_cast<AppointStatus>(stored));
        player().saveHero(hero);
        restart();
        EXPECT_EQ(player().getQuitStatus(), enumQuitStatus::None) << stored;
        // Each pass recruits one more hero, so the one with the bad status is the last in the
        // roster.
        EXPECT_EQ(player().getRoster().back()->getAppointStatus(), AppointStandby) << stored;
    }
}

TEST_F(Profile, BeingForcedBackCallsThePartyHomeAndBuriesItsDead) {
    player().addDay(50);
    // Recruits one living and one dead hero, both away with the party. The living one has to come
    // home to standby. The dead one goes to the graveyard with the current day, 50, as the start
    // of its waiting time.
    for (const bool dead : {false, true}) {
        HeroData* hero = recruit();
        hero->setAppointStatus(AppointGoInstance);
        hero->setIsDead(dead);
        player().saveHero(hero);
    }
    player().setIsForceBackCastle(true);
    player().loadDisk();

    EXPECT_TRUE(player().getSelectedHeroList().empty());
    EXPECT_EQ(player().getRoster().at(0)->getAppointStatus(), AppointStandby);
    EXPECT_EQ(player().getDeadHeroes().at(0)->getStartWatingDay(), 50);
}

TEST_F(Profile, GoldIsNeverOverdrawnAndStopsAtItsCap) {
    EXPECT_FALSE(player().gainGold(0));
    player().gainGold(100);
    EXPECT_FALSE(player().gainGold(-101));
    // Added to the 100 already there, this amount would overflow an int, so the cap has to hold
    // without the sum wrapping around.
    EXPECT_TRUE(player().gainGold(std::numeric_limits<int>::max()));
    EXPECT_EQ(KeyValueDAO::loadIntValue("Gold"), 40000000);
    // Exactly two toasts: the refused -101 and the cap each give one, while the gain of 0 is
    // refused silently.
    EXPECT_THAT(takeToasts(), ElementsAre(kit::msgText("moneyNotEnough"), kit::msgText("MaxMoney")));
}

// What counts is the size of a single change, not the balance or the sign: 59 and 1 add up to 60
// and unlock nothing, while spending 60 at once unlocks the double speed. Auto fight needs more
// than 60; a change of 300 is enough.
TEST_F(Profile, LargeGemChangesUnlockTheComforts) {
    player().addResource(Gem, 59);
    player().addResource(Gem, 1);
    EXPECT_FALSE(player().isUnlock2XSpeed());
    player().addResource(Gem, -60);
    EXPECT_TRUE(player().isUnlock2XSpeed());
    EXPECT_FALSE(player().isUnlockAutoFight());
    player().addResource(Gem, 300);
    EXPECT_TRUE(player().isUnlockAutoFight());
}

TEST_F(Profile, ProgressKeepsItsStoredForms) {
    // The repeated 2 is stored once and the list comes out sorted. 1001 goes under the tower key
    // and does not raise the discovery level, which stays at 2, and 777 shows up under neither
    // key.
    for (const int level : {2, 0, 2, 1001, 777}) player().setCompleteLevel(level);
    player().setClickedBuilding(building::kGraveyard);
    player().setIsUnlcokWareHouse(6, true);

    EXPECT_EQ(player().getDiscoveryLv(), 2);
    EXPECT_EQ(KeyValueDAO::loadValue("completeLevel"), "0:2:");
    EXPECT_EQ(KeyValueDAO::loadValue("completeTower"), "1001:");
    EXPECT_EQ(KeyValueDAO::loadValue("clickedBuild"), "0:0:0:0:0:1:0:0:0");
    EXPECT_EQ(KeyValueDAO::loadIntValue("is_unlock_warehousebtn_page_6"), 1);
    EXPECT_EQ(items().loadWarehouseModel()->getMaxCount(), 144);
}

TEST(Revives, GrowDearerUpToTheFifth) {
    std::vector<int> prices;
    for (int revive = 0; revive <= 6; ++revive) prices.push_back(PlayerManager::getMapReviveGem(10, revive));
    // The prices fit 10 times 1.3 to the power of the revive number less one, in whole gems:
    // revive 0 gives 7.69 and costs 8, revive 5 gives 28.56 and costs 29. Revive 6 costs the same
    // as revive 5.
    EXPECT_THAT(prices, ElementsAre(8, 10, 13, 17, 22, 29, 29));
}

}  // namespace
