#pragma once

#include <span>
#include <string>

#include "storage/Row.h"

// The few shapes of statement that all the DAOs share. Table and column names come from the code, never from data.
namespace sql {

bool write(const std::string& statement, const SqlValues& values, bool inTransaction);
RowList query(const std::string& statement, const SqlValues& values = {});
// The named column of the first row; 0 without a row.
int queryInt(const std::string& statement, const SqlValues& values, const char* column, bool inTransaction = false);

using Columns = std::span<const char* const>;

// "INSERT INTO table(a, b) VALUES(?, ?);"
std::string insertInto(const char* table, Columns columns);
// "UPDATE table SET b=?2 WHERE a=?1;": it takes the same values as the insert, the first column being the key.
std::string updateByKey(const char* table, Columns columns);

// Inserts the data rows into the second database, stopping at the first that is refused.
bool importRows(const std::string& insert, const RowList& rows, SqlValues (*valuesOf)(const Row&));

}  // namespace sql
