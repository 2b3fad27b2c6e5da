// Building the screen, entering or resuming a run, and the frame.

#include "dungeon/scene/ScrollMapScene.h"

#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "dungeon/Services.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/MapHeroSelect.h"
#include "dungeon/scene/QuestionDialog.h"
#include "dungeon/scene/SceneConstants.h"
#include "model/HeroData.h"
#include "net/NetworkManager.h"
#include "storage/DBManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"
#include "ui/PageExpander.h"

using namespace engine;
using namespace dungeon;

namespace {
constexpr float kStepSeconds = 0.01f;
constexpr float kSaveInterval = 1;
constexpr float kOrderCheckDelay = 5;
constexpr float kVisionScale = 3;
constexpr float kWallHeight = 538;
constexpr int kMostRooms = 11;
}  // namespace

Scene* ScrollMapScene::createScene() {
    return Scene::holding<ScrollMapScene>();
}

ScrollMapScene::ScrollMapScene() : m_tipController(TipController::create()) {
    control().setHeroFace(EFaceOritation::Right);
}

ScrollMapScene::~ScrollMapScene() = default;

bool ScrollMapScene::init() {
    setAnchorPoint(anchor::kBottomLeft);
    control().setMainScene(this);
    control().loadAccidentQueue();
    formation().prepareToBattle(this);
    presentation().setMainScene(this);
    mapModel().setMainScene(this);

    initBattleInput();
    initCommonUI();
    ui().pushUIStatus(UIStatusDungeonMap);
    createPageExpander();
    createRetreatBtn();
    createTaskPanel();
    createMapTitle();
    createResourcePanel();
    showTutorialBtn();

    createLightRender();
    initVisionRadius(kVisionScale);
    openOrCloseHalo();
    return true;
}

void ScrollMapScene::createPageExpander() {
    m_pageExpander = PageExpander::create(ContainerBag);
    m_pageExpander->setOnFullYesClick([this](Object*) { onFullYesClicked(); });
}

void ScrollMapScene::onFullYesClicked() {
    if (MapControlDialog* dialog = hud()) dialog->getHeroSelect()->showBagInfo();
}

void ScrollMapScene::addMapBackground() {
    NineSlice* area = NineSlice::create("guochangbg.png", {winSize().width, winSize().height - kWallHeight});
    area->setAnchorPoint(anchor::kBottom);
    area->setPosition(winSize().width / 2, 0);
    addChild(area, z::kBottomArea, BattleUIManager::kBottomAreaTag);
}

// ---- The stage

void ScrollMapScene::onEnter() {
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): entering the dungeon starts no battle.
    Layer::onEnter();
    m_isSceneReady = m_isLeaving = false;
    SoundPlayer::getInstance()->playMapMusic();
    ui().setHerolistType(HeroDetailType::MapControl);
    profile().setIsCanAskCommen(false);
    TaskManager::getInstance()->clearDroppedItems();
    scheduleSavePoint();
    addMapBackground();

    enterRun();
    updateBlessIcon();
    control().updateLurkStatus();

    notifications().observe(this, msg::kDigComplete, [this] { stopDigMode(); });
    notifications().observe(this, msg::kResourceChanged, [this] { refreshResourcePanel(); });
    notifications().observe(this, msg::kRoleDead,
                            [this](Object* fighter) { onReceivedRoleDead(dynamic_cast<RoundActor*>(fighter)); });
    notifications().observe(this, msg::kSelectAnswer, [this](Object* answer) {
        if (const auto* index = dynamic_cast<Boxed<int>*>(answer)) onReceivedSelectAnswer(index->value);
    });

    checkRoom(false);
    checkGoHomeBtn();
    updateDiscoveryPercent();
    m_isSceneReady = true;
    NetworkManager::sharedInstance()->tryMakeupLoss();
}

void ScrollMapScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    updateLineMap();
    ui().setSceneEnterFinished();
    scheduleOnce("orders", kOrderCheckDelay, tryToMakeup);
    DBManager::getInstance()->clearRestartTime();
}

// Any jump, not only going home (the back key's or the developer's), lets this screen fade out while the loading
// screen unloads its pictures; from the moment the next screen has the stage it neither plays nor redraws.
bool ScrollMapScene::hasLeftStage() {
    if (!m_isLeaving && getParent() && getParent() != director().getRunningScene()) {
        m_isLeaving = true;
        unscheduleAll();
    }
    return m_isLeaving;
}

// Asks after purchases that were paid for but never delivered.
void ScrollMapScene::tryToMakeup() {
    NetworkManager::sharedInstance()->requestOrder();
    NetworkManager::sharedInstance()->requestQuickOrder();
}

void ScrollMapScene::onExit() {
    notifications().removeAll(this);
    unscheduleAll();

    // Half way through a slide, the view could lie on the wrong side of a barrier.
    if (m_currentFloorLayer && control().getPlayerAction() == PlayerAction::ChangingFloor) {
        m_currentFloorLayer->setPosition(m_floorDestination);
    }
    mapModel().saveScrollMap();
    clearBattleGround();
    SoundPlayer::getInstance()->stopMoveStep();
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the dungeon leaves in its own order, the run saved first.
    Layer::onExit();
    scheduler().setTimeScale(1);

    control().clearMainScene();
    mapModel().setMainScene(nullptr);
    formation().setmainScene(nullptr);
    presentation().setMainScene(nullptr);
    presentation().removeFromParent();
    // During a fade the next screen has taken the service over already.
    if (ui().getMainScene() == this) ui().clearMainScene();
    removeChildByName(kLessonBoxName);
}

// ---- Entering a run

void ScrollMapScene::enterRun() {
    if (mapModel().isTutorial()) {
        TutorialManager::getInstance()->lessonStartCountMap.clear();
        return startLesson(TutorialManager::getInstance()->getRunningLessonId());
    }
    if (!hasPlayableMap()) {
        kit::report("the run has no map");
        profile().setMissionStatus(enumMissionState::GaveUp);
        return scheduleOnce("leave", 0, [this] { leaveDungeon(); });
    }

    m_levelType = static_cast<enumLevelCompleteType>(mapModel().getEntranceFloor()->type);
    switch (profile().getQuitStatus()) {
        case enumQuitStatus::InBattle: return resumeInBattle();
        case enumQuitStatus::Exploring: return resumeOnMap();
        default: return startNewRun();
    }
}

// A new run needs a door to come out of. A resumed one may not have kept it.
bool ScrollMapScene::hasPlayableMap() {
    if (mapModel().getDungeonContainer().empty()) return false;
    return isAnyOf(profile().getQuitStatus(), enumQuitStatus::Exploring, enumQuitStatus::InBattle) ||
           mapModel().getMainDoor();
}

void ScrollMapScene::startNewRun() {
    firstLoadDungeon(mapModel().getMapMode(), 0);
    if (mapModel().isEndless()) MapManager::setPlayingOnUnlimited(profile().getPlayinglevel());
    mapModel().saveScrollMap();
    giveDifficultyBlessing();
}

void ScrollMapScene::firstLoadDungeon(enumMapMode mode, int lesson) {
    MapManager& map = mapModel();
    m_isTeamOnMap = false;
    profile().saveGoInstance(true);
    profile().setReviveHeroTime(0);
    profile().setRefreshBlackShopTime(0, enumShopType::BlackMarket);

    if (mode == enumMapMode::Tutorial) {
        map.loadTutorialLevel(lesson);
    } else if (mode != enumMapMode::Endless) {
        profile().refreshBlackItem(map.getUnlockLevel());
        drops().setLeftMoney(DropsManager::getLevelDropMoney(map.getUnlockLevel()));
        drops().setLeftWater(DropsManager::waterWorth(drops().getLeftMoney()));
    }
    if (mode != enumMapMode::Endless) map.complementMapNode();
    map.correctLocation();

    ScrollMapNode* door = map.getMainDoor();
    if (!door) return;
    checkToFloor(door->getFloor(), {winSize().width / 2 - door->getPositionX(), 0});
    prepareLoadMapNode();

    for (HeroData* hero : profile().getSelectedHeroList()) hero->setBuffStr("");
    loadHero2ScrollMap(lesson);
    map.saveTeamPosBeforeBattle();
    moveHeroOutFromGate(door);
    if (mode != enumMapMode::Tutorial) markPartyInDungeon();
    if (mode == enumMapMode::Tower) control().addBless(enumBless::TowerLuck, 1, false, false);
    checkNearItem(false);
}

void ScrollMapScene::markPartyInDungeon() {
    for (HeroData* hero : profile().getSelectedHeroList()) {
        hero->setAppointStatus(AppointGoInstance);
        profile().saveHero(hero);
    }
}

void ScrollMapScene::giveDifficultyBlessing() {
    const enumDifficultMode difficulty = profile().getDiffcultMode();
    if (difficulty == enumDifficultMode::Normal) return;
    const enumBless curse = difficulty == enumDifficultMode::Hell ? enumBless::GreaterCurse : enumBless::Curse;
    // An endless run is cursed again at every resume; the curse weighs the same however often it is laid.
    presentation().blessHero(curse, 1, false, false);
}

void ScrollMapScene::restoreDungeon() {
    m_isTeamOnMap = true;
    if (!mapModel().isEndless()) mapModel().complementMapNode();
    checkToFloor(mapModel().getSavedFloorKey(), {mapModel().getSavedLayerX(), 0});
    prepareLoadMapNode();
    profile().loadBlackItems();
    control().restoreBless();
}

void ScrollMapScene::resumeInBattle() {
    restoreDungeon();
    m_currentRoom = MapManager::getRoom(mapModel().getBattleCellid());
    m_isResumedBattle = true;
    startBattle({});
}

void ScrollMapScene::resumeOnMap() {
    restoreDungeon();
    loadHero2ScrollMap(0);
    moveAllHeroToStandSlot(false);
    // The HUD opens as if the party were coming out of a door.
    control().setPlayerAction(PlayerAction::OutOfGate);
    showMapControlDialog();
    showResourcePanel();
    control().setPlayerAction(PlayerAction::Idle);
    checkNearItem(false);

    if (livingHeroes().empty()) {
        requireRevive();
    } else {
        checkDungeonComplete();
    }
    // An endless run may be taken up by a fresh party from the castle.
    if (mapModel().isEndless()) {
        profile().saveGoInstance(true);
        markPartyInDungeon();
        giveDifficultyBlessing();
    }
    resumeAccident();
    updateRestoreStandButton(std::ssize(livingHeroes()) == kPartySize);
}

void ScrollMapScene::prepareLoadMapNode() {
    for (const auto& [key, nodes] : mapModel().getDungeonContainer()) prepareFloorNodes(key);
}

void ScrollMapScene::prepareFloorNodes(int floorKey) {
    for (ScrollMapNode* node : mapModel().getNodes(floorKey)) {
        node->bindTexture();
        addTouchEventByType(node);
    }
}

// ---- Saving

void ScrollMapScene::scheduleSavePoint() {
    schedule(timer::kSavePoint, kSaveInterval, [this](float) {
        if (hasLeftStage()) return;
        const bool isSliding = control().getPlayerAction() == PlayerAction::ChangingFloor;
        if (m_isNeedSaveMap && m_isSceneReady && !isSliding) saveAndRedraw();
    });
}

void ScrollMapScene::saveAndRedraw() {
    m_isNeedSaveMap = false;
    mapModel().saveScrollMap();
    updateLineMap();
}

// ---- The HUD

MapControlDialog* ScrollMapScene::hud() const {
    return getChildByTag<MapControlDialog>(tag::kMapControl);
}

MapControlDialog* ScrollMapScene::showMapControlDialog() {
    const RoundActor* leader = getFirstOne(false);
    MapControlDialog* dialog = hud();
    if (!dialog) {
        dialog = MapControlDialog::create();
        if (!dialog) return nullptr;
        dialog->setMainScene(this);
        addChild(dialog, z::kHud, tag::kMapControl);
        if (mapModel().getRoomCount() > kMostRooms) kit::report("MAM()->getRoomCount() >= 12");
        dialog->initMapContenLayer(leader ? leader->getPosition() : mapModel().getTeamPosBeforeBattle(),
                                   mapModel().getRoomCount());
    }
    if (!dialog->getIsDialogShowing() && !dialog->getIsDialogShowed()) {
        float unusedScale = 1;
        const float lift =
            presentation().getBottomUIoffset(getChildByTag(BattleUIManager::kBottomAreaTag), dialog, unusedScale);
        dialog->showDialog(DialogAniBottom, 0, static_cast<int>(lift));
        // Its layout is fitted to the screen already. Shrunk once more by the screen fit, it would stand narrower
        // than the window on a narrow screen, and the help pictures laid over it would no longer cover it.
        dialog->setAnchorPoint(anchor::kBottomLeft);
    }

    updateLineMap();
    dialog->refreshHeroInfo();
    if (mapModel().isTutorial()) {
        dialog->setTutorTitle(mapText(formatText("lesson_%d", m_shownLesson)));
    } else if (const ScrollFloorLayer* floor = m_currentFloorLayer) {
        dialog->refreshDungeonName(floor->getInfo() ? localized(floor->getInfo()->local_name) : std::string(),
                                   floor->getFloorIndex(), floor->getKeyId() != 0);
    }
    return dialog;
}

void ScrollMapScene::enableMoveButtons(bool left, bool right) {
    if (MapControlDialog* dialog = hud()) dialog->updateMoveBtnStatus(left, right);
}

void ScrollMapScene::releaseMoveButtons() {
    if (MapControlDialog* dialog = hud()) dialog->releaseMoveBtn();
}

// ---- The frame

void ScrollMapScene::update(float dt) {
    if (!m_isSceneReady || hasLeftStage()) return;
    if (mapModel().isTutorial()) keepLessonGoalClear();
    seeThroughTaskPanel();
    checkItemInfo(dt);
    recycleHalo();
    control().updateAndRunAction(dt);

    const PlayerAction action = control().getPlayerAction();
    switch (action) {
        case PlayerAction::Battle: RoundBattleScene::update(dt); break;
        case PlayerAction::Walking:
        case PlayerAction::Idle:
            // A frame either steps or saves up for a step, never both. The party's pace is tuned to that, and
            // a frame that only saves up draws nothing new.
            if (m_stepAccumulator < kStepSeconds) {
                m_stepAccumulator += dt;
                return;
            }
            m_stepAccumulator -= kStepSeconds;
            if (action == PlayerAction::Walking) checkRoom(true);
            stepParty();
            if (action == PlayerAction::Idle) checkGuideMarks();
            break;
        case PlayerAction::IntoGate:
        case PlayerAction::OutOfGate: stepParty(); break;
        case PlayerAction::ChangingFloor:
            for (ScrollFloorLayer* layer : m_movingFloorLayers) layer->updateBgPos();
            break;
        default: break;
    }
    // The words over the heroes move with the walking steps, and in every frame while the party does not walk,
    // so that what it is told while it stands is not held back until it moves.
    if (action != PlayerAction::Battle) {
        for (RoundActor* hero : heroList) hero->updateInfo(dt);
    }
    renderLight();
}

int ScrollMapScene::getcurrentFloor() const {
    return m_currentFloorLayer ? m_currentFloorLayer->getFloorIndex() : -1;
}

ScrollMapScene::NodeList ScrollMapScene::floorNodes() const {
    return mapModel().getNodes(getcurrentFloor());
}

std::vector<RoundActor*> ScrollMapScene::livingHeroes() const {
    return livingOf(EnumCampMask::HeroMask);
}
