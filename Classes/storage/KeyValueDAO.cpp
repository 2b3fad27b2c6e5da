/*
 * Reads and writes texts by key in the KeyValueInfo table. A save first counts what is stored
 * under the key, then inserts or updates; integers take the same path as decimal text.
 */
#include "storage/KeyValueDAO.h"

#include "config/TextUtil.h"
#include "storage/Sql.h"

namespace {

constexpr char kInsert[] = "INSERT INTO KeyValueInfo(Key, Value) VALUES(?, ?);";

}  // namespace

std::string KeyValueDAO::loadValue(const std::string& key) {
    // Held in a variable because dataRows refuses a temporary. A missing key, a failed query and a
    // stored empty text all come back as empty text.
    const RowList rows = sql::query("SELECT Value FROM KeyValueInfo WHERE Key=?;", {key});
    return dataRows(rows).empty() ? std::string() : dataRows(rows).front().text("Value");
}

int KeyValueDAO::loadIntValue(const std::string& key) {
    return text::toInt(loadValue(key));
}

bool KeyValueDAO::saveValue(const std::string& key, const std::string& value, bool inTransaction) {
    // The count gets the caller's inTransaction just as the write after it does.
    return selectCount(key, inTransaction) < 1 ? insertValue(key, value, inTransaction)
                                               : updateValue(key, value, inTransaction);
}

bool KeyValueDAO::saveIntValue(const std::string& key, int value, bool inTransaction) {
    return saveValue(key, std::to_string(value), inTransaction);
}

int KeyValueDAO::selectCount(const std::string& key, bool inTransaction) {
    return sql::queryInt("SELECT COUNT(Value) AS Count FROM KeyValueInfo WHERE Key=?;", {key}, "Count", inTransaction);
}

bool KeyValueDAO::insertValue(const std::string& key, const std::string& value, bool inTransaction) {
    return sql::write(kInsert, {key, value}, inTransaction);
}

// The numbered marks let the values stay in the order key, value, though the SQL names the value
// first and uses it twice. Saving "5" over "5" matches no row.
bool KeyValueDAO::updateValue(const std::string& key, const std::string& value, bool inTransaction) {
    // Most saves repeat what is stored; a statement that matches no row never touches the disk.
    return sql::write("UPDATE KeyValueInfo SET Value=?2 WHERE Key=?1 AND Value<>?2;", {key, value}, inTransaction);
}

bool KeyValueDAO::deleteValue(const std::string& key, bool inTransaction) {
    return sql::write("DELETE FROM KeyValueInfo WHERE Key=?;", {key}, inTransaction);
}

RowList KeyValueDAO::selectAll() {
    return sql::query("SELECT * FROM KeyValueInfo");
}

bool KeyValueDAO::insertByContainer(const RowList& rows) {
    return sql::importRows(kInsert, rows, [](const Row& row) { return SqlValues{row.text("Key"), row.text("Value")}; });
}
