// The ways out of a run: meeting its goal, retreating, and falling; and the ways out of a battle short of winning it.

#include <algorithm>

#include "app/Loading.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/entry/SettlementScene.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/MapHeroSelect.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "tasks/TipController.h"
#include "ui/ModalLayer.h"
#include "ui/YesNoDialog.h"

using namespace engine;
using namespace dungeon;

namespace {

// The gem and its count, centred on the price's place as a pair.
Node* revivePriceTag(int gems) {
    constexpr float kIconWidth = 50;
    constexpr int kTextOffset = 66;
    Node* tag = Node::create();
    Label* amount = Label::create(kit::grouped(gems), kNumberFont, 24);
    amount->setTextColor(kit::kTitleColor);
    amount->setAnchorPoint(anchor::kLeft);
    Sprite* gem = kit::sprite("gem_icon.png");
    gem->setScale(kIconWidth / gem->getContentSize().width);
    gem->setAnchorPoint(anchor::kLeft);
    const int iconX = -((static_cast<int>(amount->getContentSize().width) + kTextOffset) / 2);
    gem->setPosition(static_cast<float>(iconX), 0);
    amount->setPosition(static_cast<float>(iconX + kTextOffset), 0);
    tag->addChild(gem);
    tag->addChild(amount);
    return tag;
}

constexpr int kRetreatDialogTag = 241;
constexpr int kSmokeDialogTag = 311;
constexpr int kSmokeDialogZOrder = 3001;
constexpr int kLevelCompleteTag = 404;

constexpr float kDiscoveryGoal = 0.85f;
constexpr int kRoundsBeforeEscape = 2;
constexpr int kAfterEscapeEvent = 109;
constexpr int kWayHomeTip = 2;

Node* loadPanel(const std::string& name) {
    Node* panel = loadLayout(name + ".csb");
    if (!panel) return nullptr;
    StringManager::sharedInstance()->initLocationText(name, panel);
    panel->setPosition(winSize().center());
    return panel;
}

void outlineTitles(std::initializer_list<Button*> buttons) {
    for (Button* button : buttons) {
        kit::outlineTitle(button);
    }
}

Button* createPictureButton(const char* picture, const char* name, std::function<void()> onClick) {
    Button* button = kit::onClick(Button::create(picture), std::move(onClick));
    button->setName(name);
    button->setPressedZoomEnabled(true);
    return button;
}

bool needsWayHomeHint() {
    const int level = profile().getPlayinglevel();
    return level >= 1 && level <= level::kLastHinted && profile().getMaxDiscovery() <= level::kLastHinted + 1;
}

// The leaderboard's number: a floor of a harder tower outranks every floor of an easier one.
int towerRecord() {
    constexpr std::array kDifficultyBase{0, 1000, 10000};
    const bool won = profile().getMissionStatus() == enumMissionState::Won;
    return kDifficultyBase.at(static_cast<int>(profile().getDiffcultMode())) + mapModel().getCurrentUnmitedFloor() +
           (won ? 1 : 0);
}

int partyRevivePrice() {
    int gems = 0;
    for (const HeroData* hero : profile().getSelectedHeroList()) {
        gems += PlayerManager::getMapReviveGem(hero->getLevel(), profile().getReviveHeroTime());
    }
    return gems;
}

}  // namespace

void ScrollMapScene::leaveDungeon() {
    if (std::exchange(m_isLeaving, true)) return;
    unscheduleAll();
    // A party that goes home from the level-complete panel while it walks back from its last fight has that fight
    // paid all the same.
    if (control().getPlayerAction() == PlayerAction::BackToMap) payBattleExp();
    gatherLootLeftAbout();
    control().destroy();
    if (!mapModel().isTutorial()) profile().clearHeroDungeonInfo();
    if (mapModel().isEndless()) profile().checkMaxTowerFloor(towerRecord());
    profile().saveIsLisghtShow(false);
    Loading::gotoLoadingScene(JUMP_SETTLEMENT);
}

// A party that goes home with the level won takes along what lies about its floor, above all the loot of the fight that
// won it, which the level-complete panel leaves no time to pick up. What the bag has no room for stays.
void ScrollMapScene::gatherLootLeftAbout() {
    if (profile().getMissionStatus() != enumMissionState::Won) return;
    const MapManager::NodeList lying = mapModel().getNodes(getcurrentFloor());
    for (ScrollMapNode* node : lying) {
        ItemGameObject* icon = node->getType() == NodeType::item ? node->getItemGameObject() : nullptr;
        if (!icon) continue;
        const bool isPurse = isAnyOf(icon->getItem()->getUnitID(), item::kGold, item::kWater);
        if (!isPurse && !inventory().hasEnoughSpace(ContainerBag, icon)) continue;
        removeMapNode(node);
        gainItem(node);
    }
}

// ---- The run's buttons

void ScrollMapScene::createRetreatBtn() {
    const auto add = [this](Button* button, Vec2 topLeft) {
        button->setAnchorPoint(anchor::kTopLeft);
        button->setPosition(topLeft);
        addChild(button, z::kButtons);
        CastleUIManager::doAdjustLocation(button, true);
        return button;
    };
    const Vec2 corner{30, winSize().height - 30};
    m_retreatButton = add(createPictureButton("huicheng.png", "huicheng", [this] { onRetreatBtnClicked(); }), corner);
    m_runawayButton = add(createPictureButton("taopao.png", "taopao", [this] { onRunawayBtnClicked(); }), corner);
    m_restoreStandButton = add(createPictureButton("fuwei_btn.png", "fuwei", [this] { onRecStandBtnClicked(); }),
                               winSize().at({0.01f, 0.4f}));
    m_restoreStandButton->setVisible(false);
    checkGoHomeBtn();
}

// The three share one corner, and at most one is shown.
void ScrollMapScene::checkGoHomeBtn() {
    const PlayerAction action = control().getPlayerAction();
    const bool inBattle = action == PlayerAction::Battle;
    const bool onMap =
        !inBattle && !isAnyOf(action, PlayerAction::None, PlayerAction::BattleStart, PlayerAction::IntoGate);
    const auto show = [](Button* button, bool shown, bool allowed) {
        if (!button) return;
        button->setVisible(shown);
        kit::setActive(button, shown && allowed);
    };
    const bool won = profile().getMissionStatus() == enumMissionState::Won;
    show(m_runawayButton, inBattle, mapModel().getIsEnableRunaway());
    show(m_retreatButton, onMap && !won, mapModel().getIsEnableRetreat());
    show(m_completeButton, onMap && won, true);
    // In battle the names of the skills need its place; the last one's banner, still fading as the battle ends, is
    // gone when the ribbon comes back.
    if (m_mapTitle) {
        m_mapTitle->setVisible(onMap);
        if (onMap) presentation().hideSkillNamesAcross(m_mapTitle->getWorldBox());
    }
}

// ---- The goal

bool ScrollMapScene::isGoalMet() const {
    if (mapModel().isTutorial()) return false;
    switch (m_levelType) {
        case enumLevelCompleteType::ClearAll: return mapModel().getMonsterCount(false) == 0;
        case enumLevelCompleteType::KillBoss: return mapModel().getMonsterCount(true) == 0;
        case enumLevelCompleteType::Discovery: return mapModel().getDiscoveryShare() >= kDiscoveryGoal;
        default: return false;
    }
}

bool ScrollMapScene::checkDungeonComplete(bool byWonFight) {
    if (m_isLevelCompleted) return true;
    if (!isGoalMet()) return false;

    m_isLevelCompleted = true;
    profile().setMissionStatus(enumMissionState::Won);
    playSound("questcompleted");
    releaseMoveButtons();
    createCompleteButton();
    checkGoHomeBtn();
    // Met by a won fight, the panel waits for the party to be back and paid, so that it hides none of the level-ups
    // that the fight's experience brings.
    if (byWonFight) {
        m_isLevelCompleteOwed = true;
        enableMoveButtons(false, false);
        return true;
    }
    showLevelCompleteLayer();
    return true;
}

// Once the party is back and paid: the panel comes up as soon as nothing rises over the party any more, and in any
// case after a few seconds.
void ScrollMapScene::showOwedLevelComplete() {
    constexpr float kLongestWait = 5;
    if (!m_isLevelCompleteOwed) return;
    const auto showOnceRisen = [this](float waited) {
        if (m_isLeaving || (waited < kLongestWait && presentation().isRisingOverParty())) return;
        unschedule(timer::kLevelComplete);
        m_isLevelCompleteOwed = false;
        enableMoveButtons(true, true);
        showLevelCompleteLayer();
    };
    if (!presentation().isRisingOverParty()) return showOnceRisen(0);
    schedule(timer::kLevelComplete, 0, [showOnceRisen, waited = 0.0f](float dt) mutable {
        waited += dt;
        showOnceRisen(waited);
    });
}

void ScrollMapScene::createCompleteButton() {
    m_completeButton = createPictureButton("complete_button.png", "complete", [this] { onCompleteBtnClicked(); });
    m_completeButton->setPosition(m_retreatButton->getBoundingBox().center());
    addChild(m_completeButton, z::kButtons);

    // A glow that turns over the level's ribbon, faint enough that its name reads through it.
    constexpr int kRaysOpacity = 170;
    Sprite* rays = kit::sprite("complete_button2.png");
    rays->setOpacity(kRaysOpacity);
    rays->setPosition(m_completeButton->getContentSize().center());
    rays->runAction(act::repeatForever(act::rotateBy(1, 10)));
    m_completeButton->addChild(rays, -1);
}

void ScrollMapScene::showLevelCompleteLayer() {
    Node* panel = loadPanel("SuccessPanel");
    if (!panel) return;
    // A hero's menu left open would stand over the panel, where no tap reaches to close it.
    if (MapControlDialog* dialog = hud()) dialog->getHeroSelect()->hideHeadMenu();
    ModalLayer* layer = ModalLayer::create();
    layer->setIsEnableTouch(false);
    addChild(layer, z::kLevelComplete, kLevelCompleteTag);
    layer->addChild(panel);
    ActionCreator::runBattleEffectOn(layer, "anim/ui/tongguan", winSize().at({0.49f, 0.5f}), false, 1, z::kBanner);

    Button* home = kit::onClick(panel->require<Button>("btn_gohome"), [this] { leaveDungeon(); });
    Button* onwards = kit::onClick(panel->require<Button>("btn_continue"), [this] { hideLevelCompleteLayer(); });
    kit::setText(home, mapText("level_complete_gougou"));
    kit::setText(onwards, mapText("level_complete_chacha"));
    outlineTitles({home, onwards});
    showLevelExperience(panel);
}

// The panel tells what the level brings each hero, counted as the settlement will count it: against the party's
// levels once the fight just won has paid, for that fight's experience can raise a level. The fight's own experience
// is a smaller figure, and is not shown while the panel is up, so that the two are never read as one.
void ScrollMapScene::showLevelExperience(Node* panel) {
    constexpr float kAboveTitle = 56;
    Node* title = panel->find("LC_Text_title");
    const baseLevelInfo* level = GameData::getDungeonEntranceFloor(profile().getPlayinglevel());
    if (title && level) {
        const int experience =
            SettlementScene::levelExperience(*level, profile().getSelectedHeroList(), owedBattleExp());
        const double blessings = settlement::shownMultiplier(control().getBlessCount(enumBless::Experience), 1);
        Label* line = kit::label(SettlementScene::experienceLine(experience, blessings), 32, colors::kGreen);
        line->setName(kLevelExperienceName);
        line->setPosition(title->getPosition() + Vec2(0, kAboveTitle));
        title->getParent()->addChild(line, title->getLocalZOrder());
    }
    hideFightExperience();
}

void ScrollMapScene::hideFightExperience() {
    if (getChildByTag(kLevelCompleteTag)) removeChildByName(BattleUIManager::kExperienceLabelName);
}

// The seal flies to the corner, to show where the way home now is.
void ScrollMapScene::hideLevelCompleteLayer() {
    removeChildByTag(kLevelCompleteTag);
    Sprite* seal = kit::sprite("complete_button.png");
    seal->setPosition(winSize().at({0.5f, 0.6f}));
    seal->setScale(1.5f);
    addChild(seal, z::kButtons);

    const auto pointHome = [this] {
        if (!needsWayHomeHint()) return;
        m_tipController->loadTutorialTips(this);
        m_tipController->showSpecificTip(kWayHomeTip);
    };
    seal->runAction(act::sequence(act::scaleTo(1, 1),
                                  act::easeIn(act::moveTo(3, m_completeButton->getPosition()), 0.6f),
                                  act::call(pointHome), act::removeSelf()));
}

void ScrollMapScene::onCompleteBtnClicked() {
    TipController::hideTip();
    leaveDungeon();
}

// ---- Retreat

void ScrollMapScene::onRetreatBtnClicked() {
    if (control().getPlayerAction() != PlayerAction::Idle) return;
    if (mapModel().isTutorial()) return Loading::gotoLoadingScene(JUMP_TITLE);

    const auto useScroll = std::make_shared<bool>(false);
    YesNoDialog* dialog = kit::confirm(this, {.text = mapText("quit_confirm"),
                                              .onYes = [this, useScroll] { confirmYes(*useScroll); },
                                              .zOrder = zorder::kMessage,
                                              .tag = kRetreatDialogTag});
    if (!dialog) return;
    dialog->setName("quit_dialog");
    // Unlike most questions, it keeps its size on a small screen.
    dialog->setScale(1);
    dialog->setUIPos(winSize().center(), anchor::kCenter, 1);
    if (countInBag(item::kRetreatScroll) <= 0) return;

    constexpr Vec2 kBoxShift{0, -3};
    constexpr Vec2 kCaptionShift{-15, -3};
    CheckBox* box = dialog->getcheckBox();
    box->setVisible(true);
    box->setPosition(box->getPosition() + kBoxShift);
    box->onToggle([useScroll](bool ticked) { *useScroll = ticked; });
    *useScroll = box->isSelected();
    Text* caption = dialog->getIsPassDes();
    caption->setVisible(true);
    caption->setPosition(caption->getPosition() + kCaptionShift);
    caption->setAlignment(Align::Left);
    kit::setText(caption, mapText("use_retreat_reel"));
    // Moved left by as much, the words would start on the box's frame.
    kit::keepRightOf(caption, box, kit::kCheckBoxGap);
}

void ScrollMapScene::confirmYes(bool useScroll) {
    if (useScroll) inventory().useItemByUnitId(item::kRetreatScroll, ContainerBag, 1);
    profile().setMissionStatus(useScroll ? enumMissionState::Retreated : enumMissionState::GaveUp);
    leaveDungeon();
}

// ---- Running away

void ScrollMapScene::onRunawayBtnClicked() {
    if (!control().isInBattle()) return;
    RoundActor* acting = control().getControlActor();
    if (acting && (!acting->isOnHeroSide() || !acting->hasYetToAct())) return kit::toast(mapText("wait_hero_ture"));

    const bool isLesson = mapModel().isTutorial();
    if (!isLesson && control().getRoundCount() <= kRoundsBeforeEscape) return refuseRunaway("cannot_runaway");
    for (RoundActor* enemy : livingOf(EnumCampMask::EnemyMask)) {
        if (enemy->triggerCharactor(trait::kPursuer)) return refuseRunaway("pursue_enemy_exist");
    }

    // A giant on its own cannot give chase.
    TipController::hideTip();
    const float chance = isLesson ? 1 : profile().getBattleTeamRate(EnumBaseProperty::Runaway);
    if (chance > random::unit() || formation().getAliveCount(EnumCampMask::EnemyMask, true) == 0) {
        kit::toast(mapText("runaway_success"));
        onBattleStop(EBattleResult::Escaped);
        BattleUIManager::Loot nothing;
        presentation().triggerEvent(kAfterEscapeEvent, nullptr, nothing, 1, getTeamLocation());
    } else if (countInBag(item::kSmokeBomb) > 0) {
        showRunawayRequire(kit::uiText("runaway_fail_use_smoke_shell"));
    } else {
        kit::toast(mapText("runaway_fail"));
        if (acting) acting->giveUpAction();
    }
}

void ScrollMapScene::refuseRunaway(const std::string& reasonKey) {
    if (countInBag(item::kSmokeBomb) > 0) return showRunawayRequire(kit::uiText(reasonKey + "_use_smoke_shell"));
    kit::toast(kit::uiText(reasonKey));
}

void ScrollMapScene::showRunawayRequire(const std::string& question) {
    kit::confirm(this, {.text = question,
                        .onYes = [this] { onConfirmUseItemRunaway(); },
                        .zOrder = kSmokeDialogZOrder,
                        .tag = kSmokeDialogTag,
                        .closesOnOutsideTap = false});
}

void ScrollMapScene::onConfirmUseItemRunaway() {
    // On automatic, the battle goes on behind the question and may be over by now.
    if (!control().isInBattle()) return;
    inventory().useItemByUnitId(item::kSmokeBomb, ContainerBag, 1);
    kit::toast(mapText("runaway_success"));
    onBattleStop(EBattleResult::Escaped);
}

// ---- Falling

void ScrollMapScene::requireRevive() {
    Node* panel = getChildByName("DeadAllPanel") ? nullptr : loadPanel("DeadAllPanel");
    if (!panel) return;
    releaseMoveButtons();
    setLamplight(true);
    panel->setName("DeadAllPanel");
    addChild(panel, z::kRevivePanel, kPopupTag);
    ui().showGuardModalLayer(panel, false, tag::kReviveGuard);

    outlineTitles({kit::onClick(panel->require<Button>("LC_btn_dead"), [this] { onRestoreNo(); }),
                   kit::onClick(panel->require<Button>("LC_btn_revive"), [this] { onRestoreYes(); })});
    panel->require("Node_price")->addChild(revivePriceTag(partyRevivePrice()));
}

void ScrollMapScene::onRestoreYes() {
    if (!kit::spendGems(partyRevivePrice())) return;
    ui().hideGuardModalLayer(true, tag::kReviveGuard);
    ui().hideGuardModalLayer(true, tag::kGuard);
    startRevive();
}

void ScrollMapScene::startRevive() {
    playSound("deep_click");
    control().setPlayerAction(PlayerAction::BackToMap);
    for (HeroData* hero : HeroList(profile().getSelectedHeroList())) {
        presentation().reviveHero(hero, 1, mapModel().getTeamPosBeforeBattle());
    }
    profile().setReviveHeroTime(profile().getReviveHeroTime() + 1);

    moveAllHeroToStandSlot(false);
    showMapControlDialog();
    leaveBattleGround(EBattleResult::Escaped);
    control().updateLurkStatus();
    control().setIsForbideMove(false);
    regainControl();
}

void ScrollMapScene::onRestoreNo() {
    playSound("deep_click");
    ui().hideGuardModalLayer(true, tag::kReviveGuard);
    profile().setMissionStatus(enumMissionState::Lost);
    RoundBattleScene::onBattleStop(EBattleResult::Lost);
    leaveDungeon();
}
