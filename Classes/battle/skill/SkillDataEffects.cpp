// The keywords of a skill's effect text: a table of small handlers, behind the gates that let a target resist.

#include <algorithm>
#include <cmath>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/skill/SkillData.h"
#include "battle/view/BattleArt.h"
#include "config/ids/Traits.h"
#include "dungeon/map/MapManager.h"

using namespace engine;
using enum EnumBuffID;
using enum EnumBuffEffectType;
using battle::control;
using battle::formation;
using battle::report;

namespace {

// Healing turns critical less often than damage: a critical value of 0.5 gives a chance of 0.15.
constexpr float kHealCriticalWeight = 0.3f;
// Stands in an effect's text where a unit id is expected and means the summoner's own unit.
constexpr int kCopyOfSelf = -1;

/// One effect on its way to one fighter.
struct Cast {
    // The members are references that live only as long as the call in caculateEffectOn. A handler
    // that queues something for later must copy the numbers it needs into the task.
    SkillData& skill;
    RoundActor& owner;
    RoundActor& target;
    const EffectItem& effect;
};

enum class Result {
    Applied,
    Landed,  // applied, and makes the close-up count as a hit
    Stop,    // the rest of the list is skipped
};

// ---- Buffs

void addBuff(const Cast& cast, EnumBuffID id, EnumBuffEffectType type, float value, std::string_view labelAt = {}) {
    // Without a moment the buff is added silently, as immunise and rigCorpse do.
    if (!labelAt.empty()) cue::label(&cast.target, Buff::getFontTexture(id), labelAt);
    // The length comes from the bracketed rounds of the effect text.
    cast.target.pushBuff(Buff::createBuff(id, type, value, static_cast<float>(cast.effect.round)), false);
}

// Only reports a missing length; the handler carries on and adds its buff with 0 rounds.
void expectRounds(const Cast& cast) {
    if (cast.effect.round == 0) report("eitem.round != 0");
}

Result stun(const Cast& cast) {
    expectRounds(cast);
    addBuff(cast, BuffStun, BuffHarm, 0, cue::kAtEnd);
    return Result::Landed;
}

template <EnumBuffID Id>
Result wound(const Cast& cast) {
    expectRounds(cast);
    // The damage per tick is fixed at the moment of casting: a power of 80 and a value of 0.25
    // give 20. Later changes to the caster's power do not reach it.
    const float tick = control().getTestNoneDamge() ? 1 : cast.skill.getDamageValue() * cast.effect.value;
    addBuff(cast, Id, BuffHarm, tick, cue::kAtEnd);
    return Result::Landed;
}

// The sign of the value decides three things that must agree: which buff of the pair is used,
// whether it counts as a benefit, and whether it counts as a hit.
Result changeProperty(const Cast& cast) {
    const float value = cast.effect.value;
    addBuff(cast, SkillData::getBuffIdByStr(cast.effect.key, value), value > 0 ? BuffBenefit : BuffHarm, value,
            cue::kAtEnd);
    return value > 0 ? Result::Applied : Result::Landed;
}

template <EnumBuffID Id, EnumBuffEffectType Type = BuffBenefit>
Result stance(const Cast& cast) {
    // Guard needs only to be present, so it carries 0. The others keep the value for later use:
    // landHit takes the counter's as a share of the hit, and rollBlow takes the mark's as a
    // multiplier.
    addBuff(cast, Id, Type, Id == BuffGuard ? 0 : cast.effect.value, cue::kAtHit);
    return Result::Applied;
}

Result regenerate(const Cast& cast) {
    expectRounds(cast);
    // Based on heal power, where wounds use damage.
    addBuff(cast, BuffRegen, BuffBenefit, cast.skill.getHealValue() * cast.effect.value, cue::kAtEnd);
    return Result::Applied;
}

Result shield(const Cast& cast) {
    expectRounds(cast);
    // The value is the number of points that the shield starts with: a heal power of 50 and a
    // value of 1.5 make 75.
    addBuff(cast, BuffShield, BuffBenefit, cast.skill.getHealValue() * cast.effect.value, cue::kAtHit);
    return Result::Applied;
}

// While the buff is held, resists() turns away harmful effects other than dispel.
Result immunise(const Cast& cast) {
    addBuff(cast, BuffImmune, BuffBenefit, 0);
    return Result::Applied;
}

Result rigCorpse(const Cast& cast) {
    // playDeathEffect looks for this buff and plays the blast in place of the blood.
    addBuff(cast, BuffDeathBlast, BuffHarm, cast.effect.value);
    return Result::Applied;
}

Result lightFuse(const Cast& cast) {
    // Goes around addBuff because the length is fixed at 1, whatever the text says.
    cast.target.pushBuff(Buff::createBuff(BuffSelfDestruct, BuffBenefit, 0, 1), false);
    return Result::Applied;
}

Result takeCaptive(const Cast& cast) {
    expectRounds(cast);
    if (!cast.target.isOnHeroSide()) report("target->getCamp() == HeroMask");
    // The buff is not added here. The queued task carries the number of rounds, and its player
    // adds the buff when its turn comes, unless the target has died by then.
    control().pushCondtionTask(enumActionType::Captive, 0, cue::kBeat, &cast.target, cue::kAtEnd)->value =
        static_cast<float>(cast.effect.round);
    return Result::Landed;
}

// ---- Health

Result restoreHealth(const Cast& cast, float amount, float criticalFactor) {
    // Called before the critical factor is applied, so that factor multiplies the corrected
    // amount.
    const bool reduced = cast.target.caculateHeal(amount);
    const float critical = cast.skill.getAttackProp(SkillData::EQCritical) + cast.owner.getCritical();
    const bool isCritical = critical * kHealCriticalWeight > random::unit();
    if (isCritical) amount *= criticalFactor;

    EDamageType kind = isCritical ? EDamageType::CriticalHeal : EDamageType::Heal;
    // A reduced heal is shown as reduced even if it was critical; the amount keeps the critical
    // factor all the same.
    if (reduced) kind = EDamageType::ReducedHeal;
    cue::number(&cast.target, amount, kind);
    cast.target.updateHP(amount, kind, false, false);
    return Result::Applied;
}

Result heal(const Cast& cast) {
    return restoreHealth(cast, cast.skill.getHealValue() * cast.effect.value, 2);
}

Result healShare(const Cast& cast) {
    // A share of the caster's maximum health, not of the target's.
    return restoreHealth(cast, cast.owner.getMaxHP() * cast.effect.value, 2);
}

Result burstRegeneration(const Cast& cast) {
    Buff* regeneration = cast.target.heldBuff(BuffRegen);
    // Without a running regeneration there is nothing to burst, and the list goes on.
    if (!regeneration) return Result::Applied;
    regeneration->extendRound();
    // Each time that the buff is held doubles the heal: a base of 30 held twice gives 30 * 4 =
    // 120. With a factor of 1 a critical roll changes only how the number is shown.
    return restoreHealth(cast, std::ldexp(cast.skill.getHealValue() * cast.effect.value, regeneration->getTimes()), 1);
}

Result drainHealth(const Cast& cast) {
    // A share of the target's own maximum health. It goes straight to updateHP, past the miss
    // roll, protection and shields of an attack.
    const float amount = cast.effect.value * cast.target.getMaxHP();
    cue::number(&cast.target, amount, EDamageType::Damage);
    cast.target.updateHP(amount, EDamageType::Damage, false, false);
    return Result::Applied;
}

// ---- Cleansing

template <EnumBuffID Id>
Result cure(const Cast& cast) {
    // The effect plays only if there was such a wound to clear.
    if (cast.target.clearBuffById(Id)) cue::effect(&cast.target, effect_path::kCleanse, cue::kAtHit);
    return Result::Applied;
}

Result cleanse(const Cast& cast) {
    cast.target.clearBuffByType(BuffHarm, false);
    // Shown in any case, even when the target had no harmful buff; dispel, by contrast, stays
    // silent when it removes nothing.
    cue::label(&cast.target, art_font::kCleansed, cue::kAtHit);
    cue::effect(&cast.target, effect_path::kCleanse, cue::kAtHit);
    return Result::Applied;
}

Result dispel(const Cast& cast) {
    if (cast.target.clearBuffByType(BuffBenefit, true)) {
        cue::label(&cast.target, art_font::kDispelled, cue::kAtHit);
        cue::effect(&cast.target, effect_path::kCleanse, cue::kAtHit);
    }
    return Result::Applied;
}

Result burnOutPoison(const Cast& cast) {
    cast.target.clearBuffById(BuffPoison);
    // Counts as a hit whether or not any poison was held.
    return Result::Landed;
}

Result resetCoolDowns(const Cast& cast) {
    for (SkillData* skill : cast.target.getSkillVector()) {
        // The skill being cast is left out, or it could be used again without ever cooling down.
        if (skill != &cast.skill) skill->cdLeft = 0;
    }
    cue::label(&cast.target, art_font::kCoolDownsReset, cue::kAtEnd);
    return Result::Applied;
}

// ---- Moves

template <MoveStyle Style>
Result shove(const Cast& cast) {
    // An excessive distance is reported and then cut to the longest possible move.
    const float distance = std::clamp<float>(cast.effect.value, -battle::kBackSlot, battle::kBackSlot);
    if (distance != cast.effect.value) report("eitem.value >= -3 && eitem.value <= 3");

    const int from = cast.target.getStandingSlot();
    // The goal is kept on the field: from slot 1, a move of -2 ends at slot 0.
    const int to = std::clamp(from + static_cast<int>(distance), 0, battle::kBackSlot);
    // A fighter already at the edge does not move and gets no label.
    if (to != from) {
        formation().forceMoveRoleToSlot(&cast.target, to, Style);
        cue::label(&cast.target, art_font::kMoved, cue::kAtHit);
    }
    return Result::Applied;
}

void queueLateMove(enumActionType type, RoundActor& actor, int slot, std::string_view moment) {
    RoundTimeAction* task = control().pushCondtionTask(type, 0, 1, &actor, moment);
    // The slot is stored as a float because a task has one numeric value for all purposes;
    // playTask casts it back.
    task->value = static_cast<float>(slot);
    // Asks for the move to run after the other tasks of its moment.
    task->runLast = true;
}

Result swapWithAlly(const Cast& cast) {
    const RoundActor* ally = formation().getRandomAlly(&cast.target, false);
    // With nobody to swap with, the remaining effects of the list are dropped too.
    if (!ally) return Result::Stop;
    // The ally's slot is read now, while the swap itself happens at the end.
    queueLateMove(enumActionType::Swap, cast.target, ally->getStandingSlot(), cue::kAtEnd);
    return Result::Applied;
}

Result moveAtRandom(const Cast& cast) {
    std::vector<int> slots = {0, 1, 2};
    // The current slot is taken out so that the fighter really moves: from slot 1 the choice is 0
    // or 2. A fighter outside the first three slots has all three to choose from.
    std::erase(slots, cast.target.getStandingSlot());
    queueLateMove(enumActionType::ForcedMove, cast.target, slots[random::index(static_cast<int>(slots.size()))],
                  cue::kAtHit);
    cue::label(&cast.target, art_font::kMoved, cue::kAtHit);
    return Result::Landed;
}

// ---- Newcomers

RoundActor* conjure(const RoundActor& summoner, int unitId) {
    // The newcomer takes the summoner's level, also when it is a different unit. The result may be
    // null, which callers have to check.
    RoundActor* actor =
        formation().createActor(unitId == kCopyOfSelf ? summoner.getUnitID() : unitId, 0, true, summoner.getLevel());
    if (actor) actor->setIsDrop(false);
    return actor;
}

RoundTimeAction& queueSummon(RoundActor& summoner) {
    // The task can still be filled after it is queued; the caller adds the newcomers through the
    // returned reference.
    return *control().pushCondtionTask(enumActionType::Summon, 0, 0, &summoner, cue::kAtEnd);
}

// A copy inherits the summoner's traits; any other unit may draw one.
RoundActor* addToSummon(RoundTimeAction& task, int unitId) {
    RoundActor* actor = conjure(*task.actor, unitId);
    if (!actor) return nullptr;
    task.actorList.push_back(actor);
    // The param belongs to the task, so one task carries one trait setting for its whole list.
    task.param = unitId == kCopyOfSelf ? task.actor->getRandomChractorStr() : cue::kRandomTrait;
    return actor;
}

// The first newcomer comes in any case.
std::size_t roomForNewcomers() {
    // The full field is the limit: one free slot leaves room for one newcomer, and none still
    // yields 1.
    return std::max(1, battle::kSlotCount - formation().getAliveCount(EnumCampMask::EnemyMask, true));
}

// The tougher a monster, the weaker the halves that it splits into.
float splitShare(float health) {
    // A fighter with 7000 health yields copies of 3500, one with 5000 copies of 3000, and up to
    // 2000 the health is kept whole.
    if (health > 6000) return 0.5f;
    if (health > 4000) return 0.6f;
    return health > 2000 ? 0.8f : 1;
}

Result summon(const Cast& cast) {
    RoundTimeAction& task = queueSummon(cast.owner);
    const std::vector<float>& units = cast.effect.numbers;
    // A single unit is not measured against the free slots, and a single copy keeps its full
    // health.
    if (units.empty()) addToSummon(task, static_cast<int>(cast.effect.value));

    // If the list is longer than the room, the units at its end are left out. All the newcomers
    // share one task.
    for (const float unit : std::span(units).first(std::min(units.size(), roomForNewcomers()))) {
        RoundActor* actor = addToSummon(task, static_cast<int>(unit));
        // Only copies made from a list are weakened. The comparison is exact because the list
        // holds whole numbers.
        if (actor && unit == kCopyOfSelf)
            actor->setCurrentHP(actor->getCurrentHP() * splitShare(actor->getCurrentHP()));
    }
    return Result::Applied;
}

std::vector<int> randomMonsterGroup() {
    std::vector<int> units;
    MapManager::getInstance()->getRandomMonsterGroup(units, 0);
    return units;
}

Result summonRandom(const Cast& cast) {
    const std::vector<int> units = randomMonsterGroup();
    // An empty group queues nothing, and random::index is not asked to pick from zero entries.
    if (!units.empty()) addToSummon(queueSummon(cast.owner), units[random::index(static_cast<int>(units.size()))]);
    return Result::Applied;
}

Result summonGroup(const Cast& cast) {
    std::vector<int> units = randomMonsterGroup();
    // Trimmed before any actor is created, so none is made without room for it.
    units.resize(std::min(units.size(), roomForNewcomers()));
    // Each unit gets a task of its own, unlike in summon().
    for (const int unit : units) addToSummon(queueSummon(cast.owner), unit);
    return Result::Applied;
}

Result transform(const Cast& cast) {
    RoundActor* form = conjure(cast.owner, static_cast<int>(cast.effect.value));
    // Checked before anything happens to the caster, who simply stays if the new form cannot be
    // made.
    if (!form) return Result::Applied;

    // The old body is marked dead and taken off the field before the new form is loaded into its
    // place.
    cast.owner.setIsDead(true);
    cast.owner.setSelfDead(true);
    cast.owner.removeFromParent();
    // The form occupies its slot at once but stays hidden until the Show task below plays.
    form->setVisible(false);
    // A giant's slot is not reused; its new form takes the next free one.
    formation().loadUnit2BattleGround(form,
                                      cast.owner.isGiant() ? battle::kNextFreeSlot : cast.owner.getStandingSlot());
    control().pushCondtionTask(enumActionType::Show, 0, 0, form, cue::kAtEnd)->param = cue::kRandomTrait;
    return Result::Landed;
}

// Keeps a known keyword from being reported as unknown.
Result nothing(const Cast&) {
    return Result::Applied;
}

// ---- The table

enum class Nature {
    // The nature decides which gate in caculateEffectOn applies, not what the handler does.
    Harmful,
    Shove,  // harmful, and a giant ignores it
    Helpful,
    Care,    // helpful, and a hero may refuse it
    // A value of exactly 0 counts as harmful.
    BySign,  // helpful when its value is above 0
};

struct Keyword {
    std::string_view key;
    Nature nature;
    // Null for a keyword that has a nature but no handler; caculateEffectOn reports it and goes on
    // to the next effect.
    Result (*apply)(const Cast&);
};

// A new keyword needs a row here, with a key used only once since the first match wins. If it uses
// changeProperty, it needs a pair in getBuffIdByStr as well.
constexpr Keyword kKeywords[] = {
    {"heal", Nature::Care, heal},
    {"dotheal", Nature::Care, regenerate},
    {"shield", Nature::Care, shield},
    {"healbleed", Nature::Care, cure<BuffBleed>},
    {"healpoison", Nature::Care, cure<BuffPoison>},
    {"clear", Nature::Care, cleanse},
    {"hotnow", Nature::Helpful, burstRegeneration},
    {"undead", Nature::Helpful, changeProperty},
    {"guard", Nature::Helpful, stance<BuffGuard>},
    {"counter_attack", Nature::Helpful, stance<BuffCounterAttack>},
    {"bloodthirsty", Nature::Helpful, stance<BuffBloodthirsty>},
    {"resistent", Nature::Helpful, immunise},
    {"clear_cd", Nature::Helpful, resetCoolDowns},
    {"counter", Nature::Helpful, nullptr},
    {"acc", Nature::BySign, changeProperty},
    {"dam", Nature::BySign, changeProperty},
    {"dod", Nature::BySign, changeProperty},
    {"cri", Nature::BySign, changeProperty},
    {"spe", Nature::BySign, changeProperty},
    {"prot", Nature::BySign, changeProperty},
    {"move", Nature::Shove, shove<MoveStyle::AfterCloseUp>},
    {"disturb", Nature::Shove, swapWithAlly},
    {"randommove", Nature::Shove, moveAtRandom},
    {"automove", Nature::Harmful, shove<MoveStyle::AtOnce>},
    {"stun", Nature::Harmful, stun},
    {"bleed", Nature::Harmful, wound<BuffBleed>},
    {"poison", Nature::Harmful, wound<BuffPoison>},
    {"control", Nature::Harmful, takeCaptive},
    {"target", Nature::Harmful, stance<BuffTargetMark, BuffHarm>},
    {"miss_counter", Nature::Harmful, stance<BuffMissCounter>},
    {"healpercent", Nature::Harmful, healShare},
    {"reducehp", Nature::Harmful, drainHealth},
    {"dispel", Nature::Harmful, dispel},
    {"deadExplode", Nature::Harmful, rigCorpse},
    {"explodepoison", Nature::Harmful, burnOutPoison},
    {"selfExplode", Nature::Harmful, lightFuse},
    {"transform", Nature::Harmful, transform},
    {"summon", Nature::Harmful, summon},
    {"random_summon", Nature::Harmful, summonRandom},
    {"summon_all", Nature::Harmful, summonGroup},
    {"taunt", Nature::Harmful, nothing},
};

const Keyword& keywordOf(std::string_view key) {
    // An unknown key counts as harmful, so a target may resist it before its lack of a handler is
    // reported.
    static constexpr Keyword kUnknown{{}, Nature::Harmful, nullptr};
    const auto found = std::ranges::find(kKeywords, key, &Keyword::key);
    return found == std::end(kKeywords) ? kUnknown : *found;
}

// Asks about the nature first, so traits are triggered only for harmful effects. A "spe" of -2 can
// be resisted, one of 2 cannot.
bool resists(RoundActor& target, const EffectItem& effect) {
    if (SkillData::checkEffectType(effect.key, effect.value) != BuffHarm) return false;
    if (target.triggerCharactor(trait::kImmune)) return true;
    // Dispel gets past these two buffs, or they would protect themselves from removal. The
    // immunity trait above stops it nonetheless.
    if (effect.key != "dispel" && (target.isHoldBuff(BuffImmune) || target.isHoldBuff(BuffBloodthirsty))) return true;
    return effect.key == "poison" && target.triggerCharactor(trait::kPoisonImmune);
}

bool refusesCare(RoundActor& target) {
    const CharactorData* pride = target.triggerCharactor(trait::kRefusesHelp);
    // The trait is shown only when it actually refuses something.
    if (pride) battle::presentation().showCharactorInfo(&target, pride);
    return pride != nullptr;
}

}  // namespace

int SkillData::caculateEffectOn(RoundActor* target, const std::vector<EffectItem>& effects) {
    int landed = 0;
    for (const EffectItem& effect : effects) {
        const Keyword& keyword = keywordOf(effect.key);
        // Ends the whole list with 0, not just the shove; effects earlier in the list have already
        // been applied.
        if (keyword.nature == Nature::Shove && target->isGiant()) return 0;
        if (resists(*target, effect)) {
            cue::label(target, art_font::kImmune, cue::kAtEnd);
            // Resistance ends the list as well, but hits that landed before it still count.
            break;
        }
        // Refusing one helpful effect also turns down the ones after it.
        if (keyword.nature == Nature::Care && refusesCare(*target)) break;
        if (!keyword.apply) {
            report("caculateEffectOn unkown keyStr");
            continue;
        }

        const Result result = keyword.apply({*this, *m_owner, *target, effect});
        if (result == Result::Stop) break;
        // One landed effect is enough; later ones that merely apply do not take it back.
        if (result == Result::Landed) landed = 1;
    }
    return landed;
}

// Uses the same table as the resolution, so callers and the resistance gate agree on what counts
// as harm.
EnumBuffEffectType SkillData::checkEffectType(std::string_view key, float value) {
    const Nature nature = keywordOf(key).nature;
    const bool helps = nature == Nature::Helpful || nature == Nature::Care || (nature == Nature::BySign && value > 0);
    return helps ? BuffBenefit : BuffHarm;
}

EnumBuffID SkillData::getBuffIdByStr(std::string_view key, float value) {
    struct Pair {
        std::string_view key;
        EnumBuffID up;
        EnumBuffID down;
    };
    // Lists the keywords that changeProperty handles. `up` is chosen above 0 and `down` otherwise,
    // matching the test in that handler.
    static constexpr Pair kPairs[] = {
        {"acc", BuffAccUp, BuffAccDown},          {"dam", BuffDamageUp, BuffDamageDown},
        {"dod", BuffDodgeUp, BuffDodgeDown},      {"cri", BuffCriticalUp, BuffCriticalDown},
        {"spe", BuffSpeedUp, BuffSpeedDown},      {"prot", BuffProtectUp, BuffProtectDown},
        {"undead", BuffUndeadUp, BuffUndeadDown},
    };
    const auto found = std::ranges::find(kPairs, key, &Pair::key);
    if (found != std::end(kPairs)) return value > 0 ? found->up : found->down;

    // Reached only by a key without a pair; the stun returned below is a fallback, not a
    // translation of the key.
    report(formatText("getBuffIdByStr %s", key));
    return BuffStun;
}
