/*
 * Runs the panel under a battle. Round, role and death messages rebuild, advance or mark the turn
 * strip, and the head at its front then fills the line that names the fighter and its level. The
 * switches change speed, auto-fight or surrender by acting on the player settings, the scheduler
 * and the battle control. addEvents fetches the speed and auto buttons before calling resetInfo,
 * which needs them.
 */
#include "battle/view/RoundBattleDialog.h"

#include <cmath>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleUIManager.h"
#include "config/StringManager.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialNode.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using battle::control;

namespace {

constexpr float kLongPressSeconds = 0.5f;
constexpr int kGiveUpConfirmTag = 317;
constexpr float kBounceSeconds = 0.15f;  // a head that is read bounces once
constexpr float kBounceScale = 1.1f;
constexpr float kNameGap = 20;  // between the caption and the name of the fighter that is read
// A long name with its kind is set smaller, down to this share of the layout's size, before it is cut.

void toastMapInfo(const std::string& key) {
    kit::toast(kit::mapText(key));
}

void toastLocked(const std::string& key, int discoveryLevel) {
    kit::toast(formatText(kit::mapText(key), discoveryLevel));
}

// A stand-alone battle or the player's getIsGmShow flag opens a switch whatever the unlock says.
// The clicks and the lock icons both ask here, so they agree.
bool isAllowed(bool unlocked) {
    return unlocked || battle::isStandalone() || PlayerManager::sharedInstance()->getIsGmShow();
}

// Hero-side fighters go by their own name, with a fixed word when it is empty; the others are
// named from career and type.
std::string displayNameOf(const RoundActor& actor) {
    if (actor.isOnHeroSide()) return actor.getNameStr().empty() ? "noname" : actor.getNameStr();
    return battle::nameWithKind(actor.getCareer(), actor.getTypeStr());
}

}  // namespace

RoundBattleDialog* RoundBattleDialog::create() {
    return make<RoundBattleDialog>(std::string(kLayoutName));
}

void RoundBattleDialog::initDialog() {
    setlongPressInterval(kLongPressSeconds);
    m_cover = require("cover_skill");
    m_strip.attach(require("aocaodiban"));
    for (int i = 0; i < kSkillButtonCount; ++i) {
        auto* sprite = require<Sprite>(formatText("skillbtn_%d", i));
        sprite->setTag(i);
        sprite->setVisible(false);
        // The position from the layout is kept beside the sprite, so that it is still known after
        // the sprite has been moved.
        m_skillButtons[i] = {sprite, sprite->getPosition()};
    }
    setText("txtRoundNumber", "");
}

void RoundBattleDialog::addEvents() {
    listenForTouches(true);
    m_exchangeButton = onClick("Button_exchange", [this] { onExchangeClicked(); });
    m_passButton = onClick("Button_pass", [this] { onPassClicked(); });
    m_passButton->setSwallowTouches(false);  // the panel times a long press on it
    m_speedButton = onClick("Button_sudu", [this] { onSpeedClicked(); });
    m_autoButton = onClick("Button_auto", [this] { onAutoClicked(); });
    onClick("tutoBtn",
            [] { CastleUIManager::sharedInstance()->showTutorialSprite(enumTutoPlace::TUTO_BATTLE_CONTROL); });
    onClick("Button_suicide", [this] { onSuicideButtonClicked(); });
    // Giving up is offered only outside the normal difficulty.
    setShown("Button_suicide", PlayerManager::sharedInstance()->getDiffcultMode() != enumDifficultMode::Normal);

    notifications().observe(this, msg::kCheckRound, [this] { onReceivedCheckRound(); });
    notifications().observe(this, msg::kCheckRole, [this] { onReceivedCheckRole(); });
    notifications().observe(this, msg::kRoleDead,
                            [this](Object* dead) { onReceivedRoleDead(dynamic_cast<RoundActor*>(dead)); });
    // A hero who rises a level in the fight shows the new level at once.
    notifications().observe(this, msg::kHeroUpgrade, [this] {
        // m_infoFighter is not owned, so it serves only to look up an icon, and the fighter is
        // read from that icon. With no icon, or with the line hidden, nothing is written.
        const Sprite* icon = m_strip.iconOf(m_infoFighter);
        if (icon && require("txt_hero_lv")->isVisible()) writeInfoLine(*icon->getUserObject<RoundActor>());
    });
    // The hit may have started a cool-down or moved somebody.
    events().listen(this, event::kCloseup, [this](Event& event) {
        // The panel is loaded again only at the hit cue and only while it shows a hero; other
        // close-up cues pass by.
        if (event.getText() == cue::kAtHit && m_shownFighter && m_shownFighter->isOnHeroSide())
            loadHeroPanel(m_shownFighter);
    });
    // Last, because it uses the speed and auto buttons fetched above.
    resetInfo();
}

void RoundBattleDialog::correctSafeArena(float) {
    getRoot()->setScale(CastleUIManager::sharedInstance()->getSpecialFactor());
}

void RoundBattleDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    constexpr float kGemBelowTop = 5;
    Node* skirt = require("skirt");
    if (const Node* scene = getParent()) {
        kit::stretchOver(skirt, scene->getChildByTag(BattleUIManager::kBottomAreaTag));
    }
    // Read after the skirt is stretched, since the gem hangs from the skirt's new top edge.
    require("gem")->setPositionY(skirt->getBoundingBox().maxY() - kGemBelowTop);
}

void RoundBattleDialog::resetInfo() {
    setShown("lc_txt_name", false);
    setShown("txt_hero_lv", false);
    // Forgetting the fighter makes the next head that is read bounce, even if it is the same one.
    m_infoFighter = nullptr;
    const PlayerManager& player = *PlayerManager::sharedInstance();
    // The switches are drawn from the live battle state rather than from their last look, so a
    // setting changed elsewhere shows here.
    m_speedButton->setHighlighted(battle::timeScale() != 1);
    kit::showLocked(m_speedButton, !isAllowed(player.isUnlock2XSpeed()));
    m_autoButton->setHighlighted(control().getIsAutoFight());
    kit::showLocked(m_autoButton, !isAllowed(player.isUnlockAutoFight()));
    endPress();
    hideSkillTip();
    setSkillBtnCover(true);
}

void RoundBattleDialog::clearBattleInfo() {
    m_strip.clear();
    // Releases the reference to the shown hero, so that the panel does not keep a fighter alive
    // after it is cleared.
    m_shownFighter.reset();
    for (SkillButton& button : m_skillButtons) loadSkillBtn(button, nullptr);
    setText("txtRoundNumber", "");
}

void RoundBattleDialog::updateRoundNumber(const std::string& round) {
    auto* number = require<Text>("txtRoundNumber");
    number->setString(round);
    ActionCreator::runDuangAction(number, 0.15f, 1.1f);
}

void RoundBattleDialog::addReportToListview(const std::string& report) {
    auto* list = require<ListView>("battle_report_list");
    Text* line = Text::create(report, StringManager::sharedInstance()->getFontName(), 20);
    line->setContentSize({list->getContentSize().width, 0});
    // New lines go in at index 0, so the report reads newest first and the scroll to the top
    // brings the new line into view.
    list->insertCustomItem(line, 0);
    list->scrollToTop();
}

// ---- The switches. A button keeps its pressed look while its switch is on.

void RoundBattleDialog::onSpeedClicked() {
    PlayerManager& player = *PlayerManager::sharedInstance();
    if (!isAllowed(player.isUnlock2XSpeed()))
        return toastLocked("unlock2xSpeedNeed", PlayerManager::kDoubleSpeedFromLevel);

    const int speed = battle::timeScale() == 1 ? 2 : 1;
    player.setTimeScale(speed);
    // A stand-alone battle changes the speed without saving it.
    if (!battle::isStandalone()) player.saveTimeScale();
    // The stored setting does not drive the running timers here, so the scheduler is given the
    // same speed.
    scheduler().setTimeScale(static_cast<float>(speed));
    m_speedButton->setHighlighted(speed == 2);
}

void RoundBattleDialog::onAutoClicked() {
    if (!isAllowed(PlayerManager::sharedInstance()->isUnlockAutoFight()))
        return toastLocked("unlockAutoFightNeed", PlayerManager::kAutoFightFromLevel);

    const bool on = !control().getIsAutoFight();
    control().setIsAutoFight(on);
    m_autoButton->setHighlighted(on);

    // A hero that is waiting for orders takes its turn again, by itself.
    RoundActor* actor = control().getControlActor();
    // Only a hero that still has to act is made ready, and not during a close-up. Turning
    // auto-fight off changes no fighter's state.
    if (on && actor && actor->isOnHeroSide() && actor->hasYetToAct() && !control().getIsInCloseUp()) {
        actor->setRoundState(enumRoundState::Ready);
    }
}

void RoundBattleDialog::onSuicideButtonClicked() {
    const RoundActor* actor = control().getControlActor();
    // The question opens when nobody is in control or a hero has yet to act; during any other turn
    // the player is told to wait.
    if (actor && !(actor->isOnHeroSide() && actor->hasYetToAct())) return toastMapInfo("wait_hero_ture");

    kit::confirm(this, {.text = kit::dialogText("suicideConfirm"),
                        .onYes = onYesSuicideClicked,
                        .zOrder = zorder::kMessage,
                        .tag = kGiveUpConfirmTag});
}

void RoundBattleDialog::onYesSuicideClicked() {
    // Auto-fight goes on behind the question: the battle may be over, or in the middle of a close-up.
    if (!control().isBattleRunning()) return;
    // Each hero gets both the dead flag and zero health, so that the two agree.
    battle::formation().runEveryRoleByMask(EnumCampMask::HeroMask, [](RoundActor* hero) {
        hero->setIsDead(true);
        hero->setCurrentHP(0);
    });
    RoundActor* actor = control().getControlActor();
    // A fighter that has already acted is left to finish; one still to act gives up its action.
    if (actor && actor->hasYetToAct()) actor->giveUpAction();
}

// ---- The order of the round

void RoundBattleDialog::onReceivedCheckRound() {
    // A new round replaces the whole strip from the queue, while a checked role below only moves
    // the existing strip on.
    m_strip.rebuild(control().getRoundActorQueue());
    showFrontOfStrip();
}

void RoundBattleDialog::onReceivedCheckRole() {
    m_strip.advance();
    showFrontOfStrip();
}

void RoundBattleDialog::onReceivedRoleDead(const RoundActor* actor) {
    m_strip.markDead(actor);
}

void RoundBattleDialog::showFrontOfStrip() {
    // With an empty strip the line keeps the fighter it showed before.
    if (!m_strip.front()) return;
    loadHeadIconInfo(*m_strip.front());
    m_strip.setHeadIconSelectAtFocus();
}

void RoundBattleDialog::showFitted(Text& name, const std::string& text, int room) {
    // Zero means not read yet. The layout's size is taken once, before any name is fitted; reading
    // it each time would start from a size that an earlier long name had already reduced.
    if (m_nameFontSize <= 0) m_nameFontSize = name.getFontSize();
    kit::setFittedName(&name, text, room, m_nameFontSize);
}

void RoundBattleDialog::showTurnOf(const RoundActor& actor) {
    // A fighter without a head in the strip still gets the line. It is recorded by hand here, as
    // loadHeadIconInfo would have done, but nothing bounces.
    if (Sprite* icon = m_strip.iconOf(&actor)) return loadHeadIconInfo(*icon);
    m_infoFighter = &actor;
    writeInfoLine(actor);
}

// The line is written again for the fighter it already shows, whose level may have risen since.
void RoundBattleDialog::loadHeadIconInfo(Sprite& icon) {
    const auto* actor = icon.getUserObject<RoundActor>();
    m_strip.pointAt(icon);
    // exchange stores the new fighter and returns the old one, so the head bounces only when the
    // line passes to another fighter, not when the same one is read again.
    if (std::exchange(m_infoFighter, actor) != actor)
        ActionCreator::runDuangAction(&icon, kBounceSeconds, kBounceScale);
    writeInfoLine(*actor);
}

void RoundBattleDialog::writeInfoLine(const RoundActor& fighter) {
    const RoundActor* actor = &fighter;
    auto* name = require<Text>("lc_txt_name");
    const Node* caption = require("LC_txt_current_action");
    name->setPosition(caption->getPositionX() + caption->getContentSize().width + kNameGap, caption->getPositionY());
    // The name must be placed first, as the room is counted from its position. A name at 240 with
    // the level's box starting at 500 has 500 - 240 - 10 = 250 left.
    const float room = require("txt_hero_lv")->getParent()->getBoundingBox().minX() - name->getPositionX() - 10;
    showFitted(*name, displayNameOf(*actor), static_cast<int>(room));
    name->setVisible(true);
    const HeroData* hero = actor->getHeroData();
    // A fighter with hero data shows the level kept there, which is the one that can rise during
    // the fight; the others show their own.
    setText("txt_hero_lv", std::to_string(hero ? hero->getLevel() : actor->getLevel()));
    setShown("txt_hero_lv", true);
}
