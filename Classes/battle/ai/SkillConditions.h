#pragma once

#include "battle/BattleTypes.h"
#include "battle/ai/BTLTask.h"

// The leaves that score a skill. A sequence opens with a BTLSkillNode, and every check after it either adds its weight
// to the skill's priority or strikes the skill out.

/// Puts the fighter's skill of this id on the blackboard, at its base score.
class BTLSkillNode : public BTLAction {
public:
    BTLSkillNode(int skillId, int priority) : BTLAction("BTLSkillNode"), m_skillId(skillId), m_priority(priority) {}
    BTLResult run(BTLBlackboard& board) override;

private:
    int m_skillId;
    int m_priority;
};

class BaseCheckSkillCondition : public BTLAction {
public:
    explicit BaseCheckSkillCondition(int weight) : BTLAction("BaseCheckSkillCondition"), m_weight(weight) {}
    BTLResult run(BTLBlackboard& board) override;
    virtual bool isMeetCondition(SkillData&, BTLWorld&) const { return true; }

private:
    int m_weight;
};

/// The skill is usable now. This fills the target list that later checks read.
class CheckSkillRange : public BaseCheckSkillCondition {
public:
    using BaseCheckSkillCondition::BaseCheckSkillCondition;
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;
};

/// A side has at least, or at most, so many living fighters.
class CheckActorCount : public BaseCheckSkillCondition {
public:
    static constexpr bool kAtLeast = true;
    static constexpr bool kAtMost = false;

    CheckActorCount(int weight, bool atLeast, int count, EnumCampMask camp)
        : BaseCheckSkillCondition(weight), m_count(count), m_atLeast(atLeast), m_camp(camp) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    int m_count;
    bool m_atLeast;
    EnumCampMask m_camp;
};

/// The targets are hurt. A single-target skill is narrowed to the one most in need; only a skill on oneself can ask
/// for health above the threshold.
class CheckBlood : public BaseCheckSkillCondition {
public:
    CheckBlood(int weight, enumTargetType targetType, float threshold, bool below)
        : BaseCheckSkillCondition(weight), m_targetType(targetType), m_threshold(threshold), m_below(below) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    enumTargetType m_targetType;
    float m_threshold;
    bool m_below;
};

/// No target holds a buff; or some do, and the skill is narrowed to those.
class CheckBuff : public BaseCheckSkillCondition {
public:
    CheckBuff(int weight, enumTargetType targetType, EnumBuffID buffId, bool mustHold)
        : BaseCheckSkillCondition(weight), m_targetType(targetType), m_buffId(buffId), m_mustHold(mustHold) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    enumTargetType m_targetType;
    EnumBuffID m_buffId;
    bool m_mustHold;
};

/// The fighter owns another skill, and that one has a cool-down.
class CheckCoolDown : public BaseCheckSkillCondition {
public:
    CheckCoolDown(int weight, int skillId) : BaseCheckSkillCondition(weight), m_skillId(skillId) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    int m_skillId;
};

/// Some target has at least this rank.
class CheckIsBoss : public BaseCheckSkillCondition {
public:
    CheckIsBoss(int weight, int quality) : BaseCheckSkillCondition(weight), m_quality(quality) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    int m_quality;
};

/// The fighter in a slot stands where it likes to, so moving it would hurt.
class CheckOneStandRight : public BaseCheckSkillCondition {
public:
    CheckOneStandRight(int weight, EnumCampMask camp, int slot)
        : BaseCheckSkillCondition(weight), m_camp(camp), m_slot(slot) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    EnumCampMask m_camp;
    int m_slot;
};

/// The fighter's slot was among the most hurt in the previous round, or lies next to the most hurt.
class CheckOnHighDamgeSlot : public BaseCheckSkillCondition {
public:
    CheckOnHighDamgeSlot(int weight, int rank, bool nextToTop)
        : BaseCheckSkillCondition(weight), m_rank(rank), m_nextToTop(nextToTop) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    int m_rank;
    bool m_nextToTop;
};

/// The fighter stands in this slot or further forward.
class CheckStandLessThan : public BaseCheckSkillCondition {
public:
    CheckStandLessThan(int weight, int slot) : BaseCheckSkillCondition(weight), m_slot(slot) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    int m_slot;
};

/// A side of three or more stands at least as well as it would shuffled.
class CheckTeamStand : public BaseCheckSkillCondition {
public:
    CheckTeamStand(int weight, EnumCampMask camp) : BaseCheckSkillCondition(weight), m_camp(camp) {}
    bool isMeetCondition(SkillData& skill, BTLWorld& world) const override;

private:
    EnumCampMask m_camp;
};
