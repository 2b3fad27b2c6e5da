/*
 * Photographs the quest log with its bounties, and the steward's advice with the castle's help.
 * The quest tour prepares its tasks through the task manager before it opens the log, so that both
 * tabs have entries to show. The advice tour calls up two tutorials directly instead of playing up
 * to them.
 */
#include "player/PlayerManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Belongings.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"

namespace {

// Hands the task the full count for each of its targets at once; a target that asks for 3 gets 3.
// The id must exist in the loaded task model, as the pointer is used without a check.
void finish(int taskId) {
    TaskObject* task = TaskManager::getInstance()->loadTaskModel()->getTaskById(taskId);
    for (auto [target, count] : task->getTargets()) task->acquireItemForTask(target, count);
}

const play::Tour kQuestLog("quest_log", [](play::Driver& driver) {
    play::enterCastle(driver, 30);
    TaskManager* tasks = TaskManager::getInstance();
    // Makes bounties of tiers 0 and 3, dated 12 days ahead: on day 5 they get 17.
    for (const WantedLevel tier : {0, 3})
        tasks->generateWantedTasks(tier, PlayerManager::sharedInstance()->getDay() + 12);
    tasks->loadTaskData();
    finish(6);
    play::openFromHud(driver, "btn_renwu");
    driver.picture("quest-log");
    driver.tap("main_task_list/lc_task_name#0");
    driver.picture("quest-detail");
    driver.tap("Btn_detail_read");
    driver.picture("quest-story");
    driver.tap("btn_Back_Detail");
    driver.tap("btn_Back");
    driver.tap("LC_btn_branchLine");
    driver.picture("bounties");
    driver.tap("branch_task_list/lc_task_name#1");
    // The detail is photographed while the finger is still down, so the release comes after the
    // picture. If the icon is not found, the press lands on the default point.
    driver.press(driver.locate("task_icon_01").value_or(engine::Vec2()));
    driver.wait(0.5f);
    driver.picture("bounty-detail");
    driver.release();
});

const play::Tour kAdvice("advice", [](play::Driver& driver) {
    play::enterCastle(driver);
    TutorialManager::getInstance()->showTutorial(tutorial::kWelcome, true);
    driver.wait(8);
    driver.picture("advice");
    driver.tap("LC_Button_confirm");
    // The longest of the steward's words: after the first win, on quests, stairs and levers.
    constexpr int kAfterTheFirstWin = 11;
    TutorialManager::getInstance()->showTutorial(kAfterTheFirstWin, true);
    driver.wait(12);
    driver.picture("advice-after-the-first-win");
    driver.tap("LC_Button_confirm");
    driver.tap("btn_help");
    driver.picture("help-castle");
});

}  // namespace
