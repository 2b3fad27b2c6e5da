// The tutorial: its lessons follow each other on one screen, each on a map built afresh.

#include <algorithm>
#include <cmath>

#include "app/Loading.h"
#include "dungeon/Services.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TutorialManager.h"
#include "ui/BaseDialog.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;
using namespace dungeon;
using services::lessons;

namespace {
constexpr float kLessonPause = 3;
constexpr float kGoalGap = 12;
}  // namespace

void ScrollMapScene::startLesson(int lesson) {
    unschedule(timer::kBattleStart);
    presentation().hideBattlePanel(true);
    clearBattleGround();
    releaseMoveButtons();
    for (const auto& [floor, layer] : m_floorLayers) layer->unload();
    m_currentFloorLayer = nullptr;
    m_currentNode = nullptr;
    m_hiddenNodes.clear();
    m_returnedMonsterNodes.clear();
    m_infoBoxQueue.clear();
    m_restoreStandButton->setVisible(false);
    control().setHeroFace(EFaceOritation::Right);

    m_shownLesson = lesson;
    firstLoadDungeon(enumMapMode::Tutorial, lesson);
    ui().stopAndRemoveMsgInfo();
    showLessonCondition(lesson);
    lessons().setLessonStatus(LESSON_RUNNING);
    ++lessons().lessonStartCountMap[lesson];
    lessons().tutoShowCountMap.clear();
}

void ScrollMapScene::showLessonCondition(int lesson) {
    removeChildByName(kLessonBoxName);
    UnLockLevelBox* box = UnLockLevelBox::create("task_bg.png", "", {460, 0});
    box->addContent(mapText(formatText("lesson_condition_%d", lesson)), colors::kWhite, 24,
                    StringManager::sharedInstance()->isCanUseRichText(), false, Align::Left);
    box->show();
    box->setAnchorPoint(anchor::kTop);
    box->setPosition(winSize().width * 0.51f, winSize().height - 20);
    box->setScale(ui().getScaleFactor());
    addChild(box, z::kTaskPanel, kLessonBoxName);
    // On a narrow window the lesson's ribbon reaches the middle: the goal moves along to stand clear of it.
    if (m_mapTitle) {
        const float overlap =
            m_mapTitle->getBoundingBox().maxX() + kGoalGap * ui().getScaleFactor() - box->getBoundingBox().minX();
        if (overlap > 0) box->setPositionX(box->getPositionX() + std::ceil(overlap));
    }
    m_isLessonGoalCovered = false;
}

// A dialog's edge over the lesson's goal would leave it half read: the goal steps aside while a dialog covers it.
void ScrollMapScene::keepLessonGoalClear() {
    Node* goal = getChildByName(kLessonBoxName);
    if (!goal) return;
    const Rect box = goal->getWorldBox();
    const bool covered = std::ranges::any_of(getChildren(), [&box](const Node* child) {
        const auto* dialog = dynamic_cast<const BaseDialog*>(child);
        return dialog && dialog->isVisible() && dialog->frameBox().intersects(box);
    });
    if (covered == m_isLessonGoalCovered) return;
    m_isLessonGoalCovered = covered;
    goal->setVisible(!covered);
}

// Counts `node`, or with none an event, towards the lesson. True when that passes it.
bool ScrollMapScene::lessonCheckPoint(ScrollMapNode* node) {
    if (!mapModel().isTutorial() || lessons().getLessonStatus() != LESSON_RUNNING) return false;
    if ((node && !node->getIsCheckPoint()) || !lessons().checkPoint()) return false;

    lessons().setLessonStatus(LESSON_IDLE);
    if (lessons().IsAnyMoreLesson()) {
        ui().showImportantInfo(formatText(kit::msgText("lessonPass"), m_shownLesson), kLessonPause);
        delayJumpLesson();
        return true;
    }
    unscheduleUpdate();
    ui().showImportantInfo(kit::msgText("lessonComplete"), kLessonPause);
    // On the next step: the battle that ended the lesson is still handing its heroes back.
    scheduleOnce("graduate", 0, [] { profile().setCompleteTutorMode(); });
    scheduleOnce(timer::kLesson, kLessonPause, delayJumpCastle);
    return true;
}

void ScrollMapScene::resetLesson() {
    if (!lessons().IsAnyMoreLesson()) return;
    kit::toastMsg("missionFail");
    delayJumpLesson();
}

void ScrollMapScene::delayJumpLesson() {
    scheduleOnce(timer::kLesson, kLessonPause, [this] { startLesson(lessons().getRunningLessonId()); });
}

void ScrollMapScene::delayJumpCastle() {
    Loading::gotoLoadingScene(JUMP_CASTLE_FROM_DUNGEON);
}

// For developers: a button for every lesson.
void ScrollMapScene::showTutorialBtn() {
    if (!mapModel().isTutorial() || !profile().getIsGmShow()) return;
    for (int lesson = 1; lesson <= tutorial::kLessonCount; ++lesson) {
        const std::string title = formatText("tutorial_%d", lesson);
        // A close-up under way would play on into the next lesson, for a fighter who is no longer there.
        Button* button = kit::onClick(Button::create(), [this, lesson] {
            if (!control().getIsInCloseUp()) startLesson(lesson);
        });
        button->setTitleText(title);
        button->setTitleFontSize(16);
        button->setTitleColor(colors::kWhite);
        button->setPressedZoomEnabled(true);
        button->setScale(2);
        button->setAnchorPoint(anchor::kLeft);
        button->setPosition(winSize().at({0.9f, 0.85f - 0.05f * lesson}));
        addChild(button, z::kTitle, title);
    }
}
