/*
 * Turns presses on two move buttons into the party's walk, and keeps the bag button, the speed
 * button, the party figures and the floor title in step with the game's state. Two things describe
 * a walk: m_MoveBtnStatus says which button is held, and control()'s player action says whether
 * the party really moves, so one can be set without the other. addEvents finds the buttons that
 * the walking code and refreshHeroInfo use. setMainScene has to follow initDialog, which makes the
 * hero bar, and come before the first press, since a walk starts on the scene.
 */
#include "dungeon/scene/MapControlDialog.h"

#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleUIManager.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/Bag.h"
#include "devtools/TestManager.h"
#include "dungeon/Services.h"
#include "dungeon/scene/MapHeroSelect.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TutorialNode.h"

using namespace engine;
using namespace dungeon;

namespace {
constexpr int kBagButtonZOrder = 19;
// A third of the size of the captions' letters.
constexpr float kCaptionGap = 7;
constexpr int kDoubleSpeed = 2;

bool isWalking() {
    return control().getPlayerAction() == PlayerAction::Walking;
}

// A battle, or the moment before it, takes the move buttons' touches away; any other activity lets them through,
// and whatever may not walk then is stopped where the walk would start.
bool isBattleAtHand() {
    return isAnyOf(control().getPlayerAction(), PlayerAction::Battle, PlayerAction::BattleStart);
}
}  // namespace

MapControlDialog* MapControlDialog::create() {
    MapControlDialog* dialog = make<MapControlDialog>("MapControlDialog.csb");
    if (dialog) dialog->setName("MapControlDialog");
    return dialog;
}

MapControlDialog::MapControlDialog() = default;
MapControlDialog::~MapControlDialog() = default;

void MapControlDialog::initDialog() {
    m_HeroSelect = MapHeroSelect::create(require<Widget>("select_hero_panel"));
    m_mapFrame = require("line_map");
    notifications().observe(this, msg::kHeroDataChanged, [this] { refreshHeroInfo(); });
    notifications().observe(this, msg::kHeroUpgrade,
                            [this](Object* hero) { m_HeroSelect->showHeroUpgrade(dynamic_cast<RoundActor*>(hero)); });
}

void MapControlDialog::addEvents() {
    BaseDialog::addEvents();
    m_leftMoveButton = require<Button>("Button_left");
    m_rightMoveButton = require<Button>("Button_right");
    for (Button* button : {m_leftMoveButton, m_rightMoveButton}) {
        button->onTouch([this, button](Widget*, TouchPhase phase) { touchControlBtn(button, phase); });
    }
    onClick("tutoBtn", [] { ui().showTutorialSprite(enumTutoPlace::TUTO_MAP_CONTROL); });
    m_speedButton = onClick("Button_sudu", [this] { onFunctionButtonClicked(); });
}

void MapControlDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    // Shrunk or lifted to fit the window, the panel still fills the strip under the walls.
    if (const Node* scene = getParent())
        kit::stretchOver(require("skirt"), scene->getChildByTag(BattleUIManager::kBottomAreaTag));
    // Comes before refreshHeroInfo, which puts the lock on the bag button: a button added after it
    // would show no lock until the next refresh.
    addBagButton();
    refreshHeroInfo();
    profile().checkShowTutoMapControl();
}

// The bag button goes with the strip and comes back with it.
void MapControlDialog::onDialogHided() {
    // The head menu hangs in the scene, not in this dialog, so it would stay on screen if it were
    // not hidden here.
    m_HeroSelect->hideHeadMenu();
    if (Node* button = bagButton()) button->removeFromParent();
}

void MapControlDialog::correctSafeArena(float) {
    getRoot()->setScale(ui().getSpecialFactor());
}

void MapControlDialog::setMainScene(ScrollMapScene* scene) {
    m_MainScene = scene;
    m_HeroSelect->setMapScene(scene);
}

// ---- Walking

Button* MapControlDialog::heldButton() const {
    if (m_MoveBtnStatus == EnumMoveBtnStatus::None) return nullptr;
    return m_MoveBtnStatus == EnumMoveBtnStatus::Left ? m_leftMoveButton : m_rightMoveButton;
}

// A press starts a walk, a slide off the held button stops it or turns it round, and the remaining
// phases stop it. The end of a touch on either button releases whichever is held.
void MapControlDialog::touchControlBtn(Button* button, TouchPhase phase) {
    m_HeroSelect->hideHeadMenu();
    if (isBattleAtHand()) return;

    if (phase == TouchPhase::Began) {
        if (isWalking()) return;
        // A button can still be recorded as held here, because a finger lifted during a battle
        // returns above without releasing it. Such a press clears the record and does not walk.
        if (button == heldButton()) return releaseMoveBtn();
        holdMoveButton(button);
    } else if (phase != TouchPhase::Moved) {
        // A button lit by a press that could not walk goes dark with the finger too.
        releaseMoveBtn();
    } else if (const Vec2 finger = button->getTouchMovePosition(); heldButton() && !heldButton()->hitTest(finger)) {
        // Release first: it clears the status and both highlights, and would wipe out the new hold
        // if it came second. A finger that slid off onto neither button leaves nothing held, so
        // sliding back does not resume the walk; that takes a new press.
        releaseMoveBtn();
        tryChangeLeftOrRight(finger);
    }
}

// The finger may slide from one button straight onto the other.
void MapControlDialog::tryChangeLeftOrRight(const Vec2& point) {
    for (Button* button : {m_leftMoveButton, m_rightMoveButton}) {
        if (button->isEnabled() && button->hitTest(point)) holdMoveButton(button);
    }
}

void MapControlDialog::pointTowards(bool left) {
    Button* button = left ? m_leftMoveButton : m_rightMoveButton;
    if (button && button->isEnabled()) ActionCreator::runDuangAction(button, 0.15f, 1.1f);
}

void MapControlDialog::holdMoveButton(Button* button) {
    const bool left = button == m_leftMoveButton;
    // Status and highlight are set before startMove, which may refuse to walk. The button then
    // stays lit with the party standing still, so a held button is no proof of a walk.
    m_MoveBtnStatus = left ? EnumMoveBtnStatus::Left : EnumMoveBtnStatus::Right;
    m_leftMoveButton->setHighlighted(left);
    m_rightMoveButton->setHighlighted(!left);
    startMove(left ? EFaceOritation::Left : EFaceOritation::Right);
}

void MapControlDialog::startMove(EFaceOritation facing) {
    if (control().getIsForbideMove()) return;
    if (control().getHeroFace() != facing) m_MainScene->updateTeamPos(true);
    control().setHeroFace(facing);

    RoundActor* leader = m_MainScene->getFirstOne(false);
    if (!leader) return;
    leader->startMove(ScrollMapScene::getMoveSpeed({}));
    // Set only once a leader has started, because releaseMoveBtn stops the scene's movement only
    // in this state.
    control().setPlayerAction(PlayerAction::Walking);
    SoundPlayer::getInstance()->playMoveStep();
}

void MapControlDialog::releaseMoveBtn() {
    m_MoveBtnStatus = EnumMoveBtnStatus::None;
    m_leftMoveButton->setHighlighted(false);
    m_rightMoveButton->setHighlighted(false);
    if (isWalking()) m_MainScene->stopMove(false);
}

void MapControlDialog::updateMoveBtnStatus(bool canLeft, bool canRight) {
    // A way that closes under the finger ends the walk before its button is switched off. With
    // Left held, canLeft false releases it, while canRight false leaves the walk alone.
    if (heldButton() && !(heldButton() == m_leftMoveButton ? canLeft : canRight)) releaseMoveBtn();
    for (const auto& [button, allowed] :
         {std::pair{m_leftMoveButton, canLeft}, std::pair{m_rightMoveButton, canRight}}) {
        if (button->isEnabled() != allowed) kit::setActive(button, allowed);
    }
}

// ---- Speed and bag

bool MapControlDialog::isSpeedOpen() {
    return profile().isUnlock2XSpeed() || profile().getIsGmShow();
}

void MapControlDialog::onFunctionButtonClicked() {
    if (!isSpeedOpen())
        return kit::toast(formatText(mapText("unlock2xSpeedNeed"), PlayerManager::kDoubleSpeedFromLevel));

    // The toggle starts from the profile's speed, not the scheduler's: 1 gives 2, and any other
    // value gives 1.
    const int scale = profile().getTimeScale() == 1 ? kDoubleSpeed : 1;
    if (mapModel().getMapMode() != enumMapMode::Battle) {
        profile().setTimeScale(scale);
        profile().saveTimeScale();
    }
    m_speedButton->setHighlighted(scale == kDoubleSpeed);
    scheduler().setTimeScale(static_cast<float>(scale));
}

// Looked up by tag each time, since onDialogHided removes the button and a stored pointer would be
// left dangling. Null while the strip has no bag button.
Button* MapControlDialog::bagButton() const {
    const Node* place = find("bag_pos_node");
    return place && place->getParent() ? place->getParent()->getChildByTag<Button>(tag::kBagButton) : nullptr;
}

void MapControlDialog::addBagButton() {
    Node* place = require("bag_pos_node");
    if (!place || !place->getParent() || place->getParent()->getChildByTag(tag::kBagButton)) return;
    Button* button = Button::create("beibao1.png", "beibao2.png", "beibao3.png");
    kit::onClick(button, [this, button] { onBagClicked(button); });
    button->setName("btn_bag");
    button->setPosition(place->getPosition());
    place->getParent()->addChild(button, kBagButtonZOrder, tag::kBagButton);
}

void MapControlDialog::onBagClicked(Button* button) {
    // A lesson that keeps the bag shut says so, rather than leave the button dead.
    if (!mapModel().getIsEnableBag()) return kit::toastMsg("lesson_bag_shut");
    // Read before the focus is cleared, so that it tells what the tap found. A tap with the bag
    // open stops after clearing the focus; otherwise the focus goes to this button.
    const bool wasOpen = ui().getBagDialog() != nullptr;
    ui().clearFocusFButton(false);
    if (wasOpen) return;
    ui().setFocusFButtion(button);
    if (Bag* bag = ui().getBagDialog()) bag->setOpenerButton(button);
}

// ---- Heroes

MapHeroSelect* MapControlDialog::getHeroSelect() const {
    return m_HeroSelect;
}

void MapControlDialog::refreshHeroInfo() {
    if (TestManager::sharedInstance()->getStartTestMode()) return;
    m_HeroSelect->refreshHeroInfo();
    m_speedButton->setHighlighted(profile().getTimeScale() != 1);
    kit::showLocked(m_speedButton, !isSpeedOpen());
    if (Button* bag = bagButton()) kit::showLocked(bag, !mapModel().getIsEnableBag());
    drops().caculateLuckRate();

    const auto percent = [](EnumBaseProperty rate) {
        return kit::percent(formatShown("%.1f", profile().getBattleTeamRate(rate) * 100));
    };
    // Rows run from left to right, since showFigures pushes each along by what stands before it.
    // The first two columns have to match node names in the layout.
    showFigures({
        {"LC_Text_luck", "value_luck",
         std::to_string(static_cast<int>(profile().getBattleTeamRate(EnumBaseProperty::Luck)))},
        {"LC_Text_challenge", "value_challenge", formatText("%0.0f", drops().getRelativeDifficult())},
        {"LC_Text_trap", "value_trap", percent(EnumBaseProperty::Trap)},
        {"LC_Text_runaway", "value_runawy", percent(EnumBaseProperty::Runaway)},
    });
}

// Captions and figures stand where the layout puts them; one moves along only when a long caption or figure before
// it would come closer than the gap.
void MapControlDialog::showFigures(const std::vector<std::array<std::string, 3>>& rows) {
    float end = 0;
    for (const auto& [caption, widget, value] : rows) {
        setText(widget, value);
        for (const std::string& name : {caption, widget}) {
            Node* node = require(name);
            // Only the first call records the layout's position. Reading it anew would take an
            // already shifted node for home, and it could never move back after a long figure got
            // shorter.
            const float home = m_figureHomes.try_emplace(name, node->getPositionX()).first->second;
            // With home at 100, an end at 80 leaves the node at 100, and an end at 96 moves it to
            // 103.
            node->setPositionX(std::max(home, end + kCaptionGap));
            end = node->getPositionX() + node->getContentSize().width * node->getScaleX();
        }
    }
}

template <class Select>
void MapControlDialog::pageHeroSheet(Select select) {
    HeroDetailDialog* sheet = ui().getHeroDetailDialog();
    if (!sheet) return;
    select(*m_HeroSelect);
    sheet->onClickedItem(nullptr);
}

void MapControlDialog::selectRole(RoundActor* hero) {
    pageHeroSheet([hero](MapHeroSelect& heads) { heads.selectRole(hero); });
}

void MapControlDialog::showNextHeroInfo() {
    pageHeroSheet(std::mem_fn(&MapHeroSelect::selectNext));
}

void MapControlDialog::showPrevHeroInfo() {
    pageHeroSheet(std::mem_fn(&MapHeroSelect::selectPrev));
}

// ---- Title

// The entrance is floor 1; the floors under it count downwards from 1.
void MapControlDialog::refreshDungeonName(const std::string& name, int floorIndex, bool useName) {
    // With the entrance at floor 5, floor 5 has height 0 and shows as 1, floor 7 shows as 3, and
    // floor 3 has height -2 and shows as 2 in the wording for floors below. Without an entrance
    // floor, heights count from 0.
    const int height = floorIndex - (mapModel().getEntranceFloor() ? mapModel().getEntranceFloor()->floor : 0);
    setTutorTitle(useName      ? name
                  : height < 0 ? formatText(mapText("floor_content_blow"), -height)
                               : formatText(mapText("floor_content"), height + 1));
}

void MapControlDialog::setTutorTitle(const std::string& title) {
    setText("LC_Text_floor", title);
}
