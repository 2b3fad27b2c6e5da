#pragma once

#include <string_view>

#include "battle/ai/BTLTask.h"

/// Runs its children in order. The subclasses decide when to leave early and what to answer.
class BTLComposite : public BTLTask {
public:
    BTLResult run(BTLBlackboard& board) override;
    void stop(BTLBlackboard& board) override;

    virtual void addChild(Ptr child) { m_children.push_back(std::move(child)); }
    void addChildInFront(Ptr child) { m_children.insert(m_children.begin(), std::move(child)); }

    /// Builds a child in place and returns it, so that a tree can be written top down.
    template <typename Task, typename... Args>
    Task& add(Args&&... args) {
        auto child = std::make_unique<Task>(std::forward<Args>(args)...);
        Task& added = *child;
        addChild(std::move(child));
        return added;
    }

    /// The node at the bottom of a chain of decorators.
    static BTLTask* getFinalTask(BTLTask* task);
    /// Appends, depth first, every descendant whose unwrapped node has this description.
    void getChildrenByDesc(std::vector<BTLTask*>& found, std::string_view desc) const;

protected:
    const char* defaultDescription() const override { return "BTLComposite"; }
    virtual void didReceiveResult(BTLResult, BTLTask&, BTLBlackboard&) {}
    virtual bool shouldReturnWithResult(BTLResult) const { return false; }
    virtual BTLResult defaultReturenResult() const { return BTLResult::BTLSuccess; }
};

/// Goes on to the next child for as long as the children give one particular answer.
class BTLChain : public BTLComposite {
protected:
    explicit BTLChain(BTLResult goOnWith) : m_goOnWith(goOnWith) {}

    void didReceiveResult(BTLResult result, BTLTask& child, BTLBlackboard& board) override;
    bool shouldReturnWithResult(BTLResult result) const override { return result != m_goOnWith; }
    BTLResult defaultReturenResult() const override { return m_goOnWith; }

private:
    BTLResult m_goOnWith;
    BTLTask* m_runningChild = nullptr;
};

/// Tries its children until one does not fail.
class BTLSelector : public BTLChain {
public:
    BTLSelector() : BTLChain(BTLResult::BTLFailure) {}

protected:
    const char* defaultDescription() const override { return "BTLSelector"; }
};

/// Runs its children until one does not succeed.
class BTLSequence : public BTLChain {
public:
    BTLSequence() : BTLChain(BTLResult::BTLSuccess) {}

protected:
    const char* defaultDescription() const override { return "BTLSequence"; }
};

/// Runs every child and fails once enough of them have. Each child raises the limit by one, so a concurrent that is
/// built with a limit above 0 never fails.
class BTLConcurrent : public BTLComposite {
public:
    explicit BTLConcurrent(int failureLimit = 0) : m_failureLimit(failureLimit) {}

    void start(BTLBlackboard&) override { m_failureCount = 0; }
    std::string description() const override { return "BTLConcurrent"; }
    void addChild(Ptr child) override;
    void addFailureLimited() { ++m_failureLimit; }

protected:
    void didReceiveResult(BTLResult result, BTLTask& child, BTLBlackboard& board) override;
    BTLResult defaultReturenResult() const override;

private:
    int m_failureLimit;
    int m_failureCount = 0;
};
