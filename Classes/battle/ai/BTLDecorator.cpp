/*
 * Forwards start, run and stop to the wrapped node when the hooks allow it; a refused run counts
 * as failure.
 */
#include "battle/ai/BTLDecorator.h"

#include "engine/Engine.h"

void BTLDecorator::start(BTLBlackboard& board) {
    if (willStart(board)) m_task->start(board);
}

BTLResult BTLDecorator::run(BTLBlackboard& board) {
    return willRun(board) ? m_task->run(board) : BTLResult::BTLFailure;
}

void BTLDecorator::stop(BTLBlackboard& board) {
    if (willStop(board)) m_task->finish(board);
}

bool RollSelectCondition::willRun(BTLBlackboard& board) {
    if (engine::random::index(100) > m_chance) return false;
    // Only a passed roll is tracked.
    trackNode(board);
    return true;
}
