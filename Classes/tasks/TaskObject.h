#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tasks/TaskTypes.h"

struct baseTaskInfo;

// One quest or bounty: its row of the task table together with its row of the save.
class TaskObject : public engine::Object {
public:
    // The values are stored, and the quest log lists tasks in their order.
    enum State : int { STATE_NONE = 0, STATE_COMPLETED = 1, STATE_NEW = 2, STATE_REWARDED = 3, STATE_ACCEPTED = 4 };
    enum Type : int { TYPE_COLLECT = 0, TYPE_KILL = 1 };
    using Counts = std::map<int, int>;

    static TaskObject* create(int taskId);
    bool init(int taskId);
    void reset();

    // --- What it is ---
    int getTaskId() const { return m_taskId; }
    void setTaskId(int id) { m_taskId = id; }
    bool isWanted() const { return !task_id::isOrdinary(m_taskId); }
    State getTaskState() const { return m_state; }
    void setTaskState(State state) { m_state = state; }
    Type getTaskType() const { return m_type; }
    void setTaskType(Type type) { m_type = type; }
    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getDescription() const { return m_description; }
    void setDescription(std::string description) { m_description = std::move(description); }
    int getRecommendLv() const { return m_recommendLv; }
    void setRecommendLv(int level) { m_recommendLv = level; }
    // Null when the task table has no row for this task.
    const baseTaskInfo* getRecord() const;
    std::string getTaskName() const;
    std::string getMission() const;
    // The first monster of a kill task, with its rank.
    std::string getTargetName() const;
    // The discovery level that opens the first of a quest's levels; 0 for a bounty.
    static int getUnlockDiscoveryLv(int taskId);

    // --- Where and until when it counts ---
    const std::vector<int>& getTargetLevels() const { return m_targetLevels; }
    bool inTargetLevel(int level) const { return engine::contains(m_targetLevels, level); }
    int getExpiredDay() const { return m_expiredDay; }
    void setExpiredDay(int day) { m_expiredDay = day; }
    // Also true for every quest, which has no term.
    bool isExpired() const;
    bool isAvailableWanted(int level, bool acceptCompleted) const;

    // --- Progress ---
    // Monster or item ids, with how many of each are asked for.
    const Counts& getTargets() const { return m_targets; }
    int getAcquireCount(int id) const;
    int getNeedCount(int id) const;
    int getTotalAcquireCount() const;
    int getTotalNeedCount() const;
    bool whetherItemNeedByTask(int id) const;
    // Credits as much of `count` as is needed, leaves the rest in it, and saves.
    bool acquireItemForTask(int id, int& count);
    void checkTaskCompleted();

    // --- Rewards: an amount for each id, or a level for equipment and packs ---
    const Counts& getRewards() const { return m_rewards; }
    const std::string& getRewardStr() const { return m_rewardStr; }
    void setRewardStr(const std::string& rewards);

    // --- The save ---
    bool saveDB();
    bool deleteDB();
    const std::string& getAcquireItemStr() const { return m_acquireItemStr; }
    void setAcquireItemStr(const std::string& acquired);
    std::string getTargetlevelStr() const;
    void loadDataFromFile();
    void loadProperty();

    // --- Bounties (TaskObjectWanted.cpp) ---
    // Picks the levels and rolls the rewards. False when the bounty cannot be made.
    bool createWantedTask(int expiredDay);
    void loadWantedTaskFromDB();
    void loadWantedTaskFromFile();

private:
    void loadTargets(const baseTaskInfo& record);
    void updateRecommendLv();
    int rewardLevel() const;
    void splitItemStr(const std::string& entries, Counts& counts) const;
    void splitPairStr(const std::string& entry, Counts& counts) const;
    std::string tryCorrectRewardEqpLevel(const std::string& rewards) const;
    void loadRewardMap() { splitItemStr(m_rewardStr, m_rewards); }
    void loadAcquireItemStr();

    int m_taskId = 0;
    State m_state = STATE_NONE;
    Type m_type = TYPE_COLLECT;
    std::string m_name;
    std::string m_description;
    int m_recommendLv = 0;
    int m_expiredDay = 0;
    std::vector<int> m_targetLevels;
    Counts m_targets;
    Counts m_acquired;
    std::string m_acquireItemStr;
    Counts m_rewards;
    std::string m_rewardStr;
};

// In a reward, these ids name equipment, and their number is its level.
constexpr bool isEquipmentReward(int id) {
    return id > 20000 && id < 29999;
}
