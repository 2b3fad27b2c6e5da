/*
 * Scores one skill at a time for the behaviour tree. BTLSkillNode puts the skill on the board with
 * its starting priority; then each check adds its weight when met, or sets the priority to 0 and
 * fails. The checks share the skill's m_protentialTargets, and some of them narrow it, so an
 * earlier check can change what a later one sees.
 */
#include "battle/ai/SkillConditions.h"

#include <algorithm>
#include <cstdlib>

#include "battle/BattleServices.h"

using namespace engine;
using enum enumTargetType;

namespace {

using Fighters = std::vector<RoundActor*>;

bool holdsOrNotes(bool holds, SkillData& skill, std::string failure) {
    if (!holds) skill.setFailInfo(std::move(failure));
    return holds;
}

template <typename Predicate>
Fighters targetsWhere(const SkillData& skill, Predicate predicate) {
    Fighters matching;
    std::ranges::copy_if(skill.m_protentialTargets, std::back_inserter(matching), predicate);
    return matching;
}

// Needs at least one fighter, as it divides by the count; CheckBlood tests for an empty list
// first.
float meanHpRatio(const Fighters& fighters) {
    float sum = 0;
    for (const RoundActor* actor : fighters) sum += actor->getHpRatio();
    return sum / static_cast<float>(fighters.size());
}

}  // namespace

BTLResult BTLSkillNode::run(BTLBlackboard& board) {
    SkillData* skill = board.get(BTLBlackboard::kActor)->getSkillById(m_skillId);
    if (!skill) return BTLResult::BTLFailure;
    board.set(BTLBlackboard::kSkill, skill);
    skill->setPriority(m_priority);
    return BTLResult::BTLSuccess;
}

BTLResult BaseCheckSkillCondition::run(BTLBlackboard& board) {
    SkillData& skill = *board.get(BTLBlackboard::kSkill);
    const bool met = isMeetCondition(skill, *board.get(BTLBlackboard::kWorld));
    // A priority of 5 with weight 1 becomes 6; a failed check wipes out what the earlier ones
    // added.
    skill.setPriority(met ? skill.getPriority() + m_weight : 0);
    return resultOf(met);
}

bool CheckSkillRange::isMeetCondition(SkillData& skill, BTLWorld& world) const {
    return holdsOrNotes(skill.getIsCanUse(&world) == SkillUsability::Usable, skill, "range out");
}

bool CheckActorCount::isMeetCondition(SkillData& skill, BTLWorld& world) const {
    const auto living = std::ssize(world.livingOf(m_camp));
    return holdsOrNotes(m_atLeast ? living >= m_count : living <= m_count, skill, "not meet condition");
}

bool CheckBlood::isMeetCondition(SkillData& skill, BTLWorld&) const {
    Fighters& targets = skill.m_protentialTargets;
    bool hurt = false;
    switch (m_targetType) {
        case Self: {
            const float ratio = skill.getOwner()->getHpRatio();
            hurt = m_below ? ratio < m_threshold : ratio > m_threshold;
            break;
        }
        case OneEnemy:
        case OneAlly: {
            // Keeps a single target: getHealTarget picks one of the fighters below the threshold
            // and the list shrinks to it. If it returns null, the list stays as it was.
            RoundActor* neediest = MonsterManager::getHealTarget(
                targetsWhere(skill, [this](const RoundActor* actor) { return actor->getHpRatio() < m_threshold; }));
            if (neediest) targets = {neediest};
            return neediest != nullptr;
        }
        case AllEnemies:
        case AllAllies:
        // The mean counts, not each fighter: 0.2 and 0.6 average 0.4 and pass a threshold of 0.5.
        case SharedAmongEnemies: hurt = !targets.empty() && meanHpRatio(targets) < m_threshold; break;
        default: break;
    }
    return holdsOrNotes(hurt, skill, "bleed not conmeet");
}

bool CheckBuff::isMeetCondition(SkillData& skill, BTLWorld&) const {
    const Fighters holders =
        targetsWhere(skill, [this](const RoundActor* actor) { return actor->isHoldBuff(m_buffId); });
    // No target may hold the buff, which an empty list satisfies too.
    if (!m_mustHold) return holders.empty();

    bool held = false;
    if (m_targetType == Self) {
        held = skill.getOwner()->isHoldBuff(m_buffId);
    } else if (m_targetType != OtherAlly && !holders.empty()) {
        // Leaves only the holders, so that later checks and the skill itself work on targets with
        // the buff.
        skill.m_protentialTargets = holders;
        held = true;
    }
    return holdsOrNotes(held, skill, formatText("no one holdbuff %d", m_buffId));
}

bool CheckCoolDown::isMeetCondition(SkillData& skill, BTLWorld&) const {
    const SkillData* other = skill.getOwner()->getSkillById(m_skillId);
    return other && other->cdRounds > 0;
}

bool CheckIsBoss::isMeetCondition(SkillData& skill, BTLWorld&) const {
    return std::ranges::any_of(skill.m_protentialTargets, [this](const RoundActor* actor) {
        return static_cast<int>(actor->getQualityLevel()) >= m_quality;
    });
}

bool CheckOneStandRight::isMeetCondition(SkillData&, BTLWorld&) const {
    // Slot 2 needs at least three living fighters.
    if (battle::formation().getAliveCount(m_camp, true) <= m_slot) return false;
    const RoundActor* actor = battle::formation().getRoleByStandingSlot(m_slot, m_camp);
    // Any is ruled out by hand because isStandPreferSlot accepts it in each slot.
    return actor && actor->isStandPreferSlot() && actor->getPreferSlot() != enumStandPrefer::Any;
}

bool CheckOnHighDamgeSlot::isMeetCondition(SkillData& skill, BTLWorld&) const {
    const RoundActor& owner = *skill.getOwner();
    std::vector<int> ranking;
    battle::control().getPrevSlotDamageRank(ranking, owner.getCamp());
    if (m_nextToTop) return std::abs(owner.getStandingSlot() - ranking.front()) == 1;
    // With the ranking 2, 0, 1, 3 and an m_rank of 2, an owner in slot 2 or 0 meets this. A slot
    // missing from the ranking gets the ranking's size as its place.
    return std::ranges::find(ranking, owner.getStandingSlot()) - ranking.begin() < m_rank;
}

bool CheckStandLessThan::isMeetCondition(SkillData& skill, BTLWorld&) const {
    return skill.getOwner()->getStandingSlot() <= m_slot;
}

bool CheckTeamStand::isMeetCondition(SkillData&, BTLWorld& world) const {
    const Fighters team = world.livingOf(m_camp);
    float now = 0;
    float average = 0;
    for (const RoundActor* actor : team) {
        now += MonsterManager::getStandScore(actor->getStandingSlot(), actor);
        average += MonsterManager::getAvgStandScore(actor);
    }
    // Compares sums over the whole team, so a well-placed fighter can make up for a badly placed
    // one; a team of one or two never passes.
    return team.size() > 2 && now >= average;
}
