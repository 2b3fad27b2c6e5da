/*
 * Checks the rules behind the town's buildings without opening a dialog: prices, book counts, days
 * of rest, hunting rewards and the wording of the daily report. The price and rest tests call
 * static functions with plain numbers. The reward tests script the random source before they call
 * generateReward, so that the exact finds can be compared.
 */
#include "castle/buildings/GraveYardDialog.h"
#include "castle/buildings/HeroBarDialog.h"
#include "castle/buildings/HeroCureInfo.h"
#include "castle/buildings/HuntZone.h"
#include "castle/buildings/InnDialog.h"
#include "castle/buildings/ShopDialog.h"
#include "castle/buildings/SkillTrian.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "model/CharactorData.h"
#include "player/LevelTables.h"
#include "tests/support/GameFixture.h"
#include "ui/UiKit.h"

namespace {

TEST(BuildingPrices, RefreshesDoubleUpToTheirCap) {
    struct Case {
        int paid, tavern, blackMarket, gambler;
    };
    // Prices double with the refreshes already paid, up to a cap: the tavern's 500 gives 500 * 8 =
    // 4000 after 3, while 500 * 32 = 16000 after 5 is held at 10000. The row with 40 guards the
    // arithmetic, since doubling that often without a cap would overflow an int.
    for (const Case& row :
         {Case{0, 500, 5, 5}, {2, 2000, 20, 20}, {3, 4000, 40, 20}, {5, 10000, 40, 20}, {40, 10000, 40, 20}}) {
        SCOPED_TRACE(row.paid);
        EXPECT_EQ(HeroBarDialog::getRefreshPrice(row.paid), row.tavern);
        EXPECT_EQ(ShopDialog::getRefreshPrice(enumShopType::BlackMarket, row.paid), row.blackMarket);
        EXPECT_EQ(ShopDialog::getRefreshPrice(enumShopType::Gamble, row.paid), row.gambler);
    }
}

TEST(BuildingPrices, RecoveryIsRoundedAndNeverFree) {
    // The figures fit one unit for 500, rounded to the nearest, with a floor of 1: 749 stays at 1,
    // 750 reaches 2, and 100, which would round to 0, still costs 1.
    EXPECT_EQ(GraveYardDialog::recoveryPrice(100), 1);
    EXPECT_EQ(GraveYardDialog::recoveryPrice(749), 1);
    EXPECT_EQ(GraveYardDialog::recoveryPrice(750), 2);
}

TEST(BuildingPrices, TrainingFollowsItsBands) {
    // The upper edge belongs to the lower band: 10 still takes 0.5 and 16 already takes 3. The
    // product is cut to an int, not rounded.
    for (const auto& [level, factor] : {std::pair{5, 0.3f}, {6, 0.5f}, {10, 0.5f}, {15, 1.0f}, {16, 3.0f}}) {
        EXPECT_EQ(SkillTrian::getUpdateSkillGold(level), static_cast<int>(levelPriceTable(level) * factor)) << level;
    }
    EXPECT_EQ(SkillTrian::booksNeeded(3, false), 7);
    EXPECT_EQ(SkillTrian::booksNeeded(2, true), 8);
    EXPECT_EQ(SkillTrian::booksNeeded(10, false), 0);
    EXPECT_EQ(SkillTrian::getBookIdByRoleId(10105), 12003);
    EXPECT_EQ(SkillTrian::getBookIdByRoleId(20000), 0);
}

// A bed restores 24 a day of 100: four days leave a guest at 96, so from nothing it takes five.
TEST(InnRest, DaysAreThoseToWholeAndTheNearlyWholeAreTurnedAway) {
    for (const auto& [kind, fromNothing, fromHalf] :
         {std::tuple{AppointInnWine, 10, 5}, {AppointInnCasino, 6, 3}, {AppointInnBed, 5, 3}}) {
        EXPECT_EQ(InnDialog::restDays(kind, 0, 100), fromNothing);
        EXPECT_EQ(InnDialog::restDays(kind, 50, 100), fromHalf);
    }
    EXPECT_TRUE(InnDialog::needsRest(95, 100));
    EXPECT_FALSE(InnDialog::needsRest(96, 100));
}

using HuntRewards = GameFixture;

int firstFood(int quality) {
    std::vector<int> foods;
    GameData::getFoodByQuality(foods, quality);
    // Here at(0) throws if no food has this quality, so a gap in the data fails the test instead
    // of reading past the end.
    return foods.at(0);
}

TEST_F(HuntRewards, TheLuckiestHuntStacksItsFindsInTheOrderWon) {
    // The lowest draw wins the chances and the full 10 of food. Comparing whole vectors pins the
    // order of the finds as well as their counts.
    scriptRandom({0});
    const std::vector<HuntZone::Find> expected{{firstFood(2), 10},   {item::kSilverKey, 1}, {item::kGoldKey, 1},
                                               {item::kTowerKey, 1}, {item::kHide, 6},      {item::kEmber, 1}};
    EXPECT_EQ(HuntZone::all()[2].generateReward(), expected);
    EXPECT_EQ(HuntZone::all()[0].generateReward(),
              (std::vector<HuntZone::Find>{{firstFood(0), 10}, {item::kIronKey, 1}}));
}

TEST_F(HuntRewards, TheUnluckiestStillBringsOneFood) {
    scriptRandom({0.99});
    for (const HuntZone& zone : HuntZone::all()) {
        const std::vector<HuntZone::Find> finds = zone.generateReward();
        ASSERT_EQ(finds.size(), 1u);
        EXPECT_EQ(finds[0].count, 1);
        EXPECT_EQ(GameData::getItemInfoFromMap(finds[0].unitId)->quality, zone.foodQuality);
    }
}

using DailyReport = GameFixture;

TEST_F(DailyReport, TellsTheEndsOfAJourneyApart) {
    const auto returned = [](int traitId) {
        return HeroCureInfo::describe({.fromStatus = AppointOutdoor, .charId = traitId});
    };
    const auto words = [](const char* key, int traitId) {
        return engine::formatText(kit::uiText(key), CharactorData::create(traitId)->getNameStr());
    };
    EXPECT_EQ(returned(0), kit::uiText("travelingOver"));
    EXPECT_EQ(returned(101), words("travelingOverGetGood", 101));
    EXPECT_EQ(returned(201), words("travelingOverDelBad", 201));
    EXPECT_EQ(HeroCureInfo::describe({.toStatus = AppointOutdoor}), kit::uiText("someOneGoTraveling"));
}

}  // namespace
