#pragma once

#include <initializer_list>

#include "battle/actor/RoundActor.h"

/// A monster whose family scores a fixed set of skills, some by rules of its own. A member that lacks one of them
/// simply never picks it.
class ScriptedMonster : public RoundActor {
protected:
    void initCategoryBehaviorTree() final;
    virtual void addScores(BTLConcurrent& scores) const = 0;

    /// Opens the sequence of a skill that must be usable; the family's own checks follow.
    static BTLSequence& addScripted(BTLConcurrent& scores, int skillId, int baseScore);
    void addFromTable(BTLConcurrent& scores, std::initializer_list<int> skillIds) const;
};

/// Takes heroes captive. The death of any succubus frees them all.
class MonSuccubus : public ScriptedMonster {
public:
    static constexpr int kFamily = 20500;

    static MonSuccubus* create(int unitId, int globalId, bool withSkills, int level);
    void afterDead() override;

private:
    void addScores(BTLConcurrent& scores) const override;
    static void releaseCaptive();
};

/// Heals itself by devouring its own worshippers.
class MonSwallower : public ScriptedMonster {
public:
    static constexpr int kFamily = 21100;

    static MonSwallower* create(int unitId, int globalId, bool withSkills, int level);

private:
    void addScores(BTLConcurrent& scores) const override;
};

// No unit is routed to the three scripts below at present.

class MonJoker : public ScriptedMonster {
public:
    static MonJoker* create(int unitId, int globalId, bool withSkills, int level);

private:
    void addScores(BTLConcurrent& scores) const override;
};

class MonScientist : public ScriptedMonster {
public:
    static MonScientist* create(int unitId, int globalId, bool withSkills, int level);

private:
    void addScores(BTLConcurrent& scores) const override;
};

class MonVampire : public ScriptedMonster {
public:
    static MonVampire* create(int unitId, int globalId, bool withSkills, int level);

private:
    void addScores(BTLConcurrent& scores) const override;
};
