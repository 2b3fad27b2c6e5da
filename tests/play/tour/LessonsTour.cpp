/*
 * Plays the tutorial lessons through to the introduction that follows them, and photographs the
 * sheets a player can open in a dungeon. The lessons are passed by a Pupil, which calls back on
 * pages and moves; the callbacks take the pictures and check the hint at the way out of the last
 * battle. The dungeon tour goes from the map's help and bag into a fight, and waits for a hero's
 * turn before it opens anything there.
 */
#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Explorer.h"
#include "tests/play/Hints.h"
#include "tests/play/Journeys.h"
#include "tests/play/Pupil.h"
#include "tests/play/Tour.h"
#include "ui/CastleUIManager.h"

using namespace play;

namespace {

constexpr float kIntroductionSeconds = 60;

const Tour kLessons("lessons", [](Driver& driver) {
    Pupil pupil(driver);
    int pages = 0;
    pupil.onPage = [&] { driver.picture(engine::formatText("lesson-page-%02d", ++pages)); };
    int lessonSeen = 0;
    bool wasToldToRun = false;
    pupil.onMove = [&] {
        const int lesson = TutorialManager::getInstance()->getRunningLessonId();
        // A picture is taken only when the lesson changes: with lessonSeen at 0, a move in lesson
        // 1 takes lesson-1, and further moves in lesson 1 take nothing.
        if (std::exchange(lessonSeen, lesson) != lesson) driver.picture(engine::formatText("lesson-%d", lesson));
        // The order of the two conditions matters: wasToldToRun is set only once tip_text is on
        // screen, and from then on the hint is not checked again.
        if (Driver::sees("tip_text") && !std::exchange(wasToldToRun, true)) {
            expectHint(driver, "tip_tutorial_01", "taopao");
        }
    };
    pupil.passLesson(tutorial::kLessonCount);
    if (!wasToldToRun) driver.noteProblem("nothing pointed at the way out of the last battle");
    driver.wait(1);
    driver.picture("lessons-passed");

    driver.waitFor("GameIntroduceDialog");
    // The hint appears when the introduction has finished, so this wait gets a limit of its own,
    // 60 seconds.
    driver.waitUntil([] { return Driver::sees("tip_text"); }, "the end of the introduction", kIntroductionSeconds);
    driver.wait(0.5f);
    expectHint(driver, "tip_startGame_01", "GameIntroduceDialog");
    driver.tap("GameIntroduceDialog");
    driver.waitFor("TutorialDialog");
    if (Driver::sees("tip_text")) driver.noteProblem("the introduction's hint outlives it");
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
    CastleUIManager::sharedInstance()->showBagDialog(ContainerBag, {}, true);
    driver.wait(1);
    driver.picture("dungeon-bag");
    CastleUIManager::sharedInstance()->hideBagDialog();
    driver.waitGone("Bag");

    // Needs at least one group of monsters on the level, as front() of an empty list is undefined.
    party.walkTowards(nodesOfType(enumMapNodeType::group).front()->getPositionX());
    driver.waitUntil(
        [] {
            // There may be no acting fighter yet, so the pointer is tested before its state is
            // read.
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
