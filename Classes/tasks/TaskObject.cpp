/*
 * Keeps one task's targets, progress and rewards in step between the task table, the save and
 * memory. Targets, progress and rewards are maps from id to number, and progress and rewards also
 * exist as text, with pairs written "id_number" and joined by ":". For a quest, loadDataFromFile
 * must fill the targets before the rewards, because the level of a reward can depend on the first
 * target. Progress runs through acquireItemForTask, which credits the map, rewrites the text,
 * tests for completion and saves.
 */
#include "tasks/TaskObject.h"

#include <algorithm>

#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/drops/DropsManager.h"
#include "player/PlayerManager.h"
#include "storage/TaskDAO.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Starting value for the minimum in getUnlockDiscoveryLv, and its result when no level of the
// quest has an entrance floor.
constexpr int kNeverUnlocked = 100000;

// Looks up without operator[], so that asking never adds an entry: whether an id has an entry
// matters to checkTaskCompleted and whetherItemNeedByTask.
int countIn(const TaskObject::Counts& counts, int id) {
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

int sumOf(const TaskObject::Counts& counts) {
    int sum = 0;
    for (const auto& [id, count] : counts) sum += count;
    return sum;
}

}  // namespace

TaskObject* TaskObject::create(int taskId) {
    return make<TaskObject>(taskId);
}

bool TaskObject::init(int taskId) {
    m_taskId = taskId;
    return true;
}

// Keeps the id, so getRecord still finds the table row afterwards.
void TaskObject::reset() {
    m_acquireItemStr.clear();
    m_name.clear();
    m_description.clear();
    m_rewardStr.clear();
    m_state = STATE_NONE;
    m_type = TYPE_COLLECT;
    m_expiredDay = 0;
}

const baseTaskInfo* TaskObject::getRecord() const {
    // A retired bounty shares its template's row: 1305 % 1000 gives 305.
    return GameData::getTaskInfoFromMap(task_id::recordOf(m_taskId));
}

std::string TaskObject::getTaskName() const {
    const baseTaskInfo* record = getRecord();
    return record ? localText(record->local_name) : std::string();
}

std::string TaskObject::getMission() const {
    const baseTaskInfo* record = getRecord();
    return record ? localText(record->mission) : std::string();
}

std::string TaskObject::getTargetName() const {
    // The map is sorted by id, so this is the target with the lowest id, whatever order the table
    // lists them in.
    const actorConfigInfo* unit = m_targets.empty() ? nullptr : GameData::getActorInfoFromMap(m_targets.begin()->first);
    if (!unit) return {};
    std::string name = localName(*unit);
    if (unit->quality <= 0) return name;
    const std::string rank =
        ConfigManager::sharedInstance()->getMonsterCharactor("m_quality_" + std::to_string(unit->quality));
    return kit::bracketed(name, rank);
}

int TaskObject::getUnlockDiscoveryLv(int taskId) {
    if (!task_id::isOrdinary(taskId)) return 0;
    int lowest = kNeverUnlocked;
    if (const baseTaskInfo* record = GameData::getTaskInfoFromMap(taskId)) {
        for (const int level : text::splitInts(record->level)) {
            if (const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(level)) {
                // The earliest entrance decides: unlock levels 12, 7 and 9 give 7.
                lowest = std::min(lowest, entrance->unlock_lv);
            }
        }
    }
    return lowest;
}

bool TaskObject::isExpired() const {
    // The last day is exclusive: with m_expiredDay 10, a bounty still runs on day 9 and has
    // expired on day 10.
    return !isWanted() || PlayerManager::sharedInstance()->getDay() >= m_expiredDay;
}

bool TaskObject::isAvailableWanted(int level, bool acceptCompleted) const {
    // The id test comes first because isExpired is also true for quests. Ids from 300 to 1000 pass
    // it; a retired bounty fails whatever its day.
    if (!task_id::isLiveWanted(m_taskId) || isExpired() || !inTargetLevel(level)) return false;
    return m_state == STATE_ACCEPTED || (acceptCompleted && m_state == STATE_COMPLETED);
}

int TaskObject::getAcquireCount(int id) const {
    return countIn(m_acquired, id);
}

int TaskObject::getNeedCount(int id) const {
    // An id that is not a target counts as 0 needed, never as a negative number.
    return std::max(0, countIn(m_targets, id) - getAcquireCount(id));
}

int TaskObject::getTotalAcquireCount() const {
    return sumOf(m_acquired);
}

int TaskObject::getTotalNeedCount() const {
    return sumOf(m_targets);
}

bool TaskObject::whetherItemNeedByTask(int id) const {
    // A target without a progress entry is still needed even if its count is 0, because
    // checkTaskCompleted asks for the entry as well as the number.
    return m_targets.contains(id) && (!m_acquired.contains(id) || getNeedCount(id) > 0);
}

// With 10 asked for, 8 acquired and a count of 5, it credits 2 and leaves 3 in count for the
// caller. The result is that of the save, not whether anything was credited.
bool TaskObject::acquireItemForTask(int id, int& count) {
    const int credited = std::min(count, getNeedCount(id));
    count -= credited;
    // Creates the entry even when nothing is credited, which is what lets a target of 0 be met.
    m_acquired[id] += credited;
    // The text and the state are brought up to date before the save, so that it finds them
    // matching the map.
    loadAcquireItemStr();
    checkTaskCompleted();
    return saveDB();
}

// Only ever moves a task to completed, never back. With no targets the test holds at once.
void TaskObject::checkTaskCompleted() {
    const auto isMet = [this](const auto& target) {
        // Equality is enough here, since crediting stops at the number asked for.
        return m_acquired.contains(target.first) && getAcquireCount(target.first) == target.second;
    };
    if (std::ranges::all_of(m_targets, isMet)) m_state = STATE_COMPLETED;
}

void TaskObject::setRewardStr(const std::string& rewards) {
    // A bounty's rewards were rolled with their levels already written in, so they are taken as
    // they are.
    m_rewardStr = isWanted() ? rewards : tryCorrectRewardEqpLevel(rewards);
    loadRewardMap();
}

// The table may leave a piece's level open by giving none, 0 or 1. It then follows the quest's own level.
std::string TaskObject::tryCorrectRewardEqpLevel(const std::string& rewards) const {
    std::vector<std::string> entries = text::splitNonEmpty(rewards, ":");
    for (std::string& entry : entries) {
        const std::vector<std::string> parts = text::split(entry, "_");
        const int level = parts.size() == 2 ? text::toInt(parts[1]) : 0;
        // If rewardLevel() is 12, "20010:5_300" becomes "20010_12:5_300", while "20010_7" keeps
        // its level. Entries with three or more parts pass through unchanged.
        if (parts.size() <= 2 && isEquipmentReward(text::toInt(parts[0])) && (level == 0 || level == 1)) {
            entry = parts[0] + "_" + std::to_string(rewardLevel());
        }
    }
    return text::join(entries, ":");
}

int TaskObject::rewardLevel() const {
    // Depends on the targets being loaded: the lowest target id goes into the level, or 0 when
    // there is none.
    return DropsManager::getTaskRewardLv(m_taskId, m_targets.empty() ? 0 : m_targets.begin()->first);
}

// Replaces the old contents of counts rather than adding to them.
void TaskObject::splitItemStr(const std::string& entries, Counts& counts) const {
    counts.clear();
    for (const std::string& entry : text::splitNonEmpty(entries, ":")) splitPairStr(entry, counts);
}

// A bare id means one of it, or rewardLevel() for equipment. Since emplace keeps an existing
// entry, the first of two equal ids wins: "5_2:5_3" gives 2. Entries of three or more parts are
// ignored.
void TaskObject::splitPairStr(const std::string& entry, Counts& counts) const {
    const std::vector<std::string> parts = text::split(entry, "_");
    const int id = text::toInt(parts[0]);
    if (parts.size() == 1) counts.emplace(id, isEquipmentReward(id) ? rewardLevel() : 1);
    if (parts.size() == 2) counts.emplace(id, text::toInt(parts[1]));
}

bool TaskObject::saveDB() {
    return TaskDAO::saveTask(this);
}

bool TaskObject::deleteDB() {
    return TaskDAO::deleteTask(this);
}

void TaskObject::setAcquireItemStr(const std::string& acquired) {
    m_acquireItemStr = acquired;
    splitItemStr(acquired, m_acquired);
}

void TaskObject::loadAcquireItemStr() {
    std::vector<std::string> entries;
    // Entries come out in ascending id order, such as "3_1:7_4", which splitItemStr reads back.
    for (const auto& [id, count] : m_acquired) entries.push_back(formatText("%d_%d", id, count));
    m_acquireItemStr = text::join(entries, ":");
}

std::string TaskObject::getTargetlevelStr() const {
    return getStringFromIntVector(m_targetLevels);
}

void TaskObject::loadDataFromFile() {
    const baseTaskInfo* record = getRecord();
    if (!record) return;
    // Must come before setRewardStr, which may ask rewardLevel() for the first target.
    loadTargets(*record);
    // A bounty's "level" is its tier, and its rewards are rolled.
    if (isWanted()) return;
    setRewardStr(record->rewards);
    m_targetLevels = text::splitInts(record->level);
    updateRecommendLv();
}

void TaskObject::loadProperty() {
    const RowList rows = TaskDAO::selectTask(m_taskId);
    const auto found = dataRows(rows);
    // Without exactly one saved row the task falls back to STATE_NONE.
    if (found.size() != 1) return reset();
    setAcquireItemStr(found[0].text("AcquireItemStr"));
    m_state = static_cast<State>(found[0].integer("State"));
}

void TaskObject::loadTargets(const baseTaskInfo& record) {
    m_name = localText(record.local_name);
    m_description = localText(record.description);
    m_type = static_cast<Type>(record.type);
    m_targets.clear();
    for (const std::string& target : text::splitNonEmpty(record.condition, ":")) {
        const std::vector<std::string> parts = text::split(target, "_");
        // "101_5:102_3" asks for 5 of 101 and 3 of 102. Entries of another shape are skipped, and
        // for a repeated id the last number wins.
        if (parts.size() == 2) m_targets[text::toInt(parts[0])] = text::toInt(parts[1]);
    }
}

void TaskObject::updateRecommendLv() {
    int sum = 0;
    int count = 0;
    for (const int level : m_targetLevels) {
        if (const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(level)) {
            sum += entrance->difficult_lv;
            ++count;
        }
    }
    // Integer average over the levels that have an entrance floor: difficulties 10 and 13 give 11.
    // Levels without one count in neither sum nor count, and 0 avoids dividing by nothing.
    m_recommendLv = count > 0 ? sum / count : 0;
}
