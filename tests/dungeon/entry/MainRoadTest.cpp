/*
 * Plays one round through the interface: an emptied roster is refilled at the tavern, the new
 * party clears level 1, settles its rewards and comes home to a later day.
 */
#include "tests/castle/TownPlay.h"
#include "tests/play/Explorer.h"

using namespace play;
using namespace services;

namespace {

TEST(MainRoad, ATeamIsHiredClearsALevelSettlesAndComesHomeToANewDay) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        while (!profile().getRoster().empty()) profile().fireHero(&hero(0));
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        driver.tap("Button_refresh");
        for (int hired = 0; hired < kPartySize; ++hired) {
            driver.tap("HeroBarDialog/CopyPanel#0/LC_btn_buy_1");
            driver.wait(0.5f);
        }
        leaveBuilding(driver, "HeroBarDialog");
        const int day = profile().getDay();

        enterDungeon(driver, 1);
        Explorer party(driver);
        party.goTo(nodesOfType(enumMapNodeType::chest).back());
        // Either button may stand on the screen when the walk ends, so the one that is seen gets
        // the tap.
        driver.tap(Driver::sees("btn_gohome") ? "btn_gohome" : "complete");
        driver.waitFor("SettlementScene");
        driver.tap("=" + kit::msgText("getItems"));
        goHome(driver);

        EXPECT_TRUE(Driver::sees("HeroCureInfo/=" + kit::msgText("win")));
        EXPECT_GT(profile().getDay(), day);
        EXPECT_EQ(driver.textOf("discovery_value"), "2");
        driver.tap("HeroCureInfo/btnClose");
        openBuilding(driver, building::kTraining, "SkillTrian");
    });
}

}  // namespace
