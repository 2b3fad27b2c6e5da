/*
 * Builds the task list from the save and changes it as the game goes on: quests are unlocked by
 * discovery level, bounties are drawn by tier, and kills and bag items are credited to the tasks
 * that want them. The two flags for new tasks live in members and are mirrored in the key-value
 * store. A batch of changes is announced once, after its last step. Drops are limited by
 * m_droppedItems, which keeps its ids until clearDroppedItems is called.
 */
#include "tasks/TaskManager.h"

#include <algorithm>
#include <memory>

#include "app/Messages.h"
#include "config/GameData.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/TaskDAO.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kHasNewTaskKey[] = "hasNewTask";
constexpr char kHasNewWantedKey[] = "hasNewWanted";

std::unique_ptr<TaskManager> instance;

bool isInTutorial() {
    return MapManager::getInstance()->getMapMode() == enumMapMode::Tutorial;
}

// Filters a list of its own, not the bag, so removeSurplusItem can take icons out of the bag while
// walking the result.
ItemIcons taskItemsInBag() {
    ItemIcons icons = ItemGOManager::getInstance()->getItemGOModel(ContainerBag)->getItemGOs();
    std::erase_if(icons,
                  [](const ItemGameObject* icon) { return icon->getItem()->getItemType() != EnumItemType::Ordinary; });
    return icons;
}

// Writes to the store only when the value changes, so the setters can be called freely with the
// same value.
void storeFlag(bool& flag, const char* key, bool value) {
    if (flag == value) return;
    flag = value;
    KeyValueDAO::saveIntValue(key, value ? 1 : 0);
}

}  // namespace

TaskManager* TaskManager::getInstance() {
    if (!instance) instance = std::make_unique<TaskManager>();
    return instance.get();
}

// Frees the model too, so pointers kept from getInstance become invalid. The next getInstance
// builds a new manager from the save, with no record of dropped items.
void TaskManager::destoryInstance() {
    instance.reset();
}

TaskManager::TaskManager() {
    loadTaskData();
}

void TaskManager::loadTaskData() {
    // The list is rebuilt from nothing, so a task pointer taken before a reload no longer belongs
    // to it.
    clearAllTasks();
    const RowList rows = TaskDAO::selectShowingTasks();
    for (const Row& row : dataRows(rows)) {
        TaskObject* task = TaskObject::create(row.integer("TaskID"));
        // A save from other tables may name tasks that these lack. Their rows are kept for when they come back.
        if (!task->getRecord()) continue;
        if (task->isWanted()) {
            task->loadWantedTaskFromDB();
            task->loadWantedTaskFromFile();
        } else {
            task->loadDataFromFile();
            task->loadProperty();
        }
        m_model.addTask(task);
    }
    // Set directly, because the setters would write the values just read back to the store.
    m_hasNewTask = KeyValueDAO::loadIntValue(kHasNewTaskKey) != 0;
    m_hasNewWanted = KeyValueDAO::loadIntValue(kHasNewWantedKey) != 0;
}

bool TaskManager::existTask(int taskId) {
    return TaskDAO::selectCount(taskId) > 0;
}

void TaskManager::dispatchContentChangeEvent() {
    events().dispatch(event::kTaskContentChange);
}

void TaskManager::checkNewTask(int discoveryLevel) {
    std::vector<int> unlocked;
    // Stops at the first id that isn't ordinary, so quest ids must run from 1 without a gap.
    for (int id = 1; task_id::isOrdinary(id); ++id) {
        // Takes every level up to the given one: at level 3, quests of levels 1 and 2 are
        // included, which catches up on skipped levels. Those already handed out are sorted out in
        // assignNewTasks.
        if (TaskObject::getUnlockDiscoveryLv(id) <= discoveryLevel) unlocked.push_back(id);
    }
    assignNewTasks(unlocked);
}

void TaskManager::assignNewTasks(const std::vector<int>& taskIds) {
    bool assigned = false;
    for (const int id : taskIds) {
        // Asks the save and not the list, since a row in any state, even a rewarded one, means
        // that the quest was handed out before.
        if (existTask(id)) continue;
        TaskObject* task = TaskObject::create(id);
        task->setTaskState(TaskObject::STATE_NEW);
        task->saveDB();
        m_model.addTask(task);
        assigned = true;
    }
    // With nothing new, neither the flag nor the event is touched; otherwise one event covers the
    // whole batch.
    if (!assigned) return;
    setHasNewTask(true);
    dispatchContentChangeEvent();
}

void TaskManager::generateWantedTasks(WantedLevel tier, int expiredDay) {
    std::vector<baseTaskInfo> templates;
    GameData::getWantedTaskByQuality(tier, templates);
    if (templates.empty()) return kit::report(formatText("no wanted task of tier %d", tier));

    const int id = templates[random::index(static_cast<int>(templates.size()))].quest_id;
    // A bounty that is still running blocks its id, and no second draw is made, so a call may
    // bring nothing. An expired one doesn't block it.
    if (const TaskObject* running = m_model.getTaskById(id); running && !running->isExpired()) {
        return kit::report(formatText("existTask(taskid) %d", id));
    }
    TaskObject* task = TaskObject::create(id);
    // If the bounty can't be set up, nothing is saved and the flag stays as it was.
    if (!task->createWantedTask(expiredDay)) return;
    task->saveDB();
    setHasNewWanted(true);
    dispatchContentChangeEvent();
}

void TaskManager::checkMonsterTask(int unitId) {
    if (isInTutorial()) return;
    const int level = PlayerManager::sharedInstance()->getPlayinglevel();
    bool credited = false;
    for (TaskObject* task : m_model.getTasks()) {
        // Bounties and quests have different tests for whether the level being played counts for
        // them.
        const bool counts = task->isWanted() ? task->isAvailableWanted(level, false) : task->inTargetLevel(level);
        if (!counts || task->getTaskType() != TaskObject::TYPE_KILL || !task->whetherItemNeedByTask(unitId)) continue;
        // Starts at 1 for each task, so one kill counts in full for every task that wants the
        // unit.
        int kills = 1;
        task->acquireItemForTask(unitId, kills);
        credited = true;
    }
    if (credited) dispatchContentChangeEvent();
}

void TaskManager::checkTaskStatus() {
    if (isInTutorial()) return;
    bool credited = false;
    for (const ItemGameObject* icon : taskItemsInBag()) {
        const ItemObject& item = *icon->getItem();
        // Unlike a kill, a stack of items is credited to one task only.
        if (TaskObject* task = collectorOf(item.getUnitID())) {
            // Crediting works on a copy of the count. The stack itself stays in the bag until
            // removeSurplusItem looks at it.
            int count = item.getCount();
            task->acquireItemForTask(item.getUnitID(), count);
            credited = true;
        } else {
            kit::report("undesired item:" + item.getNameStr());
        }
    }
    if (credited) dispatchContentChangeEvent();
    // Has to follow the crediting. Run earlier, it would judge the items by the progress made
    // before this run.
    removeSurplusItem();
}

// If several tasks want the item, the first in list order gets it. Null means that none does.
TaskObject* TaskManager::collectorOf(int itemId) const {
    for (TaskObject* task : m_model.getTasks()) {
        if (task->getTaskType() == TaskObject::TYPE_COLLECT && task->whetherItemNeedByTask(itemId)) return task;
    }
    return nullptr;
}

void TaskManager::removeSurplusItem() {
    ItemGOManager* items = ItemGOManager::getInstance();
    bool removed = false;
    for (ItemGameObject* icon : taskItemsInBag()) {
        if (isNeedItem(icon->getItem()->getUnitID())) continue;
        items->removeItemGO(icon, ContainerBag, true);
        removed = true;
    }
    // The bag's change is announced once, after the last removal, and not at all if nothing was
    // removed.
    if (removed) items->dispatchContentChangeEvent(ContainerBag);
}

// Adds to itemIds without clearing it, so finds from several calls can gather in one list.
void TaskManager::dropItems(int level, DropType type, std::vector<int>& itemIds) {
    for (const TaskObject* task : m_model.getTasks()) {
        const bool isOpen = isAnyOf(task->getTaskState(), TaskObject::STATE_NEW, TaskObject::STATE_ACCEPTED);
        if (task->getTaskType() != TaskObject::TYPE_COLLECT || !isOpen || !task->inTargetLevel(level)) continue;
        for (const auto& [id, needed] : task->getTargets()) {
            if (!task->whetherItemNeedByTask(id) || isDropped(id) || isItemInBag(id)) continue;
            // The chance is drawn for each item by itself: a rate of 0.25 passes on a draw of 0.2
            // and fails on 0.3.
            if (getDropRate(type, id) < random::unit()) continue;
            itemIds.push_back(id);
            // Recorded at once, so that a later task in this same loop that wants the item can't
            // drop a second one.
            addDroppedItem(id);
        }
    }
}

// Applies the same three item tests as dropItems, but leaves out the level and the chance.
bool TaskManager::isNeedToDropTaskItem(int itemId) const {
    return isNeedItem(itemId) && !isDropped(itemId) && !isItemInBag(itemId);
}

bool TaskManager::isNeedItem(int targetId) const {
    return std::ranges::any_of(m_model.getTasks(),
                               [targetId](const TaskObject* task) { return task->whetherItemNeedByTask(targetId); });
}

bool TaskManager::isItemInBag(int itemId) {
    return ItemGOManager::getInstance()->checkItemCountByUnitId(itemId, ContainerBag) > 0;
}

float TaskManager::getDropRate(DropType type, int itemId) {
    const baseItemInfo* item = GameData::getItemInfoFromMap(itemId);
    // An item that the table lacks has a rate of 0.
    if (!item) return 0;
    switch (type) {
        case DROP_MONSTER: return item->monster_drop_rate;
        case DROP_BOSS: return item->boss_drop_rate;
        case DROP_CHEST: return item->chest_drop_rate;
    }
    return 0;
}

bool TaskManager::hasCompletedTask() const {
    return std::ranges::any_of(
        m_model.getTasks(), [](const TaskObject* task) { return task->getTaskState() == TaskObject::STATE_COMPLETED; });
}

void TaskManager::setHasNewTask(bool hasNew) {
    storeFlag(m_hasNewTask, kHasNewTaskKey, hasNew);
}

void TaskManager::setHasNewWanted(bool hasNew) {
    storeFlag(m_hasNewWanted, kHasNewWantedKey, hasNew);
}
