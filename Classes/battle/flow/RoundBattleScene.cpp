/*
 * Sets up the battle layer, binds the shared battle services to it, and handles the start, the end
 * and the touches of a battle. On entering, the layer first binds the services, then in test mode
 * places the party and the first enemy group, and last gives the turn to the first fighter able to
 * act. The formation, control and presentation services are shared between battles, so this layer
 * clears them or lets go of them when it is done. The flag m_battleStarted guards the binding and
 * is dropped again by clearBattleGround.
 */
#include "battle/flow/RoundBattleScene.h"

#include <algorithm>
#include <cstdlib>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/view/BattleUIManager.h"
#include "battle/view/RoundBattleDialog.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/town/MainCastle.h"
#include "devtools/ControlPanel.h"
#include "devtools/TestManager.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/MapControlDialog.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using battle::control;
using battle::formation;
using battle::presentation;

namespace {

constexpr char kLongPressTimer[] = "battleLongPress";
constexpr int kDeveloperPanelTag = 501;
constexpr int kDeveloperZOrder = 28;
constexpr float kBackgroundY = 230;  // the wall stands on the panel

bool isTesting() {
    return TestManager::sharedInstance()->getStartTestMode();
}

// The battle test comes here without passing the loading screen.
void ensurePack(const std::string& pack, const char* picture) {
    // The picture serves as a probe: if its frame is known, the pack counts as loaded. Otherwise
    // atlases are added from number 0 up to the first number with no file, so they must be
    // numbered without gaps.
    if (frames().find(picture)) return;
    const auto sheet = [&](int n) { return formatText("pack/%s/%s%d.plist", pack, pack, n); };
    for (int n = 0; files::exists(sheet(n)); ++n) frames().addAtlas(sheet(n));
}

}  // namespace

Scene* RoundBattleScene::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(create(), 0, "RoundBattleScene");
    return scene;
}

RoundBattleScene* RoundBattleScene::create() {
    return make<RoundBattleScene>();
}

RoundBattleScene::~RoundBattleScene() {
    // The services outlive every battle layer.
    if (formation().getmainScene() == this) formation().setmainScene(nullptr);
    // Each service is released only if it still points here, since another layer may have
    // registered before this one is destroyed.
    if (presentation().getMainScene() == this) presentation().setMainScene(nullptr);
    if (control().getMainScene() == this) control().clearMainScene();
}

bool RoundBattleScene::init() {
    initBattleInput();
    MapManager::getInstance()->setMapMode(enumMapMode::Battle);
    // The packs must be in the frame cache before bg.png is looked up below, or the wall would be
    // a placeholder.
    ensurePack("battle", "selected_1.png");
    ensurePack("map_jianyu", "bg.png");
    initCommonUI();

    Sprite* background = Sprite::createOrPlaceholder("bg.png");
    background->setAnchorPoint(anchor::kBottom);
    background->setPosition(winSize().width / 2, kBackgroundY);
    addChild(background, 0, "background");

    // A window wider than the wall gets more of it, and its smaller panel a ground to stand on.
    for (const float side : {-1.f, 1.f}) {
        Sprite* wing = Sprite::createWithFrame(background->getSpriteFrame());
        // The ratios come to -0.5 and 1.5, one full width to either side of the middle, so the
        // copies join the wall's edges.
        wing->setPosition(background->getContentSize().at({0.5f + side, 0.5f}));
        background->addChild(wing);
    }
    // The same ground as under a dungeon's battle, which the panel's skirt stretches over.
    NineSlice* area = NineSlice::create("guochangbg.png", {winSize().width, kBackgroundY});
    area->setAnchorPoint(anchor::kBottom);
    area->setPosition(winSize().width / 2, 0);
    addChild(area, 0, BattleUIManager::kBottomAreaTag);
    return true;
}

void RoundBattleScene::initBattleInput() {
    scheduleUpdate();
    listenForTouches(false);
}

void RoundBattleScene::initCommonUI() {
    CastleUIManager& ui = *CastleUIManager::sharedInstance();
    ui.setMainScene(this);
    ui.showSettingIcon();
    ui.showHelpIcon();
    if (PlayerManager::sharedInstance()->getIsGmShow()) addDeveloperPanel();
    // A test keeps its own speed, so the stored one is not applied; onExit sets the scheduler back
    // to 1 after a test.
    if (!isTesting()) applyStoredSpeed();
    // The lambda holds a bare pointer to this layer, so onExit has to remove the observer.
    notifications().observe(this, msg::kCharactorTalkComplete, [this] { charactorTalkOver(); });
}

void RoundBattleScene::applyStoredSpeed() {
    PlayerManager::sharedInstance()->setTimeScale(battle::timeScale());
    scheduler().setTimeScale(static_cast<float>(battle::timeScale()));
}

void RoundBattleScene::addDeveloperPanel() {
    ControlPanel* panel = ControlPanel::create();
    panel->initUI();
    // Parked one window height down, out of view until the button shows it.
    panel->setPosition(0, -winSize().height);
    addChild(panel, kDeveloperZOrder, kDeveloperPanelTag);

    Button* toggle = Button::create("actor_config.png");
    toggle->setName("developerPanelButton");
    toggle->setPressedZoomEnabled(true);
    toggle->onClick([this] { onSettingBtnClicked(); });
    addChildAt(toggle, 0.55f, 0.95f, kDeveloperZOrder);
}

void RoundBattleScene::onSettingBtnClicked() {
    if (auto* panel = getChildByTag<ControlPanel>(kDeveloperPanelTag))
        panel->getIsShow() ? panel->hide() : panel->show();
}

void RoundBattleScene::addChildAt(Node* child, float xRatio, float yRatio, int zOrder) {
    child->setAnchorPoint(anchor::kBottomLeft);
    child->setPosition(winSize().at({xRatio, yRatio}));
    addChild(child, zOrder);
}

// ---- The standalone battle

void RoundBattleScene::onEnter() {
    Layer::onEnter();
    // Must come before any fighter is loaded, because it binds the formation and control services
    // to this layer. The first turn comes last, as it needs fighters to choose from.
    onBattleStart();
    if (isTesting()) {
        loadTestParty();
        loadNextTestGroup();
    }
    startFirstTurn();
}

void RoundBattleScene::onExit() {
    // Clears only while this layer is still the current battle world. The heroes are dropped
    // afterwards because clearBattleGround goes through their skills.
    if (battle::world() == this) clearBattleGround();
    heroList.clear();
    Layer::onExit();
    if (isTesting()) scheduler().setTimeScale(1);
    notifications().remove(this, msg::kCharactorTalkComplete);
}

void RoundBattleScene::loadTestParty() {
    PlayerManager& player = *PlayerManager::sharedInstance();
    // A reference to the player's own selection, so prepared heroes added here stay selected after
    // the battle.
    auto& party = player.getSelectedHeroList();
    for (HeroData* hero : player.getPreparedHeroes()) {
        if (!contains(party, hero)) party.push_back(hero);
    }
    for (HeroData* hero : party) formation().loadUnit2BattleGround(RoundActor::create(hero), battle::kNextFreeSlot);
}

bool RoundBattleScene::loadNextTestGroup() {
    TestManager& test = *TestManager::sharedInstance();
    std::vector<int> units;
    test.popGroup(units);
    // The position in the group is the slot: three units stand in 0, 1 and 2. An empty group means
    // that nothing was placed, and the result is false.
    for (std::size_t slot = 0; slot < units.size(); ++slot) {
        formation().loadUnit2BattleGround(formation().createActor(units[slot], 0, true, test.getMonsterLevel()),
                                          static_cast<int>(slot));
    }
    return !units.empty();
}

void RoundBattleScene::finishTest(EBattleResult result) {
    TestManager::sharedInstance()->stopTest(result);
    control().setGameStatus(enumGameStatus::Stopped);
    clearBattleGround();
    director().replaceScene(MainCastle::createScene(), Transition::crossFade(0.5f));
}

// ---- Start and end

void RoundBattleScene::onBattleStart() {
    // A second call does nothing until clearBattleGround has reset the flag, so the service nodes
    // are not added twice.
    if (std::exchange(m_battleStarted, true)) return;

    formation().prepareToBattle(this);
    addChild(&formation(), kFormationZOrder);
    control().prepareToBattle(this);
    addChild(&presentation(), kPresentationZOrder);
    presentation().setMainScene(this);
    presentation().showBattlePanel();
}

void RoundBattleScene::startFirstTurn() {
    control().setPlayerAction(PlayerAction::Battle);
    // May skip fighters without skills. With nobody left the status becomes Stopped, and update
    // then does no more work.
    RoundActor* first = nextActingFighter();
    control().setGameStatus(first ? enumGameStatus::Running : enumGameStatus::Stopped);
    if (!first) return;

    control().setControlActor(first, false);
    presentation().setSkillCover(!first->isOnHeroSide());
}

void RoundBattleScene::restart() {
    // The fighters stay in their lists; only the control service and the panel are prepared anew
    // before the first turn is chosen again.
    control().prepareToBattle(this);
    presentation().clearLevelData();
    presentation().showBattlePanel();
    startFirstTurn();
}

void RoundBattleScene::onBattleStop(EBattleResult) {
    // The standalone battle leaves its fighters on the field and only takes control away; any
    // other battle clears the ground at once.
    if (battle::isStandalone()) {
        control().setControlActor(nullptr, false);
    } else {
        clearBattleGround();
    }
    control().setGameStatus(enumGameStatus::Stopped);
}

void RoundBattleScene::clearBattleGround() {
    // Heroes outlive the battle, so their skills would otherwise go on naming enemies that are
    // dropped just below.
    for (const RoundActor* hero : heroList) {
        for (SkillData* skill : hero->getSkillVector()) skill->m_protentialTargets.clear();
    }
    enemyList.clear();
    formation().clearBattleData();
    presentation().clearLevelData();
    presentation().hideBattlePanel(false);
    control().clearBattleData();
    m_battleStarted = false;
}

// When the last fighters of both sides fall together, the battle is won.
bool RoundBattleScene::checkIsGameOver() {
    const bool won = livingOf(EnumCampMask::EnemyMask).empty();
    if (!won && !livingOf(EnumCampMask::HeroMask).empty()) return false;

    const EBattleResult result = won ? EBattleResult::Won : EBattleResult::Lost;
    for (RoundActor* hero : heroList) hero->clearDeadBuff();
    if (!isTesting()) {
        onBattleStop(result);
        return true;
    }

    // In a test, a beaten group gives way to the next one and the battle goes on, hence false. The
    // test finishes when no group is left or the heroes are beaten.
    control().clearGroupData();
    if (won && loadNextTestGroup()) return false;
    finishTest(result);
    return true;
}

void RoundBattleScene::sortRoleByStandSlot(EnumCampMask camp) {
    // The dead get the largest possible key and so end up last; slots 2, dead, 0 become 0, 2,
    // dead. The sort is stable, so the dead keep their order among themselves.
    std::ranges::stable_sort(listOf(camp), {}, [](const RoundActor* actor) {
        return actor->getIsDead() ? std::numeric_limits<int>::max() : actor->getStandingSlot();
    });
}

void RoundBattleScene::updateHeroSkillLv() {
    for (const RoundActor* hero : heroList) {
        for (SkillData* skill : hero->getSkillVector()) skill->setLevel(hero->getLevel());
    }
}

void RoundBattleScene::showGaussianBur() {
    for (RoundActor* actor : everyone()) {
        if (!actor->getIsShowCloseUp()) actor->setGaussianBlur();
    }
}

void RoundBattleScene::hideGaussianBur() {
    // Looked up by name and checked, because a derived screen with its own init need not have this
    // sprite.
    if (auto* background = getChildByName<Sprite>("background")) background->setProgram("ETC_Normal");
    for (RoundActor* actor : everyone()) {
        if (!actor->getIsShowCloseUp()) actor->clearBlur();
    }
}

// ---- Touches: a tap picks the ally to swap with, a long press opens a fighter's sheet.

bool RoundBattleScene::onTouchBegan(const Touch& touch) {
    if (!m_battleStarted || !control().isBattleRunning() || !control().getControlActor()) return false;
    // An interval of zero or less turns the long press off. The delay is multiplied by the time
    // scale because the scheduler runs faster by the same factor: at double speed, 0.2 becomes 0.4
    // scheduler seconds, still 0.2 real ones.
    if (m_longPressInterval > 0) {
        m_longPressPos = touch.location;
        scheduleOnce(kLongPressTimer, m_longPressInterval * scheduler().getTimeScale(),
                     [this] { showSheetOfTouchedActor(); });
    }
    return true;
}

void RoundBattleScene::onTouchEnded(const Touch& touch) {
    // The qualified call runs this class's version even if a derived screen overrides the handler.
    RoundBattleScene::onTouchCancelled(touch);
    trySwapWith(actorAt(touch.location));
}

void RoundBattleScene::onTouchCancelled(const Touch&) {
    unschedule(kLongPressTimer);
    // From here on getTouchActor no longer refers to the last touch, so it is of use only while
    // the finger is down.
    m_longPressPos = {};
}

RoundActor* RoundBattleScene::actorAt(Vec2 point) const {
    return formation().tryTouchActor(point, everyone());
}

RoundActor* RoundBattleScene::getTouchActor() const {
    return actorAt(m_longPressPos);
}

void RoundBattleScene::trySwapWith(RoundActor* touched) {
    RoundActor* actor = control().getControlActor();
    // A tap counts only while the acting fighter is waiting for an ally to be chosen. The distance
    // must be exactly 1: from slot 2, slots 1 and 3 are accepted, and a tap on the fighter itself
    // is not.
    if (!actor || !touched || actor->getRoundState() != enumRoundState::ChoosingAlly) return;
    if (touched->getCamp() != actor->getCamp()) return;
    if (std::abs(touched->getStandingSlot() - actor->getStandingSlot()) != 1) return;

    SkillData* exchange = actor->getSkillById(battle::kExchangeSkill);
    if (!exchange) return;
    actor->selectSkill(exchange);
    // Set between selecting and releasing, so that the release finds the touched ally as its only
    // target.
    exchange->m_protentialTargets = {touched};
    actor->releaseSkill();
    control().pushTimeTask(enumActionType::SkillName, 0, cue::kBeat, actor);
}

void RoundBattleScene::showSheetOfTouchedActor() {
    RoundActor* actor = getTouchActor();
    if (!actor) return;

    CastleUIManager& ui = *CastleUIManager::sharedInstance();
    if (!actor->isOnHeroSide()) return ui.showEnemyDetail(actor);
    // The sheet opens for reading only. Both it and the dungeon's control dialog may be missing,
    // so each is checked.
    if (HeroDetailDialog* sheet = ui.showHeroDetail(HeroDetailType::MapControl, HeroDetailStyle::Centred)) {
        sheet->setEditMode(false);
    }
    if (MapControlDialog* hud = ui.getMapControlDialog()) hud->selectRole(actor);
}
