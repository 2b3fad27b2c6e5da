/*
 * Keeps the started flag, so that a node starts once until finish stops it and clears the flag.
 */
#include "battle/ai/BTLTask.h"

void BTLTask::ensureStarted(BTLBlackboard& board) {
    if (!m_started) start(board);
    m_started = true;
}

void BTLTask::finish(BTLBlackboard& board) {
    stop(board);
    m_started = false;
}

void BTLTask::trackNode(BTLBlackboard& board) {
    if (BTLTrack* track = board.get(BTLBlackboard::kTrack)) track->push_back(this);
}
