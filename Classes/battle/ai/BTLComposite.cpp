/*
 * Runs a composite's children in order and keeps the started flags and the track in step with
 * their results. Each result goes to didReceiveResult before shouldReturnWithResult decides
 * whether to leave, so a subclass can record it in time. Children that did not fail stay started
 * until stop ends them.
 */
#include "battle/ai/BTLComposite.h"

#include <algorithm>

#include "battle/ai/BTLDecorator.h"

using enum BTLResult;

BTLResult BTLComposite::run(BTLBlackboard& board) {
    trackNode(board);
    BTLTrack* track = board.get(BTLBlackboard::kTrack);

    for (const Ptr& child : m_children) {
        child->ensureStarted(board);
        const BTLResult result = child->run(board);
        if (result == BTLFailure) child->finish(board);
        didReceiveResult(result, *child, board);
        if (!shouldReturnWithResult(result)) continue;

        if (result == BTLFailure && track && !track->empty()) track->pop_back();
        return result;
    }

    const BTLResult result = defaultReturenResult();
    // Cuts this node and whatever its children left behind it; if it is absent, find gives end()
    // and nothing is erased.
    if (result == BTLFailure && track) track->erase(std::ranges::find(*track, this), track->end());
    return result;
}

void BTLComposite::stop(BTLBlackboard& board) {
    for (const Ptr& child : m_children) {
        if (child->isStarted()) child->finish(board);
    }
}

BTLTask* BTLComposite::getFinalTask(BTLTask* task) {
    while (const auto* decorator = dynamic_cast<BTLDecorator*>(task)) task = decorator->getTask();
    return task;
}

void BTLComposite::getChildrenByDesc(std::vector<BTLTask*>& found, std::string_view desc) const {
    for (const Ptr& child : m_children) {
        const BTLTask* inner = getFinalTask(child.get());
        if (inner->description() == desc) found.push_back(child.get());
        if (const auto* composite = dynamic_cast<const BTLComposite*>(inner)) composite->getChildrenByDesc(found, desc);
    }
}

void BTLChain::didReceiveResult(BTLResult result, BTLTask& child, BTLBlackboard& board) {
    if (result == m_goOnWith) return;
    // A chain remembers one running child. If the second child was running and the first now ends
    // the pass, the second is finished here.
    if (m_runningChild && m_runningChild != &child) m_runningChild->finish(board);
    m_runningChild = result == BTLRunning ? &child : nullptr;
}

void BTLConcurrent::addChild(Ptr child) {
    BTLComposite::addChild(std::move(child));
    addFailureLimited();
}

void BTLConcurrent::didReceiveResult(BTLResult result, BTLTask&, BTLBlackboard&) {
    if (result == BTLFailure) ++m_failureCount;
}

BTLResult BTLConcurrent::defaultReturenResult() const {
    // Two children on a starting limit of 0 make the limit 2, so one failure still succeeds and
    // two fail.
    return m_failureLimit != 0 && m_failureCount >= m_failureLimit ? BTLFailure : BTLSuccess;
}
