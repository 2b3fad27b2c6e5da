#pragma once

#include <vector>

#include "battle/ai/BTLTask.h"

// The leaves that act for a fighter. One that cannot act fails, and the selector above it tries the next branch.

/// Uses the best-scored skill that is ready; ties are drawn.
class SelectPriorityTarget : public BTLAction {
public:
    SelectPriorityTarget() : BTLAction("SelectPriorityTarget") {}
    BTLResult run(BTLBlackboard& board) override;
};

/// Narrows the skill on the blackboard to targets of certain units.
class SelectTarget : public BTLAction {
public:
    explicit SelectTarget(std::vector<int> unitIds) : BTLAction("SelectTarget"), m_unitIds(std::move(unitIds)) {}
    BTLResult run(BTLBlackboard& board) override;

private:
    std::vector<int> m_unitIds;
};

/// Steps towards the slots from which the fighter's skills work, past a neighbour that needs them less.
class DoExchange : public BTLAction {
public:
    DoExchange() : BTLAction("DoExchange") {}
    BTLResult run(BTLBlackboard& board) override;
};

/// Swaps with a neighbour when the two would stand better for it.
class DoExchange2 : public BTLAction {
public:
    DoExchange2() : BTLAction("DoExchange2") {}
    BTLResult run(BTLBlackboard& board) override;
};

class DoNothing : public BTLAction {
public:
    DoNothing() : BTLAction("DoNothing") {}
    BTLResult run(BTLBlackboard& board) override;
};

/// Most of the fighter's skills do not work from where it stands.
class CheckOnBadSlot : public BTLAction {
public:
    CheckOnBadSlot() : BTLAction("CheckOnBadSlot") {}
    BTLResult run(BTLBlackboard& board) override;
};
