/*
 * Drives the battle tools through a played game: a parser that queues monster groups from a room
 * text, an automatic run through the groups of a level, and the panel of buttons on the battle
 * screen. The panel tests share one helper that goes from the castle to a standalone battle with
 * the panel open, and one that presses the buttons and checks their number. The tests work on
 * shared singletons and on the level table of GameData, so the castle is entered before player
 * data is touched, and flags are set before the scene that depends on them.
 */
#include "app/Loading.h"
#include "battle/BattleServices.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Levels.h"
#include "devtools/TestManager.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"

namespace {

using battle::control;

TEST(BattleTest, QueuesOnlyTheGroupsOfARoom) {
    TestManager& test = *TestManager::sharedInstance();
    // The four pops give 20000 with 20100, then an empty group, then 22000 with 0 for the id
    // missing after its colon, then nothing. The bracket left open at the end does no harm, and
    // the 201, 1 and 2 of chest, Group and groups turn up in no result.
    test.createMapNodeFromStr("group(20000:20100)#chest(201)||Group(1)#groups(2)|group|group[3](22000:");
    std::vector<std::vector<int>> groups(4);
    for (std::vector<int>& group : groups) test.popGroup(group);
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{{20000, 20100}, {}, {22000, 0}, {}}));
}

TEST(BattleTest, FightsEveryGroupOfALevelAndReturnsToTheCastle) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        baseLevelInfo level;
        // The groups stand in rooms 1 and 4 and the rooms between are left unset, so the run has
        // to pass over them to reach the second fight.
        level.groupid = 9999, level.room1 = "group(20000)", level.room4 = "group(20000:20000)";
        GameData::addLevelInfo2Map(level);
        TestManager& test = *TestManager::sharedInstance();
        test.setTestLevel(level.groupid);
        // This call is refused, and the same call succeeds once the roster is pushed, without the
        // level being set again. A refusal must therefore leave the chosen level in place.
        EXPECT_FALSE(test.startTest()) << "no team is prepared";

        PlayerManager& player = *PlayerManager::sharedInstance();
        for (HeroData* hero : player.getRoster()) player.pushPreparedHero(hero);
        ASSERT_TRUE(test.startTest());
        engine::director().replaceScene(RoundBattleScene::createScene());
        // One enemy from room 1 and two from room 4 make three, so the size is reached only when
        // the second group has arrived. The world is tested first because the scene may not have
        // built it yet.
        driver.waitUntil([] { return battle::world() && battle::world()->enemyList.size() == 3; }, "the second group");
        driver.waitFor("MainCastle");
        EXPECT_FALSE(test.getStartTestMode());
        // The scheduler is shared, so any other scale left by the run would go on changing the
        // pace of the castle.
        EXPECT_EQ(engine::scheduler().getTimeScale(), 1);
    });
}

// From the castle, with the developer's panels allowed.
void openStandaloneBattlePanel(play::Driver& driver) {
    play::enterCastle(driver);
    // Set before the jump, so that the flag already holds when the battle screen appears and its
    // panel button is tapped.
    PlayerManager::sharedInstance()->setIsGmShow(true);
    Loading::gotoLoadingScene(JUMP_TEST_BATTLE);
    driver.waitFor("RoundBattleScene");
    driver.tap("developerPanelButton");
}

TEST(BattleDebugPanel, WritesItsButtonsAt16PointsScaledTwiceAndItsCaptionsAt36) {
    playGame([](play::Driver& driver) {
        openStandaloneBattlePanel(driver);
        driver.wait(0.5f);
        const auto* back = play::Driver::find<engine::Button>("backToMenu");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::tuple(back->getScale(), back->getTitleLabel()->getFontSize()), std::tuple(2.0f, 16.0f));
        const engine::Node* panel = back->getParent();
        // The caption is found by its text among the direct children of the panel. Children that
        // are not labels fail the cast and are passed over.
        const auto caption = std::ranges::find_if(panel->getChildren(), [](const engine::Node* child) {
            const auto* label = dynamic_cast<const engine::Label*>(child);
            return label && label->getString() == "RoId:";
        });
        // Guards the two dereferences below. A failed ASSERT leaves this lambda only, which is
        // enough because nothing follows it in the test.
        ASSERT_NE(caption, panel->getChildren().end());
        EXPECT_EQ(dynamic_cast<const engine::Label*>(caption->get())->getFontSize(), 36);
        EXPECT_EQ((*caption)->getPosition(), engine::winSize().at({0.05f, 0.86f}));
    });
}

TEST(BattleDebugPanel, SetsUpClearsAndRestartsAStandaloneBattle) {
    playGame([](play::Driver& driver) {
        openStandaloneBattlePanel(driver);
        for (const char* button : {"knight#0", "dragonGirl", "demonhunter", "lab1", "lab2", "triggerEvent",
                                   "showQuestion", "start game", "damageEnemy"}) {
            driver.tap(button);
        }
        // Index 1 is the second enemy, so the taps above must have put in at least two.
        EXPECT_EQ(battle::world()->enemyList.at(1)->getCurrentHP(), 1);

        driver.waitUntil(
            [] {
                // The running check comes first, so the control actor is asked for its state only
                // while a battle is on.
                return control().isBattleRunning() &&
                       control().getControlActor()->getRoundState() == enumRoundState::WaitingForPlayer;
            },
            "the hero's turn");
        driver.tap("clearMonster");
        EXPECT_FALSE(control().isBattleRunning());
        // Clearing must take the monsters out of the queue of turns as well. An empty queue would
        // also pass this loop.
        for (const RoundActor* actor : control().getRoundActorQueue()) EXPECT_TRUE(actor->isOnHeroSide());

        // After a clear, a new group and the start button must get a battle going again in the
        // same scene.
        driver.tap("temple1");
        driver.tap("start game");
        EXPECT_TRUE(control().isBattleRunning());
    });
}

// All but the one that leaves the screen.
void pressTheOtherButtons(play::Driver& driver, int expected) {
    int pressed = 0;
    // The buttons are gathered once, before the first press, so one that appears during the loop
    // is neither pressed nor counted. The expected number keeps a search that finds nothing from
    // passing unnoticed.
    for (engine::Node* button : play::screen::findAll("ControlPanel/ButtonCustom")) {
        if (button->getName() == "backToMenu") continue;
        driver.tap(button);
        ++pressed;
    }
    EXPECT_EQ(pressed, expected);
}

TEST(BattleDebugPanel, EveryButtonCanBePressedInADungeonBattle) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        PlayerManager::sharedInstance()->setIsGmShow(true);
        play::enterDungeon(driver, 1);
        // The ambush takes the party from the dungeon into a fight, and the panel is opened only
        // once that fight waits for orders.
        play::springAmbush(driver);
        ASSERT_TRUE(play::waitForOrders(driver));
        driver.tap("developerPanelButton");
        driver.wait(0.5f);
        pressTheOtherButtons(driver, 10);
        driver.tap("backToMenu");
        driver.waitFor("startButton");
    });
}

TEST(BattleDebugPanel, EveryButtonCanBePressedInAStandaloneBattle) {
    playGame([](play::Driver& driver) {
        openStandaloneBattlePanel(driver);
        driver.wait(0.5f);
        pressTheOtherButtons(driver, 52);
        // Spawning has no limit, and a fighter beyond the fourth of a side has no slot.
        for (const std::string& problem : driver.takeProblems())
            EXPECT_TRUE(text::contains(problem, "slot >= 0")) << problem;
        driver.tap("backToMenu");
        driver.waitFor("startButton");
    });
}

TEST(BattleDebugPanel, JumpsToAnEndlessFloorWhoseStairsFit) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver, 20);
        PlayerManager::sharedInstance()->setIsGmShow(true);
        play::Explorer party(driver);
        party.setOut(level::kEndless.front());
        // The same button opens and closes the panel, so the last tap clears the view of the
        // dungeon for the next step.
        const auto jumpTo = [&](const char* floor) {
            driver.tap("developerPanelButton");
            play::Driver::find<engine::EditBox>("Goto:")->setText(floor);
            driver.tap("OK#2");
            driver.tap("developerPanelButton");
        };
        const MapManager& map = dungeon::mapModel();
        jumpTo("7");
        EXPECT_EQ(map.getCurrentUnmitedFloor(), 0);

        jumpTo("8");
        // Asking for 7 above left the floor index at 0. After 8, the stairs of the current floor
        // must lead to index 7, because the index counts from 0 and the number typed counts from
        // 1: 7 + 1 = 8.
        party.use(map.getMapNodeByType(play::Explorer::scene().getcurrentFloor(), enumMapNodeType::up_door));
        EXPECT_EQ(map.getCurrentUnmitedFloor() + 1, 8);
    });
}

}  // namespace
