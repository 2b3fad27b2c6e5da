#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/ai/BTLBlackboard.h"

enum class BTLResult { BTLSuccess = 0, BTLFailure = 1, BTLRunning = 2 };

/// A node of a behaviour tree. Its parent starts it before its first run and stops it when done with it.
class BTLTask {
public:
    using Ptr = std::unique_ptr<BTLTask>;

    BTLTask() = default;
    BTLTask(const BTLTask&) = delete;
    BTLTask& operator=(const BTLTask&) = delete;
    virtual ~BTLTask() = default;

    virtual void start(BTLBlackboard&) {}
    virtual BTLResult run(BTLBlackboard&) { return BTLResult::BTLFailure; }
    virtual void stop(BTLBlackboard&) {}

    virtual std::string description() const { return m_desc.empty() ? defaultDescription() : m_desc; }
    void setDesc(std::string desc) { m_desc = std::move(desc); }

    // The protocol as a parent drives it.
    bool isStarted() const { return m_started; }
    void ensureStarted(BTLBlackboard& board);
    void finish(BTLBlackboard& board);

    void clearChildren() { m_children.clear(); }
    void trackNode(BTLBlackboard& board);

protected:
    virtual const char* defaultDescription() const { return "BTLTask"; }

    std::vector<Ptr> m_children;

private:
    std::string m_desc;
    bool m_started = false;
};

/// A leaf.
class BTLAction : public BTLTask {
protected:
    explicit BTLAction(std::string desc) { setDesc(std::move(desc)); }

    static BTLResult resultOf(bool succeeded) { return succeeded ? BTLResult::BTLSuccess : BTLResult::BTLFailure; }
};
