/*
 * Builds the region map screen, brings it up in stages and turns touches into openings, drags and
 * dismissals. init makes the scrolling map first, because the level list and difficulty setups
 * look for their widgets in it; the start button and the hints follow on timers after entry. A
 * press records a building in m_touchedBuilding, a move may drop it, and the release hands over to
 * isSelectBuilding. A dragged hero, marked by m_dragCopy, takes the release for itself before
 * buildings or panels are considered.
 */
#include "dungeon/entry/InstanceScene.h"

#include "app/CSBCreator.h"
#include "app/HueHelper.h"
#include "app/Loading.h"
#include "castle/Services.h"
#include "castle/town/HubWidgets.h"
#include "devtools/DeveloperPanel.h"
#include "devtools/levelTestPanel.h"
#include "dungeon/entry/LevelRules.h"
#include "tasks/TipController.h"

using namespace engine;
using namespace services;

namespace {
constexpr float kSecondPhaseDelay = 0.5f;
constexpr float kTouchLockTime = 0.3f;
constexpr float kFirstHintDelay = 0.3f;
constexpr float kTapSlop = 10;  // points a finger may wander and still tap; past that it drags the map
}  // namespace

Scene* InstanceScene::createScene() {
    return Scene::holding<InstanceScene>();
}

InstanceScene::~InstanceScene() {
    // The owner id is the one applyHue registers under, so this gives up what the scene set there.
    HueHelper::getInstance()->releaseHues(kHueOwner);
}

// initInstanceScene must come first, as later steps need m_rootNode and m_buildingBg.
// checkNewLevel follows initLevelSelectUI because it walks m_dungeonLevels, which is filled there.
bool InstanceScene::init() {
    if (!initInstanceScene()) return false;
    initLevelSelectUI();
    initQuestPanel();
    initTeamPanel();
    checkUnlockNightmare();
    checkNewLevel();
    if (profile().getIsGmShow()) initTestlayer();
    return true;
}

bool InstanceScene::initInstanceScene() {
    m_rootNode = CSBCreator::create("InstanceScene.csb");
    if (!m_rootNode) return false;
    // On a window wider than the layout the root still spans it, so that what stands by its right edge does too.
    const Size laidOut = m_rootNode->getContentSize();
    // A layout 960 wide in a window 1200 wide gets a root of 1200; in a window 800 wide it keeps
    // 960.
    m_rootNode->setContentSize({std::max(laidOut.width, winSize().width), laidOut.height});
    m_rootNode->setAnchorPoint(anchor::kCenter);
    addCentred(this, m_rootNode);
    strings().initLocationText("InstanceScene", m_rootNode);
    setBuildingNamesAtOneSize();
    hub::fillBadges(m_rootNode);
    listenForTouches(false);

    m_mapScroll = require<ScrollView>("scrollbg");
    // Touches on the map must also reach the scene's own handlers, which look for the buildings.
    m_mapScroll->setSwallowTouches(false);
    m_mapScroll->setContentSize(winSize());
    // The root is centred, so the window's origin has to be converted into the root's space.
    m_mapScroll->setPosition(m_rootNode->convertToNodeSpace({}));
    m_mapScroll->scrollToPercentHorizontal(50);
    m_buildingBg = m_mapScroll->require<ImageView>("bg");
    hub::coverWindow(m_buildingBg);

    m_backButton = hub::addBackButton(this, zorder::kCornerButton, [] {
        playSound("deep_click");
        Loading::gotoLoadingScene(JUMP_CASTLE_FROM_SELECT);
    });
    m_backButton->setPressedZoomEnabled(true);
    disableTouch();
    return true;
}

// The buildings' names are read as one set across the map: a long one shrinks them all alike.
void InstanceScene::setBuildingNamesAtOneSize() {
    std::vector<Node*> names;
    for (const level_rules::Site& site : level_rules::sites()) {
        if (Node* name = m_rootNode->find(std::string("LC_") + site.name)) names.push_back(name);
    }
    kit::setAtOneSize(names);
}

void InstanceScene::initTestlayer() {
    auto* panel = make<levelTestPanel>();
    // Parked one window height below the screen. The tag lets onInstanceClicked find the panel
    // later.
    panel->setPosition(0, -winSize().height);
    addChild(panel, zorder::kTopmost, kTestPanelTag);
    developer_panel::addToggle(this, 2, zorder::kCornerButton,
                               [panel] { panel->getIsShow() ? panel->hide() : panel->show(); });
}

void InstanceScene::disableTouch() {
    setListenersPaused(true);
    m_backButton->setOpacity(0);
    runAction(act::callAfter(kTouchLockTime, [this] {
        // If another screen has taken over by now, the listeners stay paused and the button stays
        // transparent.
        if (ui().getUIStatus() != UIStatusDungeonSelect) return;
        setListenersPaused(false);
        m_backButton->runAction(act::fadeIn(kSlideTime));
    }));
}

void InstanceScene::onEnter() {
    ui().setMainScene(this);
    Layer::onEnter();
    profile().clearPrepared();
    ui().createHeadListLayer();
    ui().pushUIStatus(UIStatusDungeonSelect);
    scheduleOnce("secondPhaseInit", kSecondPhaseDelay, [this] { secondPhaseInit(); });
    // checkUnlockNightmare left the difficulty buttons above their places; this slides them in.
    showSwitchDFButton();
}

void InstanceScene::secondPhaseInit() {
    ui().showBottomInfo(true);
    // m_startButton is null until this point, half a second after entry.
    m_startButton = hub::addBottomButton(this, kit::uiText("btn_goDungeon"), [this] { startRun(); });
    updateStartBtn();
    CastleUIManager::correctSafeArena(this);
}

void InstanceScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    runAction(act::callAfter(kFirstHintDelay, [this] {
        if (ui().getUIStatus() != UIStatusDungeonSelect) return;
        m_tipController = TipController::create();
        m_tipController->loadInstanceTips(this);
        m_tipController->showNextTip(kPickSite);
    }));
    ui().setSceneEnterFinished();
}

void InstanceScene::hintSoon(std::function<void(TipController&)> step) {
    constexpr float kAfterSliding = 0.5f;
    runAction(act::callAfter(kAfterSliding, [this, step = std::move(step)] {
        // Both conditions are tested when the delay ends, not when the hint is asked for. The
        // controller itself is created on a timer, so it can still be null here.
        if (m_tipController && ui().getUIStatus() == UIStatusDungeonSelect) step(*m_tipController);
    }));
}

void InstanceScene::onExit() {
    // The team picked for a run that is starting has to outlive this scene; on any other exit it
    // is dropped.
    if (!m_isStarting) profile().clearPrepared();
    hub::leaveUiService(this);
    Layer::onExit();
}

bool InstanceScene::onTouchBegan(const Touch& touch) {
    ui().hideItemGODetail();
    TipController::hideTip();
    selectPrepareHero(touch.location);
    // Forgets the building of the previous touch, which stays recorded while its level list is
    // open.
    setBuildingEffect(false);
    if (touchBadges(touch.location)) return false;

    const auto touched =
        std::ranges::find_if(m_buildings, [&](Widget* site) { return site->containsWorldPoint(touch.location); });
    // While a list is open no building is recorded, so the release closes that list instead of
    // opening another.
    if (touched != m_buildings.end() && !m_isLevelListShown) {
        m_touchedBuilding = *touched;
        setBuildingEffect(true);
    }
    return true;
}

bool InstanceScene::touchBadges(Vec2 point) {
    if (require("day_bg")->containsWorldPoint(point)) {
        hub::showCalendarBox();
    } else if (require("discovery_panel")->containsWorldPoint(point)) {
        hub::showDiscoveryBox(kit::kTitleColor);
    } else {
        return false;
    }
    return true;
}

void InstanceScene::onTouchMoved(const Touch& touch) {
    if (m_dragCopy) m_dragCopy->setPosition(touch.location);
    // The map follows a drag, so the place stays under the finger: a drag must not open it on release.
    const bool dragged = (touch.location - touch.start).length() >= kTapSlop;
    // Ten points exactly already count as a drag: a move of 6 across and 8 up has length 10.
    if (m_touchedBuilding && (dragged || !m_touchedBuilding->containsWorldPoint(touch.location))) {
        setBuildingEffect(false);
    }
}

void InstanceScene::onTouchEnded(const Touch& touch) {
    if (m_dragCopy) {
        // The dragged head hangs above the finger, and either may be what the player aims with.
        const int slot = slotAt(touch.location);
        const Vec2 head = touch.location + Vec2{0, m_teamSlots[0]->getContentSize().height / 2};
        // The slot under the finger wins, and the point half a slot higher is tried only if there
        // is none. When both miss, kNoSlot is passed on.
        return replacePrepareHero(slot != kNoSlot ? slot : slotAt(head));
    }
    const auto isOn = [&](const Node* panel) { return panel->containsWorldPoint(touch.location); };
    // With a level chosen, a release on either panel leaves the selection and the open list as
    // they are.
    if (m_selectedLevelInfo && (isOn(m_selectHeroPanel) || isOn(m_questPanel))) return;

    const bool opened = isSelectBuilding(touch.location);
    hideQuest(true);
    if (!opened) hintSoon([](TipController& hints) { hints.showSpecificTip(kPickSite); });
}

void InstanceScene::onTouchCancelled(const Touch&) {
    if (m_dragCopy) replacePrepareHero(m_draggedSlot);
    setBuildingEffect(false);
}
