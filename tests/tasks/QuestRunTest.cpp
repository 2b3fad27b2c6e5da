/*
 * Plays quests from the offer to the payment, with real dungeon trips in between. The helpers form
 * the steps of a trip: hunt walks the party to wanted monsters until the task is completed,
 * leaveAndGoHome brings it back to the castle, and collectAndCheckPay takes the reward and
 * compares the purse. They have to run in that order, and they share their state through the
 * player and task singletons.
 */
#include "dungeon/map/ScrollMapNode.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tasks/TaskManager.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"

using namespace play;

namespace {

PlayerManager& player() {
    return *PlayerManager::sharedInstance();
}

// Looks the task up anew on each call, so that no pointer is kept from before a reload.
TaskObject* task(int id) {
    return TaskManager::getInstance()->loadTaskModel()->getTaskById(id);
}

// Goes from one wanted group to the next until the task is completed. A failed assertion here
// leaves only this function; the calling test runs on.
void hunt(Driver& driver, int taskId) {
    Explorer party(driver);
    // The check for problems ends the loop when the game reports an error, since the task might
    // then never be completed.
    while (task(taskId)->getTaskState() != TaskObject::STATE_COMPLETED && !driver.hasProblems()) {
        // The nodes are collected again in each round, because the fight before may have changed
        // the map.
        const std::vector<ScrollMapNode*> monsters = nodesOfType(enumMapNodeType::group);
        const auto quarry = std::ranges::find_if(monsters, [&](const ScrollMapNode* node) {
            return task(taskId)->whetherItemNeedByTask(node->getUnitId());
        });
        ASSERT_NE(quarry, monsters.end());
        ASSERT_TRUE(party.goTo(*quarry));
        party.settle();
    }
}

void leaveAndGoHome(Driver& driver) {
    driver.wait(5);
    driver.tap(Driver::sees("huicheng") ? "huicheng" : "complete");
    // Both questions are optional and are answered in this order if they appear.
    for (const char* answer : {"LC_yes_btn", "btn_gohome"}) {
        if (Driver::sees(answer)) driver.tap(answer);
    }
    driver.waitFor("SettlementScene");
    driver.wait(3);
    if (!Driver::sees("=Go home")) driver.tap("Button_start");
    goHome(driver);
    driver.tap(engine::Vec2(1200, 300));
    driver.wait(1);
}

// Gold or water, whichever the task pays.
void collectAndCheckPay(Driver& driver, int taskId, const std::string& tab) {
    // Adding both together spares the test from knowing which one is paid: 100 gold and 20 water
    // make 120, and a reward of 50 of either makes 170.
    const auto purse = [] { return player().getGold() + player().getResource(enumResourceType::Water); };
    // Must be worked out before the reward is tapped. Only the first reward entry is counted, so
    // that entry has to be the gold or water.
    const int expected = purse() + task(taskId)->getRewards().begin()->second;
    openFromHud(driver, "btn_renwu");
    driver.tap(tab);
    driver.tap("LC_btn_get_reward#0");
    driver.wait(1);
    EXPECT_EQ(purse(), expected);
    EXPECT_EQ(task(taskId)->getTaskState(), TaskObject::STATE_REWARDED);
}

TEST(QuestRun, AQuestIsOfferedAdvancedInItsDungeonAndPaidOnce) {
    constexpr int kSpiltWork = 1;
    // Outlives the three games below, which is what lets each continue from the save of the one
    // before.
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_renwu");
        driver.tap("TaskDialog/btnClose");
        Explorer(driver).setOut(1);
        EXPECT_EQ(driver.textOf("task_goal"), "0/3 ");
        hunt(driver, kSpiltWork);
        EXPECT_EQ(driver.textOf("task_goal"), "Done");
    });
    playGame(save, [](Driver& driver) {
        Explorer party(driver);
        // The dungeon is taken up again from the save, so the completed state has to survive
        // leaving the game in mid-trip.
        party.resume();
        party.settle();
        leaveAndGoHome(driver);
        collectAndCheckPay(driver, kSpiltWork, "LC_btn_meanLine");
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        EXPECT_EQ(task(kSpiltWork)->getTaskState(), TaskObject::STATE_REWARDED);
        EXPECT_FALSE(TaskManager::getInstance()->hasCompletedTask());
    });
}

TEST(QuestRun, ANewMonthPostsBountiesWhoseQuarryIsMetOnceAccepted) {
    playGame([](Driver& driver) {
        enterCastle(driver, 30);
        returnAfter(driver, kDaysPerMonth);
        driver.tap(engine::Vec2(1200, 300));
        openFromHud(driver, "btn_renwu");
        driver.tap("LC_btn_branchLine");
        EXPECT_EQ(screen::findAll("LC_btn_accept").size(), 2u);
        // The button carries its task, which tells the test what was posted. The id and level are
        // copied out before accepting, as the hunt needs both.
        const TaskObject* bounty = Driver::find("LC_btn_accept#0")->getUserObject<TaskObject>();
        const int id = bounty->getTaskId();
        const int ground = bounty->getTargetLevels().front();
        driver.tap("LC_btn_accept#0");
        driver.tap("TaskDialog/btnClose");

        Explorer(driver).setOut(ground, 15);
        hunt(driver, id);
        leaveAndGoHome(driver);
        collectAndCheckPay(driver, id, "LC_btn_branchLine");
    });
}

}  // namespace
