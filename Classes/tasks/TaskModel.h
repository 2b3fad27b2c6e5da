/*
 * Passes every call straight on to the one TaskContainer it owns, where the tasks and the rules
 * for order, expiry and bounties are kept. It adds no checks or state of its own, so a change in
 * behaviour belongs in the container.
 */
#pragma once

#include "tasks/TaskContainer.h"

// The task list as the screens and the map generation see it.
class TaskModel {
public:
    // Gives a reference, not a copy, so don't add or remove tasks while walking it.
    const TaskList& getTasks() const { return m_container.getTasks(); }
    int getCount() const { return m_container.size(); }
    TaskObject* getTaskByIndex(int index) const { return m_container.getByIndex(index); }
    TaskObject* getTaskById(int taskId) const { return m_container.getById(taskId); }
    bool existTask(int taskId) const { return m_container.existTask(taskId); }
    TaskObject* getValidWantedTask(int level) const { return m_container.getValidWantedTask(level); }

    bool addTask(TaskObject* task) { return m_container.add(task); }
    bool removeTask(int taskId) { return m_container.remove(taskId); }
    bool removeTask(const TaskObject* task) { return m_container.remove(task); }
    void removeAllTasks() { m_container.removeAll(); }
    void sortTask() { m_container.sortTask(); }
    void removeExpireWantedTask(ClearWantedType type) { m_container.removeExpiredTask(type); }
    void exchangeWantedTaskId() { m_container.exchangeWantedTaskId(); }
    void setWantedComplete() { m_container.setWantedComplete(); }

private:
    TaskContainer m_container;
};
