#pragma once

#include <functional>

#include "battle/ai/BTLTask.h"

/// Owns one node and decides whether it starts, runs and stops.
class BTLDecorator : public BTLTask {
public:
    explicit BTLDecorator(Ptr task) : m_task(std::move(task)) {}

    void start(BTLBlackboard& board) override;
    BTLResult run(BTLBlackboard& board) override;
    void stop(BTLBlackboard& board) override;
    std::string description() const override { return "BTLDecorator"; }

    BTLTask* getTask() const { return m_task.get(); }

protected:
    virtual bool willStart(BTLBlackboard&) { return true; }
    virtual bool willRun(BTLBlackboard&) { return true; }
    virtual bool willStop(BTLBlackboard&) { return true; }

private:
    Ptr m_task;
};

/// Runs its node while a predicate holds.
class BTLCondition : public BTLDecorator {
public:
    BTLCondition(Ptr task, std::function<bool()> predicate)
        : BTLDecorator(std::move(task)), m_predicate(std::move(predicate)) {}

    bool evaluate() const { return m_predicate && m_predicate(); }

protected:
    bool willRun(BTLBlackboard&) override { return evaluate(); }

private:
    std::function<bool()> m_predicate;
};

/// Runs its node when a roll of 0 to 99 is at most the chance.
class RollSelectCondition : public BTLDecorator {
public:
    RollSelectCondition(Ptr task, int chance) : BTLDecorator(std::move(task)), m_chance(chance) {}

protected:
    bool willRun(BTLBlackboard& board) override;

private:
    int m_chance;
};
