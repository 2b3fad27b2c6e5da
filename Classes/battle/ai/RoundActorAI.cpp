// The behaviour tree of an ordinary fighter, built from the AI rules in its skills' rows.

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "battle/ai/BTLBehaviorTree.h"
#include "battle/ai/BTLComposite.h"
#include "battle/ai/SkillConditions.h"
#include "battle/ai/TurnActions.h"
#include "config/GameData.h"

namespace {

// Goes to each check as its first argument; BaseCheckSkillCondition adds its weight to the
// priority whenever the check is met.
constexpr int kWeight = 1;
constexpr int kArmorBreakSkill = 19;

/// What the check of one rule is built from.
struct Rule {
    float value;
    enumTargetType targets;
    EnumCampMask allies;
    EnumCampMask opponents;

    // Drops the fraction, so a value of 2.9 becomes 2.
    int number() const { return static_cast<int>(value); }
    EnumBuffID buff() const { return static_cast<EnumBuffID>(number()); }
};

template <typename Check, typename... Args>
BTLTask::Ptr check(Args... args) {
    return std::make_unique<Check>(kWeight, args...);
}

using enum enumSkillAI;
constexpr bool kAtLeast = CheckActorCount::kAtLeast;
constexpr bool kAtMost = CheckActorCount::kAtMost;

// Maps a rule from the skill's row to a function that builds its check. The lambdas capture
// nothing, as they have to turn into plain function pointers.
constexpr std::pair<enumSkillAI, BTLTask::Ptr (*)(Rule)> kChecks[] = {
    {HealthBelow, [](Rule r) { return check<CheckBlood>(r.targets, r.value, true); }},
    {HealthAbove, [](Rule r) { return check<CheckBlood>(r.targets, r.value, false); }},
    {OpponentsWellPlaced, [](Rule r) { return check<CheckTeamStand>(r.opponents); }},
    {NoTargetHoldsBuff, [](Rule r) { return check<CheckBuff>(r.targets, r.buff(), false); }},
    {TargetHoldsBuff, [](Rule r) { return check<CheckBuff>(r.targets, r.buff(), true); }},
    {AlliesAtMost, [](Rule r) { return check<CheckActorCount>(kAtMost, r.number(), r.allies); }},
    {AlliesAtLeast, [](Rule r) { return check<CheckActorCount>(kAtLeast, r.number(), r.allies); }},
    {OpponentsAtLeast, [](Rule r) { return check<CheckActorCount>(kAtLeast, r.number(), r.opponents); }},
    {SlotAtMost, [](Rule r) { return check<CheckStandLessThan>(r.number()); }},
    {ArmorBreakHasCoolDown, [](Rule) { return check<CheckCoolDown>(kArmorBreakSkill); }},
    {OpponentInPreferredSlot, [](Rule r) { return check<CheckOneStandRight>(r.opponents, r.number()); }},
    {InMostHurtSlots, [](Rule r) { return check<CheckOnHighDamgeSlot>(r.number(), false); }},
};

}  // namespace

// The world is replaced on each call, but the tree is built only if there is none; a root set
// earlier through setBehaviorRoot is therefore kept.
void RoundActor::initBehaviorTree(BTLWorld* world) {
    m_world = world;
    if (!m_behaviorTree) initCategoryBehaviorTree();
}

void RoundActor::setBehaviorRoot(BTLTask::Ptr root) {
    m_behaviorTree = std::make_unique<BTLBehaviorTree>();
    m_behaviorTree->initWithRootTask(std::move(root));
}

// Tries in turn: the first super skill, a better place to stand, the best of all skills, and passing.
void RoundActor::initCategoryBehaviorTree() {
    auto root = std::make_unique<BTLSelector>();
    // A limit of at least one keeps the scoring from ever failing as a whole, whatever the skills answer.
    const auto addChoiceAmong = [&](const std::vector<int>& skillIds, int failureLimit) {
        auto& choice = root->add<BTLSequence>();
        auto& scores = choice.add<BTLConcurrent>(failureLimit);
        for (const int id : skillIds) addSkillAI2(scores, id);
        // Runs only once the scoring before it has succeeded, when the skills already carry their
        // priorities.
        choice.add<SelectPriorityTarget>();
    };

    std::vector<int> skillIds;
    for (const SkillData* skill : m_skills) {
        if (!skill->isExchange()) skillIds.push_back(skill->skillId);
    }
    if (const auto super = std::ranges::find_if(skillIds, SkillData::isSuperSkill); super != skillIds.end()) {
        addChoiceAmong({*super}, 1);
    }
    root->add<DoExchange2>();
    // A super skill is scored here again; BTLSkillNode resets its priority first, so the earlier
    // attempt leaves nothing added.
    addChoiceAmong(skillIds, static_cast<int>(m_skills.size()));
    root->add<DoNothing>();
    setBehaviorRoot(std::move(root));
}

// Adds one sequence per skill, in which the first failed check ends the scoring. With a p_score of
// 5, the range check and two rules met, the priority ends at 5 + 1 + 1 + 1 = 8. A skill that has
// no row or that the actor lacks adds nothing.
void RoundActor::addSkillAI2(BTLConcurrent& scores, int skillId) const {
    const skillConfigInfo* row = GameData::getSkillInfoFromMap(skillId);
    const SkillData* skill = getSkillById(skillId);
    if (!row || !skill) return;

    auto& sequence = scores.add<BTLSequence>();
    // Has to come first: it puts the skill on the board, and the checks after it read it without a
    // null test.
    sequence.add<BTLSkillNode>(skillId, row->p_score);
    sequence.add<CheckSkillRange>(kWeight);
    const std::pair<int, float> rules[] = {
        {row->logic_1, row->logic_value_1}, {row->logic_2, row->logic_value_2}, {row->logic_3, row->logic_value_3}};
    // The order matters, since a buff or blood check may narrow the skill's target list for the
    // rules after it.
    for (const auto& [rule, value] : rules) {
        addSpecialLogic(sequence, static_cast<enumSkillAI>(rule), value, skill->getTargetType());
    }
}

void RoundActor::addSpecialLogic(BTLSequence& sequence, enumSkillAI rule, float value,
                                 enumTargetType targetType) const {
    for (const auto& [known, build] : kChecks) {
        // A rule number that is not in the table adds no check and so puts no condition on the
        // skill.
        if (known == rule) sequence.addChild(build({value, targetType, getCamp(), getEnemyCamp()}));
    }
}
