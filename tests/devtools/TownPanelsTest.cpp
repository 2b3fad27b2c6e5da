/*
 * Checks the developer panels of the castle and of the region map: they are absent from a player's
 * game, their buttons can be pressed, and what they change leaves the town in order. Each test is
 * a script for the driver, and those that need a panel pass developer() to playGame, because the
 * plain call runs without the option. The GM button opens a panel and, tapped again, closes it.
 */
#include "tests/castle/TownPlay.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

DriverOptions developer() {
    DriverOptions options;
    options.developer = true;
    return options;
}

// Some buttons open dialogs over the panel, so each is pressed directly and not through the screen.
int pressEveryButton(Driver& driver, const std::string& panel) {
    int pressed = 0;
    // The loop runs over a copy of the list, so a handler that adds or removes children of the
    // panel cannot upset the iteration.
    for (const RefVector<Node> children = Driver::find(panel)->getChildren(); Node * child : children) {
        if (!dynamic_cast<Button*>(child)) continue;
        const Vec2 middle = child->getWorldBox().center();
        const Touch touch{middle, middle, middle, child};
        // A button that refuses the start of the touch gets no end of it and is not counted, so
        // the totals in the tests stand for presses that were taken.
        if (!child->onTouchBegan(touch)) continue;
        child->onTouchEnded(touch);
        driver.wait(0.1f);
        ++pressed;
    }
    return pressed;
}

TEST(TownPanels, DoNotExistForAPlayer) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        EXPECT_FALSE(Driver::sees("GM"));
        // The region map has a panel of its own, so the absence is checked there again.
        openRegionMap(driver);
        EXPECT_FALSE(Driver::sees("GM"));
        EXPECT_FALSE(Driver::sees("levelTestPanel"));
    });
}

TEST(TownPanels, EveryButtonOfTheCastlesPanelCanBePressed) {
    const auto script = [](Driver& driver) {
        enterCastle(driver, kMaxDiscoveryLevel);
        driver.tap("GM");
        for (const Node* child : Driver::find("EQPConfigLayer")->getChildren()) {
            if (dynamic_cast<const Button*>(child)) {
                EXPECT_EQ(child->getScale(), 2) << child->getName();
            }
        }
        const Node* add = Driver::find("EQPConfigLayer/确定");
        // The height is cut to a whole number: a window 721 high gives 468.65 and so 468. For x
        // only wholeness is checked.
        EXPECT_EQ(add->getPositionY(), std::trunc(0.65f * winSize().height));
        EXPECT_EQ(add->getPositionX(), std::trunc(add->getPositionX()));
        // A number is entered before the sweep, so that a button which reads this box finds
        // something in it.
        driver.tap("EQPConfigLayer/EditBox#0");
        driver.type("13011");
        driver.key(Key::Enter);
        // Read just before the tap, and compared before the sweep below, whose presses may pass
        // more days.
        const int day = profile().getDay();
        driver.tap("pass 3 day");
        EXPECT_EQ(profile().getDay(), day + 3);
        EXPECT_EQ(pressEveryButton(driver, "EQPConfigLayer"), 47);
    };
    playGame(script, developer());
}

TEST(TownPanels, EveryButtonOfTheRegionsPanelCanBePressed) {
    const auto script = [](Driver& driver) {
        enterCastle(driver);
        openRegionMap(driver);
        driver.tap("GM");
        driver.wait(0.5f);
        for (const Node* child : Driver::find("levelTestPanel")->getChildren()) {
            if (dynamic_cast<const Button*>(child)) {
                EXPECT_EQ(child->getScale(), 2) << child->getName();
            }
            if (dynamic_cast<const EditBox*>(child)) {
                // Compared with a freshly made box, so the position checked next is measured from
                // the default anchor.
                EXPECT_EQ(child->getAnchorPoint(), EditBox().getAnchorPoint());
                EXPECT_EQ(child->getPosition(), windowAt(0.4f, 0.5f));
            }
        }
        EXPECT_EQ(pressEveryButton(driver, "levelTestPanel"), 23);
        // The buttons are pressed in the order of the panel's children, so whichever sets the
        // level last has to leave the maximum.
        EXPECT_EQ(hero(0).getLevel(), kMaxHeroLevel);
        EXPECT_TRUE(hero(0).isWearingEquipment());
    };
    playGame(script, developer());
}

// Passing days from the panel brings the tavern a new batch under an open list: the rows of the heroes who have gone
// hire nobody, and the list shows who is there now.
TEST(TownPanels, DaysPassedUnderTheTavernLeaveItsRowsNoHeroThatHasGone) {
    const auto script = [](Driver& driver) {
        enterCastle(driver);
        setGold(100000);
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        const std::size_t housed = profile().getRoster().size();
        // The RefPtr holds the hero after the tavern has let him go, so the later search does not
        // compare with a freed object.
        const RefPtr<HeroData> gone = profile().getTavernHeroes().at(0);
        driver.tap("GM");
        driver.tap("pass 3 day");
        driver.tap("GM");
        driver.wait(0.6f);
        // The press on the row proves something only if the hero of that row has really left.
        ASSERT_FALSE(contains(profile().getTavernHeroes(), gone));

        driver.tap("HeroBarDialog/HeroList/CopyPanel#0/LC_btn_buy_1");
        EXPECT_EQ(profile().getRoster().size(), housed);
        EXPECT_EQ(driver.textOf("HeroBarDialog/HeroList/CopyPanel#0/lc_Name_1"),
                  profile().getTavernHeroes().at(0)->getName());
    };
    playGame(script, developer());
}

TEST(TownPanels, TheBattleTestFightsTheChosenLevelAndEndsInTheCastle) {
    const auto script = [](Driver& driver) {
        enterCastle(driver);
        openRegionMap(driver);
        driver.tap("shiyans");
        driver.tap("GM");
        driver.tap("setHeroLv 10");
        // The spot is 190 to the left of level_1, measured from where that node stands at the
        // moment.
        driver.tap(*driver.locate("level_1") + Vec2{-190, 0});
        pickFirstFour(driver);
        driver.tap("startTestLv");
        driver.waitFor("RoundBattleScene");
        // The driver gives no orders during the battle, which has to play itself to the end, hence
        // the 300 allowed here.
        driver.waitFor("MainCastle", 300);
        // Opening a building shows that the castle takes input again after the run.
        openBuilding(driver, building::kTavern, "HeroBarDialog");
    };
    playGame(script, developer());
}

}  // namespace
