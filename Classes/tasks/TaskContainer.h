#pragma once

#include "tasks/TaskObject.h"

using TaskList = engine::RefVector<TaskObject>;

// The loaded tasks, at most one for each id.
class TaskContainer {
public:
    const TaskList& getTasks() const { return m_tasks; }
    int size() const { return static_cast<int>(m_tasks.size()); }
    bool isEmpty() const { return m_tasks.empty(); }
    TaskObject* getByIndex(int index) const;
    TaskObject* getById(int taskId) const;
    bool existTask(int taskId) const { return getById(taskId) != nullptr; }

    bool add(TaskObject* task);
    // These leave the rows of the save alone.
    bool remove(const TaskObject* task) { return engine::eraseFirst(m_tasks, task); }
    bool remove(int taskId) { return remove(getById(taskId)); }
    void removeAll() { m_tasks.clear(); }
    // By state; equal states keep their order.
    void sortTask();

    // --- Bounties. Their rows follow. ---
    TaskObject* getValidWantedTask(int level) const;
    void removeExpiredTask(ClearWantedType type);
    void exchangeWantedTaskId();
    void setWantedComplete();

private:
    TaskList m_tasks;
};
