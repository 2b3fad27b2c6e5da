/*
 * Builds and runs the statements that the DAOs share, all through the one DBManager instance. A
 * DAO gets its text from insertInto() or updateByKey(), binds its values in the order of the
 * columns, and passes both to write() or importRows(). DBManager reports success as 0, which
 * becomes true here.
 */
#include "storage/Sql.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/TextUtil.h"
#include "storage/DBManager.h"

namespace sql {

bool write(const std::string& statement, const SqlValues& values, bool inTransaction) {
    DBManager* db = DBManager::getInstance();
    return (inTransaction ? db->excuteUpdateTransaction(statement, values)
                          : db->excuteUpdate(statement, false, values)) == 0;
}

RowList query(const std::string& statement, const SqlValues& values) {
    return DBManager::getInstance()->excuteQuery(statement, values);
}

int queryInt(const std::string& statement, const SqlValues& values, const char* column, bool inTransaction) {
    // Inside a transaction the read takes the transaction's own call, as write() does.
    const RowList rows =
        inTransaction ? DBManager::getInstance()->excuteQueryTransaction(statement, values) : query(statement, values);
    return dataRows(rows).empty() ? 0 : dataRows(rows).front().integer(column);
}

std::string insertInto(const char* table, Columns columns) {
    return fmt::format("INSERT INTO {}({}) VALUES({});", table, fmt::join(columns, ", "),
                       text::join(std::vector<std::string>(columns.size(), "?"), ", "));
}

// The loop starts at 1 because column 0 is the key, and parameters count from 1: {"TaskID",
// "State"} gives "SET State=?2 WHERE TaskID=?1".
std::string updateByKey(const char* table, Columns columns) {
    std::vector<std::string> assignments;
    for (std::size_t i = 1; i < columns.size(); ++i) assignments.push_back(fmt::format("{}=?{}", columns[i], i + 1));
    return fmt::format("UPDATE {} SET {} WHERE {}=?1;", table, text::join(assignments, ", "), columns.front());
}

// An empty list succeeds. Rows inserted before a refusal are not undone here.
bool importRows(const std::string& insert, const RowList& rows, SqlValues (*valuesOf)(const Row&)) {
    return std::ranges::all_of(dataRows(rows), [&](const Row& row) {
        return DBManager::getInstance()->excuteUpdate(insert, true, valuesOf(row)) == 0;
    });
}

}  // namespace sql
