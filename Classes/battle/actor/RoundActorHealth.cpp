/*
 * Works out and applies changes to a fighter's health, and decides whether a loss kills.
 * caculateDamage and caculateHeal only adjust an amount that the caller then hands to updateHP. On
 * a lethal loss updateHP goes through takeLethalHit and setImpendingDeath, which choose between
 * death and surviving near death. updateHP shows no figure itself; that is up to its callers.
 * afterDead later moves a hero that fell as a captive over to the party.
 */
#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/actor/RoundActor.h"
#include "battle/flow/Cues.h"
#include "devtools/TestManager.h"
#include "player/PlayerManager.h"

using namespace engine;
using enum EnumBuffID;
using battle::control;

namespace {

constexpr float kBleedPerStack = 0.2f;
constexpr float kPoisonPerStack = 0.2f;
constexpr float kProtectionWeight = 0.03f;
constexpr float kNearDeathHp = 0.1f;
constexpr int kNearDeathRounds = 99;

void tallyForTest(const RoundActor& actor, float amount) {
    // Nothing is tallied outside test mode. updateHP passes healing as a negative amount.
    TestManager& test = *TestManager::sharedInstance();
    if (test.getStartTestMode()) test.collectDamage(actor.getGlobalID(), static_cast<int>(amount));
}

}  // namespace

void RoundActor::caculateDamage(float& amount, bool skipProtection, bool skipBleed, float penetration) const {
    // For such a fighter each blow costs exactly 1, whatever its bleeding or protection.
    if (m_isUseDuration) {
        amount = 1;
        return;
    }
    if (const Buff* bleed = skipBleed ? nullptr : getBuffById(BuffBleed)) {
        amount += amount * kBleedPerStack * static_cast<float>(bleed->getTimes());
    }
    // Protection divides what bleeding has already raised: 100 with two bleed stacks becomes 140,
    // and protection 30 against penetration 10 divides it by 1 + 20 * 0.03 = 1.6, leaving 87.5.
    // Penetration equal to or above the protection leaves the amount as it is.
    if (!skipProtection && m_protect > penetration) amount /= 1 + (m_protect - penetration) * kProtectionWeight;
}

bool RoundActor::caculateHeal(float& amount) const {
    const Buff* poison = getBuffById(BuffPoison);
    // Two stacks turn a heal of 100 into 60. The result tells the caller to show the heal as
    // reduced.
    if (poison) amount *= 1 - kPoisonPerStack * static_cast<float>(poison->getTimes());
    return poison != nullptr;
}

bool RoundActor::updateHP(float amount, EDamageType kind, bool immediate, bool ignoreResistance) {
    // What a death sets off may drop other references to this fighter, and its members are still
    // used further down.
    const RefPtr<RoundActor> keepAlive = this;
    bool killed = false;

    if (isDamage(kind)) {
        m_currentHp -= amount;
        tallyForTest(*this, amount);
        control().collectSlotDamageData(this, static_cast<int>(amount));
        // A fighter already dead is not killed again, so one death returns true only once.
        if (m_currentHp <= 0 && !m_isDead) killed = takeLethalHit(immediate, ignoreResistance);
    } else if (isHeal(kind) && !m_isDead) {
        // Capped at the missing health: a heal of 30 at 90 of 100 adds 10, and 10 is what the test
        // tally gets.
        amount = std::min(amount, m_maxHp - m_currentHp);
        tallyForTest(*this, -amount);
        m_currentHp += amount;
        // Being above zero again lifts near death.
        if (m_currentHp > 0) setImpendingDeath(false, immediate, ignoreResistance);
    }

    if (!control().isInBattle()) {
        // On the map each change of health is saved at once.
        PlayerManager::sharedInstance()->saveBattleActor2Disk(this);
        notifications().post(msg::kHeroDataChanged);
    }
    return killed;
}

bool RoundActor::takeLethalHit(bool immediate, bool ignoreResistance) {
    // Zeroed before the decision, because setImpendingDeath puts a little health back if the
    // fighter survives.
    m_currentHp = 0;
    m_isDead = setImpendingDeath(true, immediate, ignoreResistance);
    if (!m_isDead) return false;

    hideAssistantIcon();
    if (control().isInBattle()) {
        control().addJustDeadRole(this);
        if (TestManager::sharedInstance()->getStartTestMode() && battle::world()) battle::world()->onMonsterDead(this);
    } else if (m_armature) {
        m_armature->play("defend");
    }
    return true;
}

// With any death resistance the first lethal hit only leaves the fighter near death; each further one is a roll.
bool RoundActor::setImpendingDeath(bool dying, bool immediate, bool ignoreResistance) {
    const bool nearDeath = isHoldBuff(BuffNearDeath);
    if (!dying) {
        if (nearDeath) clearBuffById(BuffNearDeath);
        return false;
    }
    if (m_deathRes <= 0 || ignoreResistance) return true;
    // With a resistance of 0.7, a roll of 0.8 kills and a roll of 0.5 does not.
    if (nearDeath && m_deathRes < random::unit()) return true;

    battle::playSound("Heart1");
    if (immediate) {
        cue::labelNow(this, Buff::getFontTexture(BuffNearDeath));
    } else {
        cue::label(this, Buff::getFontTexture(BuffNearDeath), cue::kAtHit);
    }
    if (!nearDeath) pushBuff(Buff::createBuff(BuffNearDeath, EnumBuffEffectType::BuffHarm, 0, kNearDeathRounds), false);
    // Health must stay above zero for a living fighter, and a tenth of a point is so little that
    // nearly any further hit is lethal again.
    m_currentHp = kNearDeathHp;
    return false;
}

void RoundActor::healAndShow(float amount) {
    const EDamageType kind = caculateHeal(amount) ? EDamageType::ReducedHeal : EDamageType::Heal;
    // updateHP caps its own copy, so the label below shows the whole heal even if less of it
    // fitted.
    updateHP(amount, kind, true, false);
    showDamageAndUpdateHpBar(amount, kind, false);
}

void RoundActor::recover(float fraction, bool revive) {
    if (m_isDead) {
        if (!revive) return;
        m_isDead = false;
        showAssistantIcon(false);
    }
    if (revive) m_afterDeadDone = false;

    // The buffs go before the healing, near death and poison among them.
    for (Buff* buff : getLiveBuffs()) buff->withdrawEffect();
    clearDeadBuff();
    updateBuffIcon();

    // Hits on a dead fighter keep lowering its health, so it can be below zero here, which would
    // eat into the recovery.
    m_currentHp = std::max(0.f, m_currentHp);
    // A full recovery fills the part of a point too, which a health shown rounded would show as a point missing.
    const float amount = fraction >= 1 ? m_maxHp : std::trunc(fraction * m_maxHp);
    const float before = m_currentHp;
    updateHP(amount, EDamageType::Heal, true, false);
    // The figure tells what the hero gained, so a hero at full health shows none.
    const float gained = std::round(m_currentHp - before);
    if (gained >= 1) {
        showDamageAndUpdateHpBar(gained, EDamageType::Heal, true);
    } else {
        updateHealthBar(m_currentHp, true, true);
    }

    restoreLook();
    m_moveSpeed = 0;
}

// A hero at full health heals nothing as it rises, and no figure says otherwise: the smallest figure shown is 1.
void RoundActor::recoverWhenUpgrade() {
    const float heal = std::trunc(m_maxHp - m_currentHp);
    if (heal >= 1) {
        showDamageAndUpdateHpBar(heal, EDamageType::Heal, true);
    } else {
        updateHealthBar(m_currentHp, true, true);
    }
    if (isHoldBuff(BuffNearDeath)) clearBuffById(BuffNearDeath);
}

float RoundActor::reduceToturMonster(float fraction) {
    if (fraction > 0 && fraction < 1) {
        // A fraction of 0.25 turns 200 maximum health into 150, with current health filled to
        // match. At 0, 1 or outside that range nothing changes, and the fraction is returned as
        // given either way.
        m_maxHp *= 1 - fraction;
        m_currentHp = m_maxHp;
    }
    return fraction;
}

void RoundActor::afterDead() {
    // Runs once per death; recover clears the flag on a revival.
    if (std::exchange(m_afterDeadDone, true)) return;

    // A hero that fell as a captive is buried with the party.
    RoundBattleScene* scene = battle::world();
    if (isOnHeroSide() || !battle::isHeroUnit(m_unitId) || !scene) return;

    // Leaving enemyList may release the last reference before the party list has taken the fighter
    // in.
    const RefPtr<RoundActor> keepAlive = this;
    const auto isCaptivity = [](const Buff* buff) { return buff->getBuffID() == BuffCaptive; };
    for (const Buff* buff : getLiveBuffs()) {
        if (isCaptivity(buff) && m_armature) m_armature->removeChildByTag(buff->getTagByBuffid());
    }
    std::erase_if(m_activeBuffs, isCaptivity);
    std::erase_if(m_freshBuffs, isCaptivity);
    eraseFirst(scene->enemyList, this);
    battle::formation().pushHero2List(this);
    m_camp = EnumCampMask::HeroMask;
}
