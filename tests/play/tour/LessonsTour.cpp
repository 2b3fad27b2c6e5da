#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/Pupil.h"
#include "tests/play/Tour.h"

using namespace play;

namespace {

const Tour kLessons("lessons", [](Driver& driver) {
    Pupil pupil(driver);
    int pages = 0;
    pupil.onPage = [&] { driver.picture(engine::formatText("lesson-page-%02d", ++pages)); };
    pupil.passLesson(tutorial::kLessonCount);
});

const Tour kDungeonSheets("dungeon_sheets", [](Driver& driver) {
    enterCastle(driver);
    TaskManager::getInstance()->loadTaskData();
    Explorer party(driver);
    party.setOut(1);
    driver.tap("btn_help");
    driver.picture("help-map");
    driver.tap("closeHelp");
    driver.wait(6);
    driver.picture("task-tab");

    party.walkTowards(nodesOfType(enumMapNodeType::group).front()->getPositionX());
    driver.waitUntil(
        [] {
            const RoundActor* acting = GameControlManager::sharedInstance()->getControlActor();
            return acting && acting->getRoundState() == enumRoundState::WaitingForPlayer;
        },
        "a hero's turn");
    driver.tap("btn_help");
    driver.picture("help-battle");
    driver.tap("closeHelp");
    const RoundActor* enemy = Explorer::scene().livingOf(EnumCampMask::EnemyMask).front();
    driver.hold(enemy->getSlotBox().center(), 1);
    driver.picture("monster-sheet");
    driver.tap("Button_tap");
    driver.picture("monster-sheet-drops");
});

}  // namespace
