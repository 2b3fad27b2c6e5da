#pragma once

#include "battle/ai/BTLTask.h"

/// Owns the root of a behaviour tree and runs it.
class BTLBehaviorTree {
public:
    void initWithRootTask(BTLTask::Ptr root) { m_root = std::move(root); }

    void runWithBlackboard(BTLBlackboard& board) {
        m_root->ensureStarted(board);
        if (m_root->run(board) != BTLResult::BTLRunning) m_root->finish(board);
    }

private:
    BTLTask::Ptr m_root;
};
