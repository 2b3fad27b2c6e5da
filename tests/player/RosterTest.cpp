/*
 * Checks the rules for heroes between fights: hiring, names, team presets, sorting, tavern levels,
 * healing, travel, burial and the monthly bounties. The tests put heroes into a state by hand,
 * move the calendar on, run the settlement or the day check, and look at the status, health or
 * stored rows that it leaves. Where chance decides, scriptRandom() lays down the rolls first. The
 * ids in the expectations count the recruits of a test from 1 in the order of hiring.
 */
#include <cmath>
#include <set>

#include "castle/buildings/InnDialog.h"
#include "config/ids/Traits.h"
#include "storage/BagDAO.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TaskManager.h"
#include "tests/model/ModelFixture.h"

namespace {

using testing::ElementsAre;

class Roster : public ModelFixture {
protected:
    // The work starts today, so the days passed to settleAfter() are the days that the hero has
    // spent there.
    static HeroData* atWork(AppointStatus status) {
        HeroData* hero = recruit();
        hero->setAppointStatus(status);
        hero->setStartWatingDay(player().getDay());
        return hero;
    }

    // Clears the list of cures first, so that afterwards it holds only what this settlement did.
    // All days pass in one step before a single settlement, and 0 days settles the same day once
    // more.
    static void settleAfter(int days) {
        player().getHeroCureStatus().clear();
        player().addDay(days);
        player().settleHeroStatus();
    }

    static std::vector<int> idsOf(const HeroList& heroes) {
        std::vector<int> ids;
        for (const HeroData* hero : heroes) ids.push_back(hero->getGlobalId());
        return ids;
    }
};

// The days that the inn shows a guest are the days after which the daily settlement finds it whole, not a day fewer:
// 54 % short at a tenth a day is six days, though 5.4 rounds to five.
TEST_F(Roster, AnInnGuestIsWholeOnTheDayThatTheInnPromised) {
    // With a maximum of 110, as in the healing test further down, a share of 0.46 gives 50 health.
    // The missing 60 come back at 11 a day, which takes six days.
    const std::pair<AppointStatus, float> cases[] = {
        {AppointInnWine, 0.46f}, {AppointInnWine, 0.05f}, {AppointInnCasino, 0.3f}, {AppointInnBed, 0.53f}};
    for (const auto& [room, share] : cases) {
        HeroData* guest = atWork(room);
        const float maxHp = guest->getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final);
        const float hp = std::trunc(maxHp * share);
        guest->setCurrentHp(hp);
        const int promised = player().caculateLeftWatingDay(guest);
        // The dialog and the player manager work out the days separately, and the guest must not
        // be told two different numbers.
        EXPECT_EQ(InnDialog::restDays(room, hp, maxHp), promised);
        settleAfter(promised - 1);
        EXPECT_EQ(guest->getAppointStatus(), room) << share << " is whole a day early";
        // The settlement above has already healed the guest, so health and starting day are set
        // back before the full stay is tried.
        guest->setCurrentHp(hp);
        guest->setStartWatingDay(player().getDay());
        settleAfter(promised);
        EXPECT_EQ(guest->getAppointStatus(), AppointStandby) << share << " after " << promised << " days";
    }
}

TEST_F(Roster, HiringNeedsGoldAndRoom) {
    HeroData* candidate = player().createHero(10100, false, "", 1, 1);
    EXPECT_FALSE(player().buyHero(candidate));

    // Pays in the full price, so that the full roster is the only reason left for the second
    // refusal.
    player().gainGold(candidate->getPrice(false));
    while (player().getRoster().size() < kMaxRosterSize) recruit();
    EXPECT_FALSE(player().buyHero(candidate));

    HeroData* dismissed = player().getRoster().back();
    // Gives the hero equipment to lose; without it the check of the bag rows at the end would
    // prove nothing.
    player().wearSuite(dismissed, SuitesIndex::White, 1);
    player().fireHero(dismissed);
    EXPECT_TRUE(player().buyHero(candidate));

    // The restart makes the checks read what was stored: the hire, the dismissal and the
    // candidate's leaving of the tavern.
    restart();
    EXPECT_EQ(player().getGold(), 200);
    EXPECT_EQ(player().getRoster().size(), 30u);
    EXPECT_TRUE(player().getTavernHeroes().empty());
    EXPECT_EQ(BagDAO::selectMaxIdentity(), 0) << "the dismissed hero's equipment went too";
}

// A career has a few dozen names; while one is free, no newcomer shares a name with a hero in the roster, the tavern or
// the graveyard, and once all are worn a newcomer still gets one.
TEST_F(Roster, NewcomersTakeNoNameInUseWhileTheCareerHasOneLeft) {
    const int career = 10600;
    const std::size_t careerNames = GameData::getHeroNameInfoVectorFromMap(career).size();
    // With only a few names the loop below would hardly put the rule to the test.
    ASSERT_GT(careerNames, 8u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < careerNames; ++i) {
        const HeroData* hero = player().createHero(career, i % 2 == 0, "", 1, 1);
        EXPECT_TRUE(names.insert(hero->getName()).second) << hero->getName() << " twice among " << i + 1;
    }
    // By now the loop has used up as many names as the career has, so this newcomer has to share
    // one, but must not go nameless.
    EXPECT_FALSE(player().createHero(career, false, "", 1, 1)->getName().empty());
}

TEST_F(Roster, AHeroBelongsToOnePresetAndAFifthPickReplacesTheFourth) {
    // Heroes 1 to 4 go into preset 3. The fifth pick then takes the place of hero 4, so preset 1
    // gets 1, 2, 3 and 5. These leave preset 3, where only hero 4 remains.
    for (int i = 0; i < 4; ++i) player().pushPreparedHero(recruit());
    player().saveTeam(3, player().getPreparedHeroes());
    player().pushPreparedHero(recruit());
    player().saveTeam(1, player().getPreparedHeroes());

    EXPECT_EQ(KeyValueDAO::loadValue("save_team_1"), "1:2:3:5:");
    EXPECT_EQ(KeyValueDAO::loadValue("save_team_3"), "4:");
    // Empties the toasts so far, so that the next check sees only those of saving an unchanged
    // preset, which has to be silent.
    takeToasts();
    player().saveTeam(1, player().getPreparedHeroes());
    EXPECT_TRUE(takeToasts().empty());

    // Hero 5 stands behind an empty entry and one that is no number, and must still be read as a
    // member of preset 1.
    KeyValueDAO::saveValue("save_team_1", "1::x:5:");
    restart();
    EXPECT_EQ(player().getHeroDataByGlobalID(5)->getTeamNumber(), 1);
}

TEST_F(Roster, TheShowcaseTakesTheBestOfEachCareer) {
    recruit(kHealer, 2), recruit(kFighter, 20), recruit(kFighter, 30), recruit(kHealer, 1);
    HeroList best;
    player().getBest4Hero(best, 4);
    // Four are asked for, but the recruits have only two careers, so two come back: hero 3, the
    // fighter of level 30, and hero 1, the healer of level 2.
    EXPECT_THAT(idsOf(best), ElementsAre(3, 1));
    player().sortHeroByCareer();
    EXPECT_THAT(idsOf(player().getRoster()), ElementsAre(3, 2, 1, 4));
}

// The sort by career mixes up the order of hiring first. The sort by level must then put hero 4 in
// front and the others as 1, 2, 3, so it cannot simply keep the order it finds among equals.
TEST_F(Roster, HeroesOfOneLevelStandInTheOrderTheyWereHired) {
    recruit(kHealer, 1), recruit(kFighter, 1), recruit(kHealer, 1), recruit(kFighter, 2);
    player().sortHeroByCareer();
    player().sortHeroByLevel();
    EXPECT_THAT(idsOf(player().getRoster()), ElementsAre(4, 1, 2, 3));
}

TEST_F(Roster, TavernLevelsAreBoundedByDiscovery) {
    // The same low roll of 0.005 gives level 1, 7 or 8 as discovery goes from 4 to 10 to 40. At 40
    // the roll decides: 0.06 gives 4 and 0.25 gives 1.
    for (const auto& [discovery, roll, level] :
         {std::tuple{4, 0.005, 1}, {10, 0.005, 7}, {40, 0.005, 8}, {40, 0.06, 4}, {40, 0.25, 1}}) {
        player().setAllLvComplete(discovery);
        scriptRandom({roll});
        player().GenerateBatchHeroInBar();
        EXPECT_EQ(player().getTavernHeroes().at(5)->getLevel(), level) << discovery << ' ' << roll;
    }
}

TEST_F(Roster, TheInnHealsOnceADayUntilTheGuestIsWhole) {
    HeroData* guest = atWork(AppointInnBed);
    guest->setCurrentHp(55);
    EXPECT_EQ(player().caculateLeftWatingDay(guest), 3) << "two days bring the guest to 107 of 110";

    // The bed gives 26 a day here: 55 becomes 81, and the second settlement on the same day adds
    // nothing. Two more days would make 133, so the health stops at the maximum of 110.
    settleAfter(1);
    settleAfter(0);
    EXPECT_EQ(guest->getCurrentHp(), 81);
    settleAfter(2);
    EXPECT_EQ(guest->getCurrentHp(), 110);
    EXPECT_EQ(player().getHeroCureStatus().at(0).toStatus, AppointStandby);
}

TEST_F(Roster, TheHospitalCuresTheChosenTraitWhenItsTimeIsUp) {
    HeroData* patient = atWork(AppointHealing);
    patient->setCharactorBySerialStr("201:210:");
    patient->caculateFinalProperty(false);
    // The trait to be cured is stored under the hero's global id, which is 1 for the first
    // recruit.
    KeyValueDAO::saveIntValue("1", trait::kMaimed);

    settleAfter(GameData::getCharactorInfoFromMap(trait::kMaimed)->cure_time - 1);
    EXPECT_EQ(patient->getAppointStatus(), AppointHealing);
    settleAfter(1);
    EXPECT_EQ(patient->getSerialStrByCharactor(), "201:");
    EXPECT_EQ(patient->getProperty(EnumBaseProperty::Attack, PropComeFrom::Final), 55);
    EXPECT_EQ(player().getHeroCureStatus().at(0).charId, trait::kMaimed);
}

TEST_F(Roster, OneHeroTravelsAtATimeAndMayReturnChanged) {
    player().setAllLvComplete(13);
    HeroData* traveller = recruit();
    recruit();
    traveller->addCharactorById(trait::kThief);

    scriptRandom({0.1});
    settleAfter(10);
    EXPECT_EQ(traveller->getAppointStatus(), AppointStandby);
    settleAfter(1);
    EXPECT_EQ(traveller->getAppointStatus(), AppointOutdoor);

    // After seven days away the traveller comes back without the thief trait. The list has one
    // entry, so the second hero, though free, did not leave in the same settlement.
    scriptRandom({0.5, 0.1});
    settleAfter(7);
    ASSERT_EQ(player().getHeroCureStatus().size(), 1u) << "nobody sets out on the day of a return";
    EXPECT_EQ(player().getHeroCureStatus()[0].charId, trait::kThief);
    EXPECT_FALSE(traveller->isHoldBadCharactor());
}

TEST_F(Roster, TheDeadAreKeptForThirtyNineDaysAndTakeTheirGearAlong) {
    HeroData* fallen = recruit();
    player().putEquipmentInContainer(fallen, EquipmentObject::create(kSword, 1));
    // The sword's identity is taken now, because after the burial there is no hero left to ask.
    const int sword = fallen->getEquipment(EnumEquipmentType::Weapon)->getItem()->getIdentity();
    player().killHero();
    settleAfter(39);
    EXPECT_EQ(player().getDeadHeroes().size(), 1u);
    settleAfter(1);
    restart();
    EXPECT_TRUE(player().getDeadHeroes().empty());
    const RowList rows = BagDAO::selectItem(sword);
    EXPECT_TRUE(dataRows(rows).empty()) << "no row of the buried hero's sword is left";
}

TEST_F(Roster, TheDayCheckRenewsEachCycleOnItsOwnDay) {
    startInCastle();
    player().setReachUnlimitedFloorDB(9, false);
    for (int day = 1; day <= 30; ++day) {
        player().addDay(1);
        player().checkWeek();
        // Each refresh day is the last multiple of its cycle: on day 8 the heroes date from day 6
        // and the shop from day 7. The floor reached stays at 9 until day 30 sets it to 0.
        EXPECT_EQ(player().getHeroRefreshDay(), day - day % 3);
        EXPECT_EQ(player().getShopRefreshDay(), day - day % 7);
        EXPECT_EQ(player().getReachUnlimitedFloorDB(false), day < 30 ? 9 : 0);
    }
}

using Calendar = ModelFixture;

TEST_F(Calendar, EachMonthPostsALesserAndAGreaterBounty) {
    struct Case {
        int discovery;
        double first;
        double second;
        std::vector<WantedLevel> tiers;
    };
    const Case cases[] = {{26, 0.1, 0.1, {}},       {27, 0.32, 0.32, {0, 2}}, {27, 0.32, 0.34, {0, 3}},
                          {27, 0.32, 0.68, {0, 4}}, {27, 0.34, 0.49, {1, 3}}, {27, 0.66, 0.51, {1, 4}},
                          {27, 0.68, 0.1, {2, 4}},  {56, 0.1, 0.98, {0, 4}},  {57, 0.1, 0.98, {0, 5}},
                          {57, 0.5, 0.98, {1, 5}},  {100, 0.9, 0.96, {2, 4}}, {101, 0.9, 0.96, {2, 5}},
                          {101, 0.5, 0.96, {1, 4}}};
    // The first roll picks the lesser tier by thirds: 0.32 gives 0, 0.34 gives 1, 0.68 gives 2.
    // The second picks a tier at least two higher, up to 4: by thirds after a 0, by halves after a
    // 1, while after a 2 only 4 is left. Tier 5 needs a high second roll and enough discovery:
    // 0.98 brings it at 57 but not at 56, and after a 2, 0.96 brings it at 101 but not at 100.
    TaskManager& tasks = *TaskManager::getInstance();
    for (const Case& c : cases) {
        player().setAllLvComplete(c.discovery);
        player().addDay(kDaysPerMonth);
        scriptRandom({c.first, c.second, 0.5});
        player().generateWantedTask();
        tasks.loadTaskData();

        std::vector<WantedLevel> tiers;
        for (const TaskObject* task : tasks.loadTaskModel()->getTasks()) {
            if (!task_id::isLiveWanted(task->getTaskId())) continue;
            tiers.push_back(text::toInt(task->getRecord()->level));
            // A bounty left over from an earlier case would have an earlier last day and fail
            // here.
            EXPECT_EQ(task->getExpiredDay(), player().getDay() + kDaysPerMonth);
        }
        EXPECT_THAT(tiers, testing::UnorderedElementsAreArray(c.tiers)) << &c - cases;
    }
}

}  // namespace
