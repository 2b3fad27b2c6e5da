/*
 * Fights a battle by tapping what a player would tap. fightByHand waits until a hero needs an
 * order, then has the four skill slots scored on one rough scale of plain blows and the highest
 * tapped. When nothing scores above zero, the hero changes places or passes. No score is kept
 * between turns, since targets, health and usability are read from the live scene each time.
 */
#include "tests/play/campaign/Tactics.h"

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "battle/skill/SkillData.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Explorer.h"
#include "tests/play/campaign/Popups.h"

using namespace engine;
using namespace dungeon;

namespace play {
namespace {

constexpr int kSkillButtons = 4;
constexpr int kMostOrders = 400;
constexpr int kEscapeLesson = 9;
constexpr float kWorthHealing = 0.3f;  // the share of health that must be missing

// Looks only at the skill's own potential targets, so a poisoned enemy out of reach does not
// count.
bool anyTargetHolds(const SkillData& skill, EnumBuffID buff) {
    return std::ranges::any_of(skill.m_protentialTargets,
                               [buff](const RoundActor* target) { return target->isHoldBuff(buff); });
}

// For example, a damage rate of 1.2 with two effects is worth 1.2 + 2 * 0.25 = 1.7, and 5.1 if it
// strikes all of three enemies. A skill that picks its target is not multiplied.
float attackWorth(const SkillData& skill) {
    constexpr float kPerEffect = 0.25f, kPerCombination = 0.6f;
    float worth = skill.getAttackProp(SkillData::EQDamageRate) + kPerEffect * skill.targetEffects.size();
    for (const EffectItem& extra : skill.killerEffects) {
        // Only these two keys depend on the targets' state. An extra with another key always adds
        // its 0.6.
        const bool isUnprepared = (extra.key == "poison_killer" && !anyTargetHolds(skill, EnumBuffID::BuffPoison)) ||
                                  (extra.key == "bleed_killer" && !anyTargetHolds(skill, EnumBuffID::BuffBleed));
        if (!isUnprepared) worth += kPerCombination;
    }
    const bool hitsEach = skill.getTargetType() == enumTargetType::AllEnemies;
    return worth * (hitsEach ? skill.m_protentialTargets.size() : 1);
}

float healingWorth(const SkillData& skill) {
    constexpr float kPerMissingHero = 6;
    float missing = 0, worst = 0;
    for (const RoundActor* target : skill.m_protentialTargets) {
        missing += 1 - target->getHpRatio();
        worst = std::max(worst, 1 - target->getHpRatio());
    }
    // The worst-off target decides whether healing is considered at all, so many light scratches
    // never add up to a heal. No targets also gives 0.
    if (worst < kWorthHealing) return 0;
    // With 0.5 and 0.1 of health missing, healing one is worth 6 * 0.5 = 3 and healing all 6 * 0.6
    // / 2 = 1.8. Healing all wins once the total missing exceeds twice the worst.
    return kPerMissingHero * (skill.getTargetType() == enumTargetType::AllAllies ? missing / 2 : worst);
}

// A turn spent on a boon pays only in a long fight, and only by a hero who can afford to draw the blows.
float boonWorth(const RoundActor& hero) {
    const auto isGreat = [](const RoundActor* enemy) { return enemy->getQualityLevel() == EnumMonsterType::Boss; };
    const bool isLongFight = std::ranges::any_of(Explorer::scene().livingOf(EnumCampMask::EnemyMask), isGreat);
    // Even the low score is above zero, so a usable boon is still chosen over passing.
    return isLongFight && hero.getHpRatio() > 0.7f ? 1.5f : 0.1f;
}

// In plain blows, roughly. Nothing for a skill that cannot be used now.
float worthOf(const RoundActor& hero, SkillData* skill) {
    // Exchanging is left out of the scoring because changePlacesOrPass handles it when no skill is
    // worth using.
    if (!skill || skill->isExchange() || skill->getIsCanUse(&Explorer::scene()) != SkillUsability::Usable) return 0;
    switch (skill->getStyle()) {
        case SkillStyle::Heal: return healingWorth(*skill);
        case SkillStyle::Buff: return boonWorth(hero);
        default: return attackWorth(*skill);
    }
}

void changePlacesOrPass(Driver& driver, const RoundActor& hero) {
    const int step = hero.getSlotPoint() < hero.getStandingSlot() ? -1 : 1;
    const RoundActor* neighbour = formation().getRoleByStandingSlot(hero.getStandingSlot() + step, hero.getCamp());
    if (!neighbour || hero.isStandPreferSlot()) {
        driver.tap("Button_pass");
        return;
    }
    driver.tap("Button_exchange");
    // The exchange takes two taps: the button, then the ally to change with.
    driver.tap(neighbour->getWorldPosition() + Vec2(0, 100));
}

void giveOrders(Driver& driver, const RoundActor& hero) {
    if (mapModel().isTutorial() && TutorialManager::getInstance()->getRunningLessonId() == kEscapeLesson &&
        Explorer::scene().livingOf(EnumCampMask::EnemyMask).size() == 1) {
        driver.tap("taopao");
        return;
    }
    std::array<float, kSkillButtons> worths{};
    for (int slot = 0; slot < kSkillButtons; ++slot) worths[slot] = worthOf(hero, hero.getSkillDataBySlot(slot));
    // Of equal scores the first is taken, so ties go to the lower slot, and its index names the
    // button.
    const auto best = std::ranges::max_element(worths);
    if (*best == 0) return changePlacesOrPass(driver, hero);
    driver.tap(formatText("skillbtn_%d", static_cast<int>(best - worths.begin())));
}

bool isFighting() {
    return Explorer::isOnMap() && isAnyOf(control().getPlayerAction(), PlayerAction::Battle, PlayerAction::BattleStart);
}

const RoundActor* heroAwaitingOrders() {
    const RoundActor* actor = control().getControlActor();
    const bool waits =
        actor && isAnyOf(actor->getRoundState(), enumRoundState::WaitingForPlayer, enumRoundState::ChoosingAlly);
    return waits && control().isBattleRunning() ? actor : nullptr;
}

}  // namespace

void fightByHand(Driver& driver) {
    constexpr float kPatience = 120;
    // The fight is checked first, so the panel is looked for only while the map is on screen.
    const auto isOver = [] { return !isFighting() || ui().getMainScene()->getChildByName("DeadAllPanel"); };
    for (int orders = 0; orders < kMostOrders; ++orders) {
        if (!driver.waitUntil([&] { return isOver() || heroAwaitingOrders(); }, "a hero's turn", kPatience)) return;
        if (isOver()) return;
        // Closing a popup uses up one of the orders, and the hero is then looked up afresh on the
        // next pass. Otherwise the wait above has just found a hero, which is what makes the
        // pointer usable here.
        if (!dismissPopup(driver)) giveOrders(driver, *heroAwaitingOrders());
    }
    driver.noteProblem("the battle does not end");
}

}  // namespace play
