#pragma once

#include <vector>

#include "tasks/TaskModel.h"

// Owns the task list: hands out quests and bounties, credits kills and finds to them, and decides which task items
// drop. Every change is announced with event::kTaskContentChange.
class TaskManager {
public:
    static TaskManager* getInstance();
    static void destoryInstance();
    TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // --- The list ---
    TaskModel* loadTaskModel() { return &m_model; }
    // Rebuilds it from the save. New bounties, and the details of new quests, arrive only this way.
    void loadTaskData();
    void clearAllTasks() { m_model.removeAllTasks(); }
    // Whether the save has a row for the task, in whatever state.
    static bool existTask(int taskId);
    static void dispatchContentChangeEvent();

    // --- Quests ---
    void checkNewTask(int discoveryLevel);
    void assignNewTasks(const std::vector<int>& taskIds);
    void assignNewTask(int taskId) { assignNewTasks({taskId}); }

    // --- Bounties ---
    void generateWantedTasks(WantedLevel tier, int expiredDay);
    void clearWantedTasks(ClearWantedType type) { m_model.removeExpireWantedTask(type); }
    void exchangeWantedTaskId() { m_model.exchangeWantedTaskId(); }
    TaskObject* getValidWantedTask(int level) const { return m_model.getValidWantedTask(level); }
    void setWantedComplete() { m_model.setWantedComplete(); }

    // --- Progress ---
    void checkMonsterTask(int unitId);
    // On the return from a run: credits the task items in the bag, and takes away those that no task needs any more.
    void checkTaskStatus();
    void removeSurplusItem();

    // --- Task items. Each appears at most once in a run, and never while the bag holds one. ---
    void dropItems(int level, DropType type, std::vector<int>& itemIds);
    bool isNeedToDropTaskItem(int itemId) const;
    void addDroppedItem(int itemId) { m_droppedItems.push_back(itemId); }
    void clearDroppedItems() { m_droppedItems.clear(); }
    bool isDropped(int itemId) const { return engine::contains(m_droppedItems, itemId); }
    bool isNeedItem(int targetId) const;
    static bool isItemInBag(int itemId);
    static float getDropRate(DropType type, int itemId);

    // --- What lights the task button's red dot ---
    bool hasCompletedTask() const;
    bool getHasNewTask() const { return m_hasNewTask; }
    void setHasNewTask(bool hasNew);
    bool getHasNewWanted() const { return m_hasNewWanted; }
    void setHasNewWanted(bool hasNew);

private:
    TaskObject* collectorOf(int itemId) const;

    TaskModel m_model;
    std::vector<int> m_droppedItems;
    bool m_hasNewTask = false;
    bool m_hasNewWanted = false;
};
