#pragma once

#include "storage/Row.h"

class TaskObject;

// The rows of the Task table.
class TaskDAO {
public:
    TaskDAO() = delete;

    static RowList selectShowingTasks();  // every task that has been offered, by state and then by id
    static RowList selectAll();
    static RowList selectTask(int taskId);
    static int selectCount(int taskId, bool inTransaction = false);

    static bool saveTask(TaskObject* task, bool inTransaction = false);
    static bool insertTask(TaskObject* task, bool inTransaction = false);
    static bool updateTask(TaskObject* task, bool inTransaction = false);
    static bool deleteTask(TaskObject* task, bool inTransaction = false);
    static bool insertByContainer(const RowList& rows);  // into the second database
};
