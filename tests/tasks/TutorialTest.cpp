/*
 * Checks the tutorial: chains of steps, the dialog that types them out, lesson check points, hints
 * that point at the screen and the heroes lent for lessons. The fixture adds small chains to the
 * tables, and asking the manager for a chain's first step brings up the next step still unseen.
 * What was shown is remembered by the managers and not by the dialog or hint object, so the order
 * of the calls within a test matters.
 */
#include "dungeon/map/MapManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskPanel.h"
#include "tasks/TipController.h"
#include "tasks/TutorialDialog.h"
#include "tasks/TutorialManager.h"
#include "tests/model/ModelFixture.h"

using namespace engine;

namespace {

class Tutorials : public ModelFixture {
protected:
    Tutorials() {
        addStep(201, 202), addStep(202, 201);  // a circle
        // A next id of 0 ends the chain.
        addStep(211, 212), addStep(212, 0);
        // Step 999 does not exist, so 221 has to count as the last of its chain.
        addStep(221, 999);
        // The second step also needs discovery level 50, which a new game does not have.
        addStep(231, 232), addStep(232, -1, 50);
        startInCastle();
        tutorials().setLoginData();
    }

    static TutorialManager& tutorials() { return *TutorialManager::getInstance(); }

    static void addStep(int id, int next, int discovery = 0) {
        GameData::addTutorialInfo2Map({.id = id,
                                       .nextId = next,
                                       .description = "Step " + std::to_string(id),
                                       .file = "gold_icon.png",
                                       .type = 1,
                                       .discovery = discovery});
    }

    // What asking for the step brings up, or nothing.
    static std::string ask(int id, bool force = false) {
        // Shows the step, waits for the dialog, reads its words and closes it again, so that each
        // call begins with no dialog open. The length of 1000 is more than a test step has, so the
        // text comes back whole even if typing has not finished.
        tutorials().showTutorial(id, force);
        wait(1);
        TutorialDialog* dialog = ui().getTutorialDialog();
        if (!dialog) return {};
        std::string words = dialog->getContenByLength(1000);
        dialog->hideDialog(true);
        return words;
    }
};

TEST_F(Tutorials, AskingAgainWalksTheChainAndStopsAtItsLastSoundStep) {
    for (const int first : {201, 211}) {
        EXPECT_EQ(ask(first), "Step " + std::to_string(first));
        EXPECT_EQ(ask(first), "Step " + std::to_string(first + 1));
        // 202 leads back to 201, which was already seen. The chain must stop there instead of
        // going round again.
        EXPECT_EQ(ask(first), "");
        EXPECT_EQ(tutorials().findSerialTutorId(first), first + 1);
    }
    EXPECT_EQ(ask(221), "Step 221");
    EXPECT_EQ(tutorials().findSerialTutorId(221), 221);
}

TEST_F(Tutorials, AStepWaitsForItsDiscoveryLevelUnlessForcedAndIsRemembered) {
    EXPECT_EQ(ask(231), "Step 231");
    // Reloads what was saved. If step 231 had been forgotten, the next line would show it again;
    // the empty answer means that the chain moved on to 232 and is held back by its level.
    tutorials().loadTutorData();
    EXPECT_EQ(ask(231), "");
    EXPECT_EQ(ask(232, true), "Step 232");
}

TEST_F(Tutorials, ASecondStepReplacesThePictureAndTypesFromTheStartAndATapWhileTypingShowsItWhole) {
    tutorials().showTutorial(201);
    wait(1);
    TutorialDialog* dialog = ui().getTutorialDialog();
    const int children = dialog->getRoot()->getChildrenCount();
    // The first dialog is still open, so the second step has to reuse it. An unchanged number of
    // children shows that the old picture was removed when the new one was added.
    tutorials().showTutorial(211);
    // Only a few frames pass, so the text is still being typed when the tap comes.
    step(5);
    EXPECT_EQ(dialog->getRoot()->getChildrenCount(), children);
    EXPECT_NE(dialog->require<Text>("lc_description")->getString(), "Step 211");
    // While the text is being typed, a tap completes it and must not close the dialog.
    tap({10, 10});
    ASSERT_EQ(ui().getTutorialDialog(), dialog);
    EXPECT_EQ(dialog->require<Text>("lc_description")->getString(), "Step 211");

    // Gives the typing time to go on, which would spoil the completed text if the tap had not
    // stopped it.
    wait(1);
    EXPECT_EQ(dialog->require<Text>("lc_description")->getString(), "Step 211");
    tutorials().showTutorial(101);  // a lesson's page, for which this layout has no frame
    tutorials().showTutorial(221);
    wait(1);
    // The text has been typed in full by now, so the same tap closes the dialog.
    tap({10, 10});
    EXPECT_EQ(ui().getTutorialDialog(), nullptr);
}

TEST_F(Tutorials, ALessonPassesAtItsLastCheckPointAndTheNinthIsNeverSkippedOnLoading) {
    tutorials().setRunningLessonId(9);
    // Two points are set, so the first check leaves one open and the second passes the lesson.
    tutorials().setPointCount(2);
    EXPECT_FALSE(tutorials().checkPoint());
    EXPECT_TRUE(tutorials().checkPoint());
    EXPECT_FALSE(tutorials().IsAnyMoreLesson());
    tutorials().loadCompleteLesson();
    // Lesson 9 has just been passed, yet loading must leave it as the running lesson and not move
    // on.
    EXPECT_EQ(tutorials().getRunningLessonId(), 9);
}

TEST_F(Tutorials, AHintsWordsStandOnTheSideOfTheQuarterOfTheWindowThatItPointsInto) {
    const Size window = winSize();
    const struct {
        // A place as a fraction of the window, so the cases hold at any window size.
        Vec2 share;
        Vec2 wordsAnchor;
    } cases[] = {
        {{0.1f, 0.9f}, anchor::kTopLeft},      {{0.1f, 0.02f}, anchor::kBottomLeft},
        {{0.3f, 0.98f}, anchor::kBottomRight}, {{0.3f, 0.02f}, anchor::kTopRight},
        {{0.3f, 0.6f}, anchor::kBottomRight},  {{0.7f, 0.9f}, anchor::kTopRight},
        {{0.7f, 0.1f}, anchor::kBottomRight},
    };
    // Height and side both matter: at 0.3 across, the heights 0.98 and 0.6 give one corner and
    // 0.02 another, while 0.1 across differs again.
    for (const auto& [share, wordsAnchor] : cases) {
        TipController::showTipAni(window.at(share), "Here", "");
        EXPECT_EQ(scene()->require<Text>("tip_text")->getAnchorPoint(), wordsAnchor) << share.x << ", " << share.y;
    }
}

TEST_F(Tutorials, AHintFollowsOnlyTheRightReportsAndShowsOnce) {
    Node* root = loadLayout("GraveYard.csb");
    scene()->addChild(root);
    RefPtr<TipController> hints = TipController::create();
    hints->loadGraveyardTips(root);
    const auto words = [] { return scene()->require<Text>("tip_text")->getString(); };

    // A report of 2 before the first hint has been shown must be ignored.
    hints->showNextTip(2);
    EXPECT_FALSE(hints->isTipAniVisible());
    hints->showNextTip(1);
    const std::string first = words();
    // The first hint is not ended by this report, and the following 2 still brings up another one.
    hints->showNextTip(TipController::kFinished);
    hints->showNextTip(2);
    EXPECT_NE(words(), first);
    hints->showSpecificTip(1);
    EXPECT_EQ(words(), first);
    hints->showNextTip(2);
    hints->showNextTip(TipController::kFinished);
    EXPECT_FALSE(hints->isTipAniVisible());

    // A new controller on the same layout shows nothing, so the hints already seen are remembered
    // outside the controller.
    hints = TipController::create();
    hints->loadGraveyardTips(root);
    hints->showSpecificTip(1);
    EXPECT_FALSE(hints->isTipAniVisible());
}

TEST_F(Tutorials, TheTutorialsTaskPanelDoesWithoutListsAndLock) {
    MapManager::getInstance()->setMapMode(enumMapMode::Tutorial);
    TaskPanel* panel = TaskPanel::create();
    screen()->addChild(panel);
    // The tutorial's panel has no lists to refresh, and the event must pass without harm.
    TaskManager::dispatchContentChangeEvent();
    panel->loadTutorCondition("Walk");
    wait(6);
    EXPECT_FALSE(panel->getHasTask());
}

}  // namespace

TEST_F(Tutorials, ALessonHeroKeepsTheLessonsFiguresWhenArmed) {
    using enum EnumBaseProperty;
    HeroData* hero = tutorials().getLessonHeroes().front();
    const auto final = [hero](EnumBaseProperty property) { return hero->getProperty(property, PropComeFrom::Final); };
    const float unarmed = final(Attack);

    // Putting the weapon on comes first, since the calculation on the next line is what brings it
    // into the final figures.
    hero->setEquipment(EnumEquipmentType::Weapon, icon(kSword));
    hero->caculateFinalProperty(false);

    // The higher attack proves that the figures were worked out anew, so the values below were
    // kept through that calculation and are not just left from before it.
    EXPECT_GT(final(Attack), unarmed);
    EXPECT_FLOAT_EQ(final(Trap), 0.3f);
    EXPECT_FLOAT_EQ(final(Runaway), 0.4f);
    EXPECT_FLOAT_EQ(final(DeathRes), 0);
}
