/*
 * Resolves one attack of a skill against one target. caculateDamageTo rolls for a miss, lets
 * rollBlow work out the main hit and the killer hits, passes them through the shields, and gives
 * what remains to landHit, which changes health and sets off thorns, counters and life steal.
 * Health changes at once, while numbers and labels go out as cues for a given moment. The skill
 * must have a fighter as its owner, whose damage, accuracy and traits are read throughout. Splash
 * damage sends the target's living comrades down the same path at a reduced factor.
 */
#include <algorithm>
#include <cmath>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/skill/SkillData.h"
#include "battle/view/BattleArt.h"
#include "config/ids/Traits.h"
#include "model/CharactorData.h"

using namespace engine;
using enum EnumBuffID;
using battle::control;

namespace {

constexpr float kLowestHitChance = 0.1f;
constexpr float kCriticalMultiplier = 2;
constexpr float kLastStandMultiplier = 5;
constexpr float kSplashFactor = 0.4f;
constexpr float kThornsShare = 0.5f;
constexpr float kLifeStealShare = 0.3f;

/// What one attack amounts to before shields: the main hit, then one for each killer effect that applies.
struct Blow {
    // Kept apart rather than summed, because each hit is shared out, shown and answered by thorns
    // or counters on its own.
    std::vector<int> hits;
    bool critical = false;
    // Share of each hit that heals the attacker, set by a killer effect; 0 means none. It is
    // separate from the life steal trait, and both can apply.
    float lifeSteal = 0;

    EDamageType kind() const { return critical ? EDamageType::CriticalDamage : EDamageType::Damage; }
};

bool misses(const SkillData& skill, const RoundActor& target) {
    // A stunned target, or one without dodge, is hit without a roll.
    if (target.isHoldBuff(BuffStun) || target.getDodge() <= 0) return false;
    const RoundActor& owner = *skill.getOwner();
    const float accuracy = skill.getAttackProp(SkillData::EQAccuracy) + owner.getAcc();
    // An accuracy of 1 against a dodge of 0.25 gives 1 / 1.25 = 0.8. The test for a positive
    // accuracy keeps the division meaningful.
    const float aim = accuracy > 0 ? accuracy / (accuracy + target.getDodge()) : 0;
    // The floor of 0.1 covers only the aim. Hit rate and miss rate are added afterwards, so the
    // final chance can still fall below it.
    return std::max(kLowestHitChance, aim) + owner.getHitRate() - target.getMissRate() < random::unit();
}

// Wound killers scale with the damage before protection, the others with the damage that got through.
void addKillerHits(Blow& blow, const SkillData& skill, RoundActor& target, float unprotected, float damage) {
    const auto woundHit = [&](const EffectItem& killer, EnumBuffID wound, int extraDoublings) {
        const int doublings = target.getBuffById(wound)->getTimes() + extraDoublings;
        // ldexp multiplies by a power of two. With a base of 30 and a wound held 2 times, bleeding
        // gives 30 * 4 = 120, and poison, which starts one doubling lower, 30 * 2 = 60.
        blow.hits.push_back(static_cast<int>(std::ldexp(unprotected * killer.value, doublings)));
    };
    for (const EffectItem& killer : skill.killerEffects) {
        // Must come before woundHit, which relies on the target holding the wound.
        if (!target.isMeetCondition(killer.key)) continue;
        if (killer.key == "poison_killer") {
            woundHit(killer, BuffPoison, -1);
            // The poison is used up, but only after its count has gone into the hit.
            target.clearBuffById(BuffPoison);
        } else if (killer.key == "bleed_killer") {
            woundHit(killer, BuffBleed, 0);
        } else if (killer.key == "stuckblood_killer") {
            // Adds no hit of its own; landHit turns the share into healing.
            blow.lifeSteal = killer.value;
        } else if (killer.key == "dead_killer" || killer.key == "back_killer") {
            blow.hits.push_back(static_cast<int>(killer.value * damage));
        } else {
            battle::report(formatText("addtionalAttackEffects unhandle %s", killer.key));
        }
    }
}

Blow rollBlow(const SkillData& skill, RoundActor& target, float factor) {
    // Such a target takes a single point from an attack, with no critical and no killer hits.
    if (target.getIsUseDuration()) return {.hits = {1}};

    RoundActor& owner = *skill.getOwner();
    const bool pierces = owner.triggerCharactor(trait::kArmorPiercing) != nullptr;
    float damage = std::max(0.f, owner.getDamage() * factor * skill.getAttackProp(SkillData::EQDamageRate));
    // The mark raises the raw damage before protection, so both figures below include it.
    if (const Buff* mark = target.heldBuff(BuffTargetMark)) damage *= mark->getValue();

    float unprotected = damage;
    // The same starting damage is taken down two paths. This one always passes the piercing flag;
    // the next passes it only if the attacker's trait was triggered.
    target.caculateDamage(unprotected, true, false, owner.getPenetration());
    target.caculateDamage(damage, pierces, false, owner.getPenetration());
    // Rolled once and applied to both figures, so main hit and killer hits are critical together.
    const float multiplier = skill.getCriticalPlus(&target);
    damage *= multiplier;
    unprotected *= multiplier;

    // The trait cuts only the main hit to 1; killer hits are added at their full size. Fractions
    // are dropped.
    Blow blow{.hits = {target.triggerCharactor(trait::kIronHide) ? 1 : static_cast<int>(damage)},
              .critical = multiplier > 1};
    addKillerHits(blow, skill, target, factor * unprotected, damage);
    return blow;
}

int absorb(const RoundActor& target, EnumBuffID shieldId, std::vector<int>& hits) {
    Buff* shield = target.heldBuff(shieldId);
    return shield ? shield->absorbDamage(hits) : 0;
}

// The amount is positive for loss and gain alike; the kind tells them apart.
void changeHealth(RoundActor& actor, float amount, EDamageType kind, std::string_view moment = cue::kAtHit) {
    cue::number(&actor, amount, kind, moment);
    actor.updateHP(amount, kind, false, false);
}

// One hit and everything that it sets off.
void landHit(RoundActor& owner, RoundActor& target, const Blow& blow, float hit) {
    // A hit that was soaked up entirely, or shared down to nothing, is labelled as immunity
    // instead of showing a 0.
    if (hit == 0) {
        cue::label(&target, art_font::kImmune, cue::kAtEnd);
    } else {
        cue::number(&target, hit, blow.kind());
    }
    target.updateHP(hit, blow.kind(), false, owner.triggerCharactor(trait::kExecutioner) != nullptr);

    // The returns and heals below are reckoned from this one hit: for a hit of 40, thorns give
    // back 20 and the life steal trait heals 12.
    if (target.triggerCharactor(trait::kThorns)) changeHealth(owner, hit * kThornsShare, blow.kind());
    if (const Buff* counter = target.heldBuff(BuffCounterAttack)) {
        changeHealth(owner, hit * counter->getValue(), blow.kind());
    }
    if (owner.triggerCharactor(trait::kLifeSteal)) changeHealth(owner, hit * kLifeStealShare, EDamageType::Heal);
    if (blow.lifeSteal > 0) changeHealth(owner, hit * blow.lifeSteal, EDamageType::Heal, cue::kAtEnd);
    if (const Buff* thirst = owner.heldBuff(BuffBloodthirsty); thirst && battle::world()) {
        const float amount = hit * thirst->getValue();
        // Every living fighter of the attacker's camp gets the full amount; it is not divided
        // among them.
        for (RoundActor* ally : battle::world()->livingOf(owner.getCamp())) {
            changeHealth(*ally, amount, EDamageType::Heal);
        }
    }
}

bool splashes(RoundActor& owner) {
    if (!battle::isStandalone()) return owner.triggerCharactor(trait::kSplash) != nullptr;

    // In a standalone battle the traits come from the test list instead of the fighter, so the
    // label that goes with the trait is shown by hand.
    for (const CharactorData* lent : control().getTestCharactors()) {
        if (lent->getCharId() != trait::kSplash) continue;
        battle::presentation().showPassiveCharaLabel(&owner, lent->getNameStr(), EOutlineColor::Green);
        return true;
    }
    return false;
}

}  // namespace

bool SkillData::caculateDamageTo(RoundActor* target, int count, float factor) {
    // A skill without damage never rolls, so it shows no miss label either.
    if (getAttackProp(EQDamageRate) == 0) return false;
    // An accuracy of 0 means that none was given. The 1 is stored, so it remains until the skill
    // is built anew.
    if (getAttackProp(EQAccuracy) == 0) attackPropContainer[EQAccuracy] = 1;
    if (misses(*this, *target)) {
        cue::label(target, art_font::kMiss, cue::kAtHit);
        return false;
    }

    Blow blow = rollBlow(*this, *target, factor);
    // Overwrites the hits but keeps their count, so killer hits can still be watched in a test.
    if (control().getTestNoneDamge()) std::ranges::fill(blow.hits, 1);

    // Shields soak up the whole hit before it is shared out.
    auto drunk = static_cast<float>(absorb(*target, BuffAbsorbHeal, blow.hits));
    const int shielded = absorb(*target, BuffShield, blow.hits);
    const int shares = m_TargetType == enumTargetType::SharedAmongEnemies ? std::max(1, count) : 1;
    for (const int hit : blow.hits) {
        // Integer division: 10 points among 3 targets land as 3 each, and the odd point is lost.
        const int share = hit / shares;  // whole points, toward zero
        landHit(*m_owner, *target, blow, static_cast<float>(share));
    }

    // One total for the whole attack, shown after the separate hits.
    if (shielded > 0) cue::number(target, static_cast<float>(shielded), EDamageType::Absorbed);
    if (drunk > 0) {
        const bool reduced = target->caculateHeal(drunk);
        // What this shield drank comes back to the target as healing, after the hits have landed.
        changeHealth(*target, drunk, reduced ? EDamageType::ReducedHeal : EDamageType::Heal);
    }
    return true;
}

float SkillData::getCriticalPlus(RoundActor* target) const {
    // Bypasses the roll. Being above 1, this multiplier also makes the blow count as critical.
    if (m_owner->triggerCharactor(trait::kLastStand)) return kLastStandMultiplier;

    const float critical = getAttackProp(EQCritical) + m_owner->getCritical();
    // Without resistance the chance equals the critical value; a resistance of the same size
    // halves it: 0.3 * 0.3 / 0.6 = 0.15. Negative resistance counts as 0.
    const float chance = critical > 0 ? critical * critical / (critical + std::max(0.f, target->getCriticalRes())) : 0;
    return chance > random::unit() ? kCriticalMultiplier : 1;
}

void SkillData::caculateSplashDamage(RoundActor* target) {
    if (!battle::world() || !splashes(*m_owner)) return;
    for (RoundActor* bystander : battle::world()->livingOf(target->getCamp())) {
        // Each bystander gets a miss and critical roll of its own. caculateDamageTo does not call
        // back here, so a splash sets off no further splashes.
        if (bystander != target) caculateDamageTo(bystander, 1, kSplashFactor);
    }
}
