/*
 * Carries out a fighter's turn once its skills have been scored: it uses a skill, changes places
 * with a neighbour or gives up. The leaves read the fighter, the skill and the world from the
 * blackboard, and a failure hands the turn to the next branch. Both exchange leaves go through
 * swapPlaces, which moves nobody while the AI is only predicting.
 */
#include "battle/ai/TurnActions.h"

#include <algorithm>

#include "battle/BattleServices.h"

using namespace engine;
using enum BTLResult;
using battle::formation;

namespace {

// The list must not be empty, as there would be no valid index to draw.
template <typename T>
T* drawOne(const std::vector<T*>& items) {
    return items[random::index(static_cast<int>(items.size()))];
}

// In list order.
std::vector<SkillData*> bestReadySkills(const RoundActor& actor) {
    std::vector<SkillData*> best;
    for (SkillData* skill : actor.getSkillVector()) {
        if (skill->cdLeft != 0) continue;
        // A higher priority empties the list and the next line then lets the skill in. Priorities
        // 2, 5, 5, 3 leave the two fives.
        if (!best.empty() && skill->getPriority() > best.front()->getPriority()) best.clear();
        if (best.empty() || skill->getPriority() == best.front()->getPriority()) best.push_back(skill);
    }
    return best;
}

// A step of 1 looks towards the back, -1 towards the front. The result can be null, which callers
// check.
RoundActor* neighbourOf(const RoundActor& actor, int step) {
    return formation().getRoleByStandingSlot(actor.getStandingSlot() + step, actor.getCamp());
}

// False while the AI is only asked what it would do.
bool swapPlaces(RoundActor& actor, const RoundActor& partner) {
    if (battle::control().getStartPredictSkill()) {
        actor.setPredict(SkillData::create(battle::kExchangeSkill, 0, nullptr));
        return false;
    }
    actor.setRoundState(enumRoundState::TurnOver);
    formation().exchangeRoleToSlot(&actor, partner.getStandingSlot());
    return true;
}

struct SwapScores {
    float now;
    float after;
};

// Only the total after the swap counts the fighters' preferences, so these can tip an even swap: 1
// + 1 now against 1 + 1 + 1 after is 2 against 3.
SwapScores scoreSwap(const RoundActor& actor, const RoundActor& partner) {
    const auto score = MonsterManager::getStandScore;
    const int here = actor.getStandingSlot();
    const int there = partner.getStandingSlot();
    return {score(here, &actor) + score(there, &partner), score(there, &actor) + score(here, &partner) +
                                                              actor.IsMoveToPrefer(here, there) +
                                                              partner.IsMoveToPrefer(there, here)};
}

}  // namespace

BTLResult SelectPriorityTarget::run(BTLBlackboard& board) {
    RoundActor& actor = *board.get(BTLBlackboard::kActor);
    std::vector<SkillData*> best = bestReadySkills(actor);
    // An exchange at the head of the list fails here, which leaves the move to the exchange
    // branch. A best priority of 0 means that no ready skill is worth using.
    if (best.empty() || best.front()->isExchange() || best.front()->getPriority() == 0) return BTLFailure;

    // The first entry is not an exchange, so at least one skill remains.
    std::erase_if(best, [](const SkillData* skill) { return skill->isExchange(); });
    SkillData& chosen = best.size() > 1 ? *drawOne(best) : *best.front();
    if (chosen.m_protentialTargets.empty()) return BTLFailure;

    chosen.tryFindPreferTarget();
    RoundActor* target = drawOne(chosen.m_protentialTargets);
    actor.selectSkill(&chosen);
    actor.createSkillAction(target);
    battle::presentation().setSkillCover(true);
    return BTLSuccess;
}

BTLResult SelectTarget::run(BTLBlackboard& board) {
    SkillData& skill = *board.get(BTLBlackboard::kSkill);
    // Filters a copy, so the skill keeps its own list when no target qualifies.
    std::vector<RoundActor*> kept = skill.m_protentialTargets;
    std::erase_if(kept, [this](const RoundActor* actor) { return !contains(m_unitIds, actor->getUnitID()); });
    if (kept.empty()) {
        skill.setPriority(0);
        return BTLFailure;
    }
    skill.m_protentialTargets = std::move(kept);
    return BTLSuccess;
}

BTLResult DoExchange::run(BTLBlackboard& board) {
    RoundActor& actor = *board.get(BTLBlackboard::kActor);
    // A hero may step without owning the exchange skill; an enemy must have it.
    if (!actor.isOnHeroSide() && !actor.getSkillById(battle::kExchangeSkill)) return BTLFailure;
    if (actor.isGiant() || board.get(BTLBlackboard::kWorld)->livingOf(EnumCampMask::EnemyMask).size() < 2) {
        return BTLFailure;
    }

    const float wanted = actor.getSlotPoint();
    const auto slot = static_cast<float>(actor.getStandingSlot());
    if (wanted == slot) return BTLFailure;

    const bool backwards = wanted > slot;
    const RoundActor* partner = neighbourOf(actor, backwards ? 1 : -1);
    // The neighbour must want to be less far along in that direction. From slot 1, a fighter
    // wanting 2.5 passes a neighbour wanting 1.5, but not one wanting 3.
    if (!partner || !(backwards ? wanted > partner->getSlotPoint() : wanted < partner->getSlotPoint())) {
        return BTLFailure;
    }
    // A predicted swap also counts as success, so the selector does not go on to give up the turn.
    swapPlaces(actor, *partner);
    return BTLSuccess;
}

BTLResult DoExchange2::run(BTLBlackboard& board) {
    RoundActor& actor = *board.get(BTLBlackboard::kActor);
    // The exchange cool-down binds only fighters off the hero side.
    if (actor.isGiant() || (!actor.isOnHeroSide() && actor.getExchangeCd() > 0)) return BTLFailure;

    const RoundActor* partner = nullptr;
    float bestAfter = 0;
    for (const int step : {1, -1}) {
        const RoundActor* neighbour = neighbourOf(actor, step);
        if (!neighbour || neighbour->isGiant()) continue;
        const SwapScores scores = scoreSwap(actor, *neighbour);
        // Neighbours compete by the total after the swap, not by the gain, and a tie keeps the one
        // behind. Testing for no partner first lets a negative total through, such as -3 rising to
        // -1.
        if (scores.now < scores.after && (!partner || scores.after > bestAfter)) {
            partner = neighbour;
            bestAfter = scores.after;
        }
    }
    // The cool-down starts only after a real swap, not a predicted one.
    if (partner && swapPlaces(actor, *partner)) actor.setAutoExchangeCd();
    return resultOf(partner != nullptr);
}

BTLResult DoNothing::run(BTLBlackboard& board) {
    board.get(BTLBlackboard::kActor)->giveUpAction();
    return BTLSuccess;
}

BTLResult CheckOnBadSlot::run(BTLBlackboard& board) {
    const RoundActor* actor = board.get(BTLBlackboard::kActor);
    // A score of exactly 0 is not a bad slot.
    return resultOf(MonsterManager::getStandScore(actor->getStandingSlot(), actor) < 0);
}
