/*
 * Holds the loaded tasks in memory and looks them up by a plain walk through the list. add() and
 * the remove() calls change only the list, while the bounty methods also delete or save the rows,
 * so that list and save stay in step.
 */
#include "tasks/TaskContainer.h"

#include <algorithm>

namespace {

bool matches(const TaskObject& task, ClearWantedType type) {
    switch (type) {
        case CLEAR_ALL_WANTED: return task.isWanted();
        case CLEAR_EXPIRED_WANTED: return task.isWanted() && task.isExpired();
        case CLEAR_EXPIRED_RETIRED: return task_id::isRetired(task.getTaskId()) && task.isExpired();
    }
    return false;
}

}  // namespace

TaskObject* TaskContainer::getByIndex(int index) const {
    return index >= 0 && index < size() ? m_tasks[index].get() : nullptr;
}

TaskObject* TaskContainer::getById(int taskId) const {
    for (TaskObject* task : m_tasks) {
        if (task->getTaskId() == taskId) return task;
    }
    return nullptr;
}

bool TaskContainer::add(TaskObject* task) {
    // Refusing a second task with the same id keeps getById() unambiguous.
    if (!task || existTask(task->getTaskId())) return false;
    m_tasks.emplace_back(task);
    return true;
}

void TaskContainer::sortTask() {
    std::ranges::stable_sort(m_tasks, {}, [](const TaskObject* task) { return task->getTaskState(); });
}

TaskObject* TaskContainer::getValidWantedTask(int level) const {
    for (TaskObject* task : m_tasks) {
        if (task->isAvailableWanted(level, false)) return task;
    }
    return nullptr;
}

void TaskContainer::removeExpiredTask(ClearWantedType type) {
    // The loop walks a copy, because remove() changes m_tasks and would upset an iteration over
    // it.
    for (TaskObject* task : TaskList(m_tasks)) {
        if (!matches(*task, type)) continue;
        task->deleteDB();
        remove(task);
    }
}

void TaskContainer::exchangeWantedTaskId() {
    for (TaskObject* task : m_tasks) {
        if (!task_id::isLiveWanted(task->getTaskId()) || !task->isExpired()) continue;
        // The row is keyed by the task id, so the old row has to go before the id changes;
        // afterwards saveDB() writes the task under its retired id. The live id is then free, and
        // add() can accept a new bounty with it.
        task->deleteDB();
        task->setTaskId(task->getTaskId() + task_id::kRetiredOffset);
        task->saveDB();
    }
}

void TaskContainer::setWantedComplete() {
    for (TaskObject* task : m_tasks) {
        if (!task->isWanted()) continue;
        task->setTaskState(TaskObject::STATE_COMPLETED);
        task->saveDB();
    }
}
