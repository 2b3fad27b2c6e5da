/*
 * Reads and writes tasks as rows keyed by TaskID. saveTask() chooses between insert and update by
 * counting the rows with that id, and both take the same values from valuesOf().
 * insertByContainer() copies queried rows into the second database without building task objects.
 */
#include "storage/TaskDAO.h"

#include "storage/Sql.h"
#include "tasks/TaskObject.h"

namespace {

constexpr char kTable[] = "Task";
// The key must stay first, because updateByKey() puts the first column in the WHERE clause.
// valuesOf() and valuesOfRow() must list their values in this same order, as they are bound by
// position.
constexpr const char* kColumns[] = {"TaskID", "AcquireItemStr", "State", "TargetLevel", "Rewards", "Expired"};

SqlValues valuesOf(const TaskObject& task) {
    return {task.getTaskId(),         task.getAcquireItemStr(), static_cast<int>(task.getTaskState()),
            task.getTargetlevelStr(), task.getRewardStr(),      task.getExpiredDay()};
}

SqlValues valuesOfRow(const Row& row) {
    return {row.integer("TaskID"),   row.text("AcquireItemStr"), row.integer("State"),
            row.text("TargetLevel"), row.text("Rewards"),        row.integer("Expired")};
}

}  // namespace

RowList TaskDAO::selectShowingTasks() {
    // The order inside IN has no effect; ORDER BY does the sorting. A row in state 0 is left out.
    return sql::query("SELECT * FROM Task WHERE State IN(1, 2, 4, 3) ORDER BY State,TaskID ASC;");
}

RowList TaskDAO::selectAll() {
    return sql::query("SELECT * FROM Task");
}

RowList TaskDAO::selectTask(int taskId) {
    return sql::query("SELECT * FROM Task WHERE TaskID=?;", {taskId});
}

int TaskDAO::selectCount(int taskId, bool inTransaction) {
    return sql::queryInt("SELECT COUNT(TaskID) AS Count FROM Task WHERE TaskID=?;", {taskId}, "Count", inTransaction);
}

bool TaskDAO::saveTask(TaskObject* task, bool inTransaction) {
    // The count runs with the same inTransaction as the write that depends on it.
    return selectCount(task->getTaskId(), inTransaction) < 1 ? insertTask(task, inTransaction)
                                                             : updateTask(task, inTransaction);
}

bool TaskDAO::insertTask(TaskObject* task, bool inTransaction) {
    return sql::write(sql::insertInto(kTable, kColumns), valuesOf(*task), inTransaction);
}

bool TaskDAO::updateTask(TaskObject* task, bool inTransaction) {
    return sql::write(sql::updateByKey(kTable, kColumns), valuesOf(*task), inTransaction);
}

bool TaskDAO::deleteTask(TaskObject* task, bool inTransaction) {
    return sql::write("DELETE FROM Task WHERE TaskID=?;", {task->getTaskId()}, inTransaction);
}

bool TaskDAO::insertByContainer(const RowList& rows) {
    return sql::importRows(sql::insertInto(kTable, kColumns), rows, valuesOfRow);
}
