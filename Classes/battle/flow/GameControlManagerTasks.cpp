/*
 * Runs the timed actions of a battle. A task enters either as a new task, which waits out its
 * delay, or as a condition task, which rests until a named moment is reported. updateAndRunAction
 * is the per-step driver: it ages running tasks, takes in new ones and starts those whose delay
 * has run out. catchCondition and catchMoveEvent release condition tasks, which then start at once
 * or join the waiting list.
 */
#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/flow/GameControlManager.h"
#include "battle/flow/TaskPlayer.h"
#include "config/Records.h"
#include "devtools/TestManager.h"

using namespace engine;

namespace {

template <typename Predicate>
RefVector<RoundTimeAction> takeOut(RefVector<RoundTimeAction>& tasks, Predicate predicate) {
    // The matches are copied out before they are erased, so they keep their order and the returned
    // list still refers to them.
    RefVector<RoundTimeAction> taken;
    std::ranges::copy_if(tasks, std::back_inserter(taken), predicate);
    std::erase_if(tasks, predicate);
    return taken;
}

}  // namespace

RoundTimeAction* GameControlManager::pushTimeTask(enumActionType type, float delay, float duration, RoundActor* actor) {
    return m_newTasks.emplace_back(make<RoundTimeAction>(type, delay, duration, actor));
}

RoundTimeAction* GameControlManager::pushCondtionTask(enumActionType type, float delay, float duration,
                                                      RoundActor* actor, std::string_view eventName) {
    RoundTimeAction* task = m_conditionTasks.emplace_back(make<RoundTimeAction>(type, delay, duration, actor));
    task->eventName = eventName;
    return task;
}

bool GameControlManager::updateAndRunAction(float dt) {
    // Running tasks are aged before others are started, so a task started in this call keeps its
    // full duration until the next one.
    for (RoundTimeAction* task : m_runningTasks) task->duration -= dt;
    std::erase_if(m_runningTasks, [](const RoundTimeAction* task) { return task->duration <= 0; });

    m_waitingTasks.insert(m_waitingTasks.end(), m_newTasks.begin(), m_newTasks.end());
    m_newTasks.clear();

    // The battle test plays no close-ups, so their moments never come.
    if (TestManager::sharedInstance()->getStartTestMode()) {
        // The member list is emptied before the tasks run, so a condition task pushed by one of
        // them lands in a fresh list and not in the one being walked.
        for (RoundTimeAction* task : std::exchange(m_conditionTasks, {})) runTimeAction(task);
    }

    // A task may end the battle, and that empties the lists.
    for (RoundTimeAction* task : TaskList(m_waitingTasks)) {
        // The delay is checked before it is reduced, so a delay of 0.1 with steps of 0.06 falls to
        // 0.04, then to -0.02, and the task starts on the third call.
        if (task->delay > 0) {
            task->delay -= dt;
        } else if (eraseFirst(m_waitingTasks, task)) {
            runTimeAction(task);
        }
    }
    // Only the waiting list counts: tasks still running, or pushed while this call was starting
    // others, do not make the result false.
    return m_waitingTasks.empty();
}

bool GameControlManager::isBeforeCloseup() const {
    const auto isCloseUp = [](const RoundTimeAction* task) { return task->actionType == enumActionType::CloseUp; };
    return std::ranges::any_of(m_newTasks, isCloseUp) || std::ranges::any_of(m_waitingTasks, isCloseUp);
}

void GameControlManager::runTimeAction(RoundTimeAction* task) {
    // Playing the task may empty the lists that refer to it, so this reference keeps it alive
    // until playTask returns.
    const RefPtr<RoundTimeAction> keepAlive = task;
    m_runningTasks.push_back(task);
    playTask(*task);
}

void GameControlManager::releaseTasks(const TaskList& tasks) {
    for (RoundTimeAction* task : tasks) {
        if (task->delay == 0) {
            runTimeAction(task);
        } else {
            m_waitingTasks.push_back(task);
        }
    }
}

void GameControlManager::releaseTasksAt(std::string_view moment) {
    TaskList due =
        takeOut(m_conditionTasks, [moment](const RoundTimeAction* task) { return task->eventName == moment; });
    // Tasks marked runLast go behind the others, and within each group the order of pushing is
    // kept.
    std::ranges::stable_partition(due, [](const RoundTimeAction* task) { return !task->runLast; });
    releaseTasks(due);
}

void GameControlManager::catchCondition(std::string_view moment) {
    releaseTasksAt(moment);
    if (moment == cue::kAtEnd) m_isInCloseUp = false;
    if (moment == cue::kAtHit && m_controlActor) {
        const SkillData* skill = m_controlActor->getSelectedSkill();
        if (skill && skill->getConfig()) battle::playSound(skill->getConfig()->soundpath);
    }
}

void GameControlManager::catchMoveEvent(const RoundActor* actor) {
    // Only this actor's tasks are released; those that wait for another actor's move stay in the
    // list.
    releaseTasks(takeOut(m_conditionTasks, [actor](const RoundTimeAction* task) {
        return task->eventName == event::kMove && task->actor == actor;
    }));
}

void GameControlManager::onReceivedMsg() {
    releaseTasksAt(cue::kAtEnd);
}

void GameControlManager::onReceivedRoleDead() {
    if (isInBattle() && battle::isTutorial()) pushCondtionTask(enumActionType::Lesson, 0.1f, 0, nullptr, cue::kAtEnd);
}
