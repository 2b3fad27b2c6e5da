#include <sqlite3.h>

#include "app/Messages.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/Schema.h"
#include "storage/StorageKeys.h"

using namespace engine;
using table_text::Record;

namespace {

using Tables = std::map<std::string, std::vector<Record>>;

std::string savePath(const char* name) {
    return files::writablePath() + name;
}

// A journal that a crash left behind would be played back into whichever database next bears the name.
void removeJournal(const std::string& database) {
    files::remove(database + "-journal");
}

int collectRecord(void* records, int count, char** values, char** /*names*/) {
    Record& record = static_cast<std::vector<Record>*>(records)->emplace_back();
    for (int i = 0; i < count; ++i) record.emplace_back(values[i] ? values[i] : "");
    return SQLITE_OK;
}

std::optional<Tables> readTables(sqlite3* database) {
    if (!database) return std::nullopt;
    Tables tables;
    for (const schema::Table& table : schema::kTables) {
        const std::string query = std::string("SELECT * FROM ") + table.name;
        if (sqlite3_exec(database, query.c_str(), collectRecord, &tables[table.name], nullptr) != SQLITE_OK) {
            return std::nullopt;
        }
    }
    return tables;
}

// The row's own fault (its length, a repeated key), as opposed to the disk's.
bool isRefusal(int code) {
    return code == SQLITE_ERROR || code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH;
}

bool insertIntoSecond(DBManager& db, const Tables& tables) {
    int inserted = 0;
    for (const auto& [name, records] : tables) {
        for (const Record& record : records) {
            const std::string marks = text::join(std::vector<std::string>(record.size(), "?"), ",");
            const int code = db.excuteUpdate("INSERT INTO " + name + " VALUES(" + marks + ");", true,
                                             {record.begin(), record.end()});
            if (code != SQLITE_OK && !isRefusal(code)) return false;
            inserted += code == SQLITE_OK;
        }
    }
    return inserted > 0;
}

constexpr char kKeyValueTable[] = "KeyValueInfo";

bool isDevicesOwn(const Record& record) {
    return !record.empty() && (record[0] == key::kServerUid || record[0] == key::kServerUidSecret);
}

// The user id and the secret that proves it belong to the device, not to the game: a copy goes up without the
// secret, and comes down with this device's own id and secret in place of any that it brings.
void putDevicesOwn(std::vector<Record>& keyValues) {
    for (const char* name : {key::kServerUid, key::kServerUidSecret}) {
        if (const std::string value = KeyValueDAO::loadValue(name); !value.empty())
            keyValues.push_back({name, value, ""});
    }
}

}  // namespace

bool DBManager::getTableStr(TableTexts& texts) {
    finishStoring();
    auto tables = readTables(m_main);
    if (!tables) return false;
    for (auto& [name, records] : *tables) {
        if (name == kKeyValueTable) {
            std::erase_if(records, [](const Record& r) { return !r.empty() && r[0] == key::kServerUidSecret; });
        }
        const auto encoded = table_text::encode(records);
        if (!encoded) return false;
        texts.try_emplace(name, *encoded);
    }
    return true;
}

bool DBManager::createDBByTable(const TableTexts& texts) {
    Tables tables;
    bool whole = true;
    for (const schema::Table& table : schema::kTables) {
        const auto text = texts.find(table.name);
        if (text == texts.end()) continue;
        whole = whole && table_text::isWhole(text->second);
        tables[table.name] = table_text::decode(text->second);
    }
    if (whole && tables.contains(kKeyValueTable)) {
        std::erase_if(tables[kKeyValueTable], isDevicesOwn);
        const bool hasRows = std::ranges::any_of(tables, [](const auto& table) { return !table.second.empty(); });
        if (hasRows) putDevicesOwn(tables[kKeyValueTable]);
    }
    return rebuildSecond(whole ? tables : Tables());
}

bool DBManager::cloneDB() {
    finishStoring();
    const auto tables = readTables(m_main);
    return tables && rebuildSecond(*tables);
}

bool DBManager::rebuildSecond(const Tables& tables) {
    const std::string path = getDBFilePath(true);
    closeDB(true);
    files::remove(path);
    removeJournal(path);
    if (tables.empty() || !openDB(true)) return false;

    setPassword(true);
    const bool built = excuteUpdate("BEGIN EXCLUSIVE", true) == 0 && createTable(true) &&
                       insertIntoSecond(*this, tables) && excuteUpdate("COMMIT", true) == 0;
    closeDB(true);
    if (!built) files::remove(path);
    return built;
}

void DBManager::createBackup() {
    sqlite3* transient = nullptr;
    sqlite3_open(":memory:", &transient);
    sqlite3_close(transient);
}

// Without a download to put in place both connections are closed all the same, as after an exchange, but the save is
// opened again at once: the player stays in the castle, and what is played there must still be kept.
void DBManager::exchangeDBToCloud() {
    const std::string ownId = KeyValueDAO::loadValue(key::kServerUid);
    if (!isCreateDB(true)) {
        closeDB(true);
        openSave();
    }
    const bool exchanged = isCreateDB(true) && putInPlace(save_file::kSecond, save_file::kOrigin);
    if (exchanged) {
        preferences::setInt(preference::kLaunchCounter, 1);
        preferences::setString(preference::kOriginDeviceId, ownId);
    }
    notifications().post(exchanged ? msg::kDbIsChanged : msg::kDbDownloadFailed);
}

void DBManager::exchangeDBToOrigin() {
    if (!files::exists(savePath(save_file::kOrigin))) return;
    const bool exchanged = putInPlace(save_file::kOrigin, save_file::kFailed);
    if (exchanged) clearRestartTime();
    notifications().post(exchanged ? msg::kDbIsChanged : msg::kDbDownloadFailed);
}

// Parks the save under another name and moves `incoming` into its place, or leaves everything as it was.
bool DBManager::putInPlace(const char* incoming, const char* parkedAs) {
    const bool wasOpen = isOpenDB();
    const bool hadSave = isCreateDB();
    const std::string save = getDBFilePath();
    closeDB();
    closeDB(true);

    // A copy, for a crash at a moment when no file bore the save's name would start an empty game.
    const std::optional<std::string> bytes = files::read(save);
    const bool parked = !hadSave || (bytes && files::write(savePath(parkedAs), *bytes));
    if (parked && files::rename(savePath(incoming), save)) {
        removeJournal(save);
        return true;
    }
    if (wasOpen) openSave();
    return false;
}
