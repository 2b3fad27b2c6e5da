/*
 * Decides whether a skill can be used and on whom. getIsCanUse checks the skill and its user, then
 * has getValidTarget gather candidates by target type, drop those in the wrong slots and narrow
 * the rest by the preferences in the skill's config row. The result stays in m_protentialTargets,
 * where tryFindPreferTarget can narrow it again and the release picks it up.
 */
#include <algorithm>
#include <cstdlib>

#include "battle/BattleServices.h"
#include "battle/skill/SkillData.h"
#include "config/GameData.h"
#include "config/TextUtil.h"

using namespace engine;
using enum enumTargetType;
using enum EnumBuffID;
using battle::report;

namespace {

using Fighters = std::vector<RoundActor*>;
using Candidates = MonsterManager::Candidates;

// Accepts the weakest fighter only at 1 HP or less. With 2 HP left it returns null, and the next
// rule gets its turn.
RoundActor* pickNearDeath(Candidates candidates) {
    RoundActor* weakest = MonsterManager::getLowestBloodOne(candidates);
    return weakest && weakest->getCurrentHP() <= 1 ? weakest : nullptr;
}

RoundActor* pickBlessed(Candidates candidates) {
    const auto found = std::ranges::find_if(candidates, [](const RoundActor* actor) {
        return std::ranges::any_of(actor->getLiveBuffs(), [](const Buff* buff) {
            return buff->getBuffType() == EnumBuffEffectType::BuffBenefit;
        });
    });
    return found == candidates.end() ? nullptr : *found;
}

// The buff is a template argument so that each instance is a plain function that fits
// PreferenceRule::pick.
template <EnumBuffID Id>
RoundActor* pickWeakestWith(Candidates candidates) {
    return MonsterManager::getLowestWithBuff(candidates, Id);
}

template <EnumBuffID Id>
RoundActor* pickMostStacksOf(Candidates candidates) {
    return MonsterManager::getOneWithBuff(candidates, Id);
}

struct PreferenceRule {
    std::string_view name;
    RoundActor* (*pick)(Candidates);
};

constexpr PreferenceRule kPreferenceRules[] = {
    {"low_blood", MonsterManager::getLowestBloodOne},
    {"heal_death", pickNearDeath},
    {"heal_poison", pickWeakestWith<BuffPoison>},
    {"heal_bleed", pickWeakestWith<BuffBleed>},
    {"heal_low_blood", MonsterManager::getHealTarget},
    {"stun", pickMostStacksOf<BuffStun>},
    {"bleed", pickMostStacksOf<BuffBleed>},
    {"poison", pickMostStacksOf<BuffPoison>},
    {"back", MonsterManager::getBackLocationOne},
    {"clear", pickBlessed},
};

// A hero in slot 2 gets whoever stands in slots 1 and 3; an empty slot adds nobody.
Fighters neighboursOf(const RoundActor& hero) {
    Fighters neighbours;
    for (const int slot : {hero.getStandingSlot() - 1, hero.getStandingSlot() + 1}) {
        if (RoundActor* found = battle::formation().getRoleByStandingSlot(slot, EnumCampMask::HeroMask)) {
            neighbours.push_back(found);
        }
    }
    return neighbours;
}

// NearbyAllies includes the owner: from slot 2 it keeps slots 1, 2 and 3. Fighters without a
// parent node are dropped for every type.
Fighters candidatesFor(enumTargetType type, const RoundActor& owner, const BTLWorld& world) {
    Fighters candidates = world.livingOf(isAimedAtEnemies(type) ? owner.getEnemyCamp() : owner.getCamp());
    std::erase_if(candidates, [&](const RoundActor* actor) {
        return !actor->getParent() || (type == OtherAlly && actor == &owner) ||
               (type == NearbyAllies && std::abs(actor->getStandingSlot() - owner.getStandingSlot()) > 1);
    });
    return candidates;
}

}  // namespace

// The order of the checks decides which reason is given. The two early returns leave canUseCode
// and m_protentialTargets as they were, and an exchange needs neither level nor config row.
SkillUsability SkillData::getIsCanUse(BTLWorld* world) {
    if (!isExchange() && (skillLevel <= 0 || !getConfig())) return SkillUsability::NotLearned;
    if (cdLeft != 0) return SkillUsability::CoolingDown;
    if (!world) report("world == NULL");

    if (!IsRoleStandOK()) {
        canUseCode = SkillUsability::WrongSlot;
    } else {
        canUseCode = getValidTarget(m_protentialTargets, world) ? SkillUsability::Usable : SkillUsability::NoTarget;
    }
    return canUseCode;
}

// Tested before getValidTarget, which dereferences m_owner. An empty launchSlot admits only
// giants.
bool SkillData::IsRoleStandOK() const {
    return m_owner && (m_owner->isGiant() || contains(launchSlot, m_owner->getStandingSlot()));
}

bool SkillData::isMoveSkill() const {
    return isAimedAtEnemies(m_TargetType) &&
           std::ranges::any_of(targetEffects, [](const EffectItem& effect) { return effect.key == "move"; });
}

bool SkillData::getValidTarget(Fighters& targets, BTLWorld* world) const {
    if (isExchange()) {
        targets = neighboursOf(*m_owner);
    } else if (m_TargetType == Self) {
        targets = {m_owner};
    } else if (!world) {
        targets.clear();
    } else {
        targets = candidatesFor(m_TargetType, *m_owner, *world);
        // A giant stands in every slot at once, but nothing can push it.
        std::erase_if(targets, [this](const RoundActor* actor) {
            // An empty targetSlot allows every slot. With targetSlot 0 and 1, a giant in slot 3
            // can still be hit, but not by a move skill.
            const bool slotMatters = !targetSlot.empty() && (!actor->isGiant() || isMoveSkill());
            return slotMatters && !contains(targetSlot, actor->getStandingSlot());
        });
        narrowByPreference(targets);
        if (m_TargetType == OneEnemy && targets.size() > 1) targets.resize(1);
    }
    return !targets.empty();
}

void SkillData::tryFindPreferTarget() {
    narrowByPreference(m_protentialTargets);
}

// A rule that picks a fighter leaves only that one, also for a skill that could reach several.
void SkillData::narrowByPreference(Fighters& targets) const {
    const skillConfigInfo* row = getConfig();
    if (!row || row->prefer.empty() || targets.size() < 2) return;

    const auto isMarked = [](const RoundActor* actor) { return actor->isHoldBuff(BuffTargetMark); };
    // Marked fighters override the named rules, yet only when the row has a prefer text. All
    // marked ones stay, so RandomEnemy still chooses among them.
    if ((m_TargetType == OneEnemy || m_TargetType == RandomEnemy) && std::ranges::any_of(targets, isMarked)) {
        std::erase_if(targets, std::not_fn(isMarked));
        return;
    }
    if (text::isNone(row->prefer)) {
        if (m_TargetType == OneEnemy) targets.resize(1);
        return;
    }

    // Names are tried from left to right until one picks. For "heal_death|low_blood" with fighters
    // at 5 and 9 HP, the first finds nobody and the second takes the one at 5. If none picks,
    // targets stay as they are.
    for (const std::string& name : text::splitNonEmpty(row->prefer, "|")) {
        const auto rule = std::ranges::find(kPreferenceRules, name, &PreferenceRule::name);
        // An unknown name ends the search, so names after it are not tried.
        if (rule == std::end(kPreferenceRules)) return report(formatText("unkown config->prefer %s", name));

        RoundActor* picked = rule->pick(targets);
        if (!picked && name == "clear" && m_TargetType == OneEnemy) picked = targets.front();
        if (picked) {
            targets = {picked};
            return;
        }
    }
}
