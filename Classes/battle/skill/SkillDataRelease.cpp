/*
 * Carries out a chosen skill: it starts the cooldown, settles the main target, applies damage and
 * effects, then clears out the dead and may save the battle. releaseOut works on
 * m_protentialTargets, which getIsCanUse fills beforehand. A short-lived Release looks for a
 * guardian, pushes one close-up action and runs the handler for the target type; the handlers
 * record in that shared close-up who is shown and how the attack went. A slot exchange bypasses
 * Release and only moves the fighters.
 */
#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/skill/SkillData.h"
#include "battle/view/BattleArt.h"
#include "config/ids/Traits.h"
#include "storage/BattleDAO.h"

using namespace engine;
using enum enumTargetType;
using enum EnumBuffID;
using battle::control;
using battle::formation;
using battle::report;

namespace {

constexpr float kCloseUpSeconds = 1.05f;
constexpr float kCounterDelay = 0.5f;
constexpr float kCounterFactor = 2;

// BuffUndeadUp guards from every slot and even while stunned. Otherwise the fighter must stand in
// slot 0 or 1 without BuffStun, and the kGuardian trait is asked only when BuffGuard is not held.
bool standsGuard(RoundActor& actor) {
    if (actor.isHoldBuff(BuffUndeadUp)) return true;
    const bool inFront = actor.getStandingSlot() == 0 || actor.getStandingSlot() == 1;
    return inFront && !actor.isHoldBuff(BuffStun) &&
           (actor.isHoldBuff(BuffGuard) || actor.triggerCharactor(trait::kGuardian));
}

/// One release of a skill, from the close-up's point of view: who is shown, and whether it counts as a hit.
class Release {
public:
    Release(SkillData& skill, RoundActor& mainTarget)
        : m_skill(skill), m_owner(*skill.getOwner()), m_mainTarget(mainTarget), m_targets(skill.m_protentialTargets) {}

    // The close-up is pushed before a handler runs, because the handlers write through m_closeUp,
    // which is null until then. A guardian takes precedence over the target type, so the switch is
    // reached only without one.
    void resolve() {
        RoundActor* guardian = findGuardian();
        if (guardian) cue::label(guardian, art_font::kGuard, cue::kAtHit);
        m_closeUp = control().pushTimeTask(enumActionType::CloseUp, 0, kCloseUpSeconds, &m_owner);
        if (guardian) return onGuardian(*guardian);

        switch (m_skill.getTargetType()) {
            case Self: return onSelf();
            case AllAllies:
            case NearbyAllies: return onAllies();
            case OneEnemy:
            case OneAlly:
            case OtherAlly: return onMainTarget();
            case AllEnemies: return onEveryEnemy(1);
            case SharedAmongEnemies: return onEveryEnemy(static_cast<int>(m_targets.size()));
            case RandomEnemy: return onRandomEnemy();
        }
    }

private:
    struct Outcome {
        bool damaged = false;
        int effects = 0;

        // A hit with two effects gives 3, a miss without effects gives 0.
        int code() const { return static_cast<int>(damaged) + effects; }
    };

    // Null also when the guardian is the only target anyway.
    RoundActor* findGuardian() const {
        const SkillStyle style = m_skill.getStyle();
        const bool guardable = style == SkillStyle::Melee || style == SkillStyle::Ranged;
        if (!guardable || m_skill.skillId == battle::kAttackAllySkill || !battle::world()) return nullptr;

        for (RoundActor* actor : battle::world()->livingOf(m_mainTarget.getCamp())) {
            // The first guard in the list decides: if it is already the sole target, the search
            // ends without trying another.
            if (standsGuard(*actor)) return m_targets == std::vector{actor} ? nullptr : actor;
        }
        return nullptr;
    }

    void show(RoundActor& actor) { m_closeUp->actorList.push_back(&actor); }
    // Overwrites param, so after a loop over several targets the code of the last one remains.
    void setOutcome(int code) { m_closeUp->param = std::to_string(code); }
    void applySelfEffects() { m_skill.caculateEffectOn(&m_owner, m_skill.selfEffects); }

    bool damage(RoundActor& target, int sharedAmong = 1) {
        const bool damaged = m_skill.caculateDamageTo(&target, sharedAmong, 1);
        m_skill.caculateSplashDamage(&target);
        return damaged;
    }

    Outcome strike(RoundActor& target, int sharedAmong = 1) {
        const bool damaged = damage(target, sharedAmong);
        return {damaged, m_skill.caculateEffectOn(&target, m_skill.targetEffects)};
    }

    // The guardian takes one whole attack for each fighter that it covers.
    void onGuardian(RoundActor& guardian) {
        applySelfEffects();
        for (RoundActor* covered : m_targets) {
            if (covered == &guardian) continue;
            covered->setIsProtected(true);
            show(*covered);
            setOutcome(strike(guardian).code());
        }
        show(guardian);
        // The guardian's own share as a target, without the target effects. With targets A, G and
        // B and guardian G, it takes a strike each for A and B and then this damage.
        if (contains(m_targets, &guardian)) setOutcome(damage(guardian));
    }

    void onSelf() {
        if (!m_skill.selfEffects.empty()) report("selfEffects.empty()");
        m_skill.caculateEffectOn(&m_owner, m_skill.targetEffects);
    }

    void onAllies() {
        for (RoundActor* ally : m_targets) {
            show(*ally);
            m_skill.caculateEffectOn(ally, m_skill.targetEffects);
        }
    }

    void onMainTarget() {
        if (&m_mainTarget != &m_owner) show(m_mainTarget);
        applySelfEffects();
        const Outcome outcome = strike(m_mainTarget);
        setOutcome(outcome.code());
        if (m_skill.getTargetType() == OneEnemy && !outcome.damaged) answerMiss();
    }

    void onEveryEnemy(int sharedAmong) {
        std::vector<RoundActor*> ranked;
        m_skill.rankMonsterByStandPot(ranked);
        applySelfEffects();
        for (RoundActor* enemy : ranked) {
            show(*enemy);
            setOutcome(strike(*enemy, sharedAmong).code());
        }
    }

    void onRandomEnemy() {
        RoundActor& enemy = *m_targets[random::index(static_cast<int>(m_targets.size()))];
        show(enemy);
        applySelfEffects();
        // The comparison reduces the code to 1 or 0, so a hit with two effects is stored as 1, not
        // 3.
        setOutcome(strike(enemy).code() != 0);
    }

    // A skill that deals no damage leaves its user as open as a miss does.
    void answerMiss() {
        // Both answers can follow the same miss. With a damage of 30, riposte is 60, and a counter
        // buff of value 2 adds a second blow of 120.
        const float riposte = kCounterFactor * m_mainTarget.getDamage();
        if (m_mainTarget.triggerCharactor(trait::kRiposte))
            strikeBack(riposte, static_cast<float>(battle::timeScale()));
        if (const Buff* counter = m_mainTarget.heldBuff(BuffMissCounter)) strikeBack(counter->getValue() * riposte, 1);
    }

    void strikeBack(float amount, float seconds) {
        m_closeUp->param2 = "1";
        m_owner.caculateDamage(amount, false, false, m_mainTarget.getPenetration());
        RoundTimeAction* number = cue::number(&m_owner, amount, EDamageType::CriticalDamage);
        number->delay = kCounterDelay;
        number->duration = seconds;
        m_owner.updateHP(amount, EDamageType::CriticalDamage, false, false);
    }

    SkillData& m_skill;
    RoundActor& m_owner;
    RoundActor& m_mainTarget;
    // A copy, so the targets stay fixed for this release. rankMonsterByStandPot reads the skill's
    // own list instead.
    const std::vector<RoundActor*> m_targets;
    RoundTimeAction* m_closeUp = nullptr;
};

}  // namespace

void SkillData::releaseOut() {
    battle::presentation().setSkillCover(true);
    const bool coolsDown = !battle::isHeroUnit(m_owner->getUnitID()) || !control().getNoSkillCd();
    // Runs before the target check, so a release without targets still costs the cooldown. Heroes
    // are spared while getNoSkillCd is set; a cdRounds of 0 leaves cdLeft untouched.
    if (coolsDown && cdRounds != 0) cdLeft = cdRounds;
    formation().resetAllPrevSlot();
    battle::presentation().duangSkillBtn(this);

    if (m_protentialTargets.empty()) {
        report("!m_protentialTargets.empty()");
        m_owner->doNothing();
        return;
    }
    // Relies on the emptiness check above, since the iterator is dereferenced at once. Of targets
    // in slots 2, 0 and 3, the one in slot 0 is chosen.
    RoundActor& mainTarget = **std::ranges::min_element(m_protentialTargets, {}, &RoundActor::getStandingSlot);

    if (isExchange()) {
        if (control().getControlActor() != m_owner) report("GCM()->getControlActor() == m_owner");
        m_owner->setRoundState(enumRoundState::TurnOver);
        formation().exchangeRoleToSlot(m_owner, mainTarget.getStandingSlot());
        return;
    }

    Release(*this, mainTarget).resolve();
    // Closing the ranks saves the battle by itself.
    if (!control().clearOutDeadRole(false) && !battle::isTutorial() && !battle::isStandalone()) {
        BattleDAO::saveBattleInfo();
    }
}

// Highest slot first: slots 0, 3, 1 come out as 3, 1, 0. Fighters with equal slots keep their
// order.
void SkillData::rankMonsterByStandPot(std::vector<RoundActor*>& ranked) const {
    ranked = m_protentialTargets;
    std::ranges::stable_sort(ranked, std::greater<>(), &RoundActor::getStandingSlot);
}
