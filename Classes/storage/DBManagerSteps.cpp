// A phone may kill the game between any two writes, and a purchase, a pickup or a settlement is many of them. So all
// that one step writes is one transaction, and the files that belong with it follow that transaction's fate.

#include <filesystem>

#include <sqlite3.h>

#include "app/Messages.h"
#include "engine/Engine.h"
#include "storage/DBManager.h"
#include "storage/Schema.h"

using namespace engine;

namespace {

constexpr char kStagedSuffix[] = ".staged";

// A damaged file refuses like a failing disk: what the step wrote after it cannot be trusted to belong with the rest.
bool isDiskFault(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY ||
           code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// While the disk refuses, the game plays on in a stand-in for the save: a table of the same name for each of its own,
// held in memory. SQLite looks for a table among the temporary ones first, so every statement that names a table
// without its database reads and writes the stand-in's.
bool hasStandIn(sqlite3* database) {
    int tables = 0;
    sqlite3_exec(
        database, "SELECT COUNT(*) FROM sqlite_temp_master WHERE type='table';",
        [](void* count, int /*columns*/, char** values, char** /*names*/) {
            *static_cast<int*>(count) = values[0] ? std::atoi(values[0]) : 0;
            return 0;
        },
        &tables, nullptr);
    return tables == std::ssize(schema::kTables);
}

void dropStandIn(sqlite3* database) {
    for (const schema::Table& table : schema::kTables) {
        sqlite3_exec(database, ("DROP TABLE IF EXISTS temp.'" + std::string(table.name) + "';").c_str(), nullptr,
                     nullptr, nullptr);
    }
}

// A copy of the save as it stands on the disk.
bool buildStandIn(sqlite3* database) {
    constexpr std::string_view kCreate = "CREATE TABLE ";
    // Never in a file: the disk is what refuses.
    bool built = sqlite3_exec(database, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const schema::Table& table : schema::kTables) {
        std::string create = table.create;
        create.replace(0, kCreate.size(), "CREATE TEMP TABLE ");
        const std::string name = "'" + std::string(table.name) + "'";
        const std::string copy = "INSERT INTO temp." + name + " SELECT * FROM main." + name + ";";
        built = built && sqlite3_exec(database, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(database, copy.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!built) dropStandIn(database);
    return built;
}

}  // namespace

void DBManager::setStoresByStep(bool on) {
    if (m_unstored) joinStep();  // a last chance, for there may never be another step
    storeStep();
    m_storesByStep = on;
}

int DBManager::joinStep() {
    if (m_step) return m_step->fault;
    // What the disk refused goes before anything else, even when steps are not stored.
    if ((!m_storesByStep && !m_unstored) || !m_main || m_batchDepth > 0) return SQLITE_OK;
    const int code = sqlite3_exec(m_main, "BEGIN", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    m_step = Step{.changesBefore = sqlite3_total_changes(m_main)};
    scheduler().post([this] { storeStep(); });
    if (m_unstored) writeAgain(*std::exchange(m_unstored, std::nullopt));
    return m_step->fault;
}

// What landed lands again and what failed on its own fails again, so it is left out. What the disk refused without
// a stand-in was never run, and the game read the rows as they were before the step: an insert of a row that the
// step had already inserted replaces it, as the game meant it to.
void DBManager::writeAgain(Step refused) {
    m_step->files = std::move(refused.files);
    // The stand-in goes with this step's transaction, and comes back if the disk refuses it too.
    if (hasStandIn(m_main)) {
        dropStandIn(m_main);
        m_step->heldByStandIn = std::ranges::count_if(
            refused.writes, [](const Write& write) { return write.outcome != Write::Outcome::Failed; });
    }
    for (Write& write : refused.writes) {
        if (write.outcome == Write::Outcome::Failed) continue;
        if (m_step->isOnStandIn && m_step->writes.size() < m_step->heldByStandIn) {
            m_step->writes.push_back(std::move(write));
            continue;
        }
        std::string sql = write.sql;
        constexpr std::string_view kInsert = "INSERT INTO ";
        if (write.outcome == Write::Outcome::Refused && sql.starts_with(kInsert)) {
            sql.replace(0, kInsert.size(), "INSERT OR REPLACE INTO ");
        }
        writeInStep(sql, write.values);
    }
}

int DBManager::writeInStep(const std::string& sql, const SqlValues& values) {
    const std::size_t index = m_step->writes.size();
    m_step->writes.push_back(Write{.sql = sql, .values = values});
    if (m_step->fault != SQLITE_OK && !m_step->isOnStandIn) return m_step->fault;
    if (m_breakage == Breakage::SkippedWrite && index == 1 && sql.starts_with("UPDATE")) {
        m_step->writes[index].outcome = Write::Outcome::Landed;
        return SQLITE_OK;
    }
    const int code = runOnSave(sql, values);
    if (m_breakage == Breakage::StepInHalves && index == 0 && code == SQLITE_OK && !m_step->isOnStandIn) {
        sqlite3_exec(m_main, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(m_main, "BEGIN", nullptr, nullptr, nullptr);
    }
    if (!m_step->isOnStandIn && isDiskFault(code)) {
        m_step->fault = code;
        const int codeInStandIn = moveToStandIn(*m_step, index + 1);
        if (!m_step->isOnStandIn) m_step->writes[index].outcome = Write::Outcome::Refused;
        return codeInStandIn;
    }
    m_step->writes[index].outcome = code == SQLITE_OK ? Write::Outcome::Landed : Write::Outcome::Failed;
    return code;
}

// The disk refused the step, so its transaction is rolled back, and what it wrote before the write at `end` and with
// it is written again in the stand-in, where the rest of the step goes too. What the game reads back until the disk
// takes the step is then what it wrote. The code is that of the last write, as the stand-in took it.
int DBManager::moveToStandIn(Step& step, std::size_t end) {
    sqlite3_exec(m_main, "ROLLBACK", nullptr, nullptr, nullptr);
    // The rollback brings back the stand-in that the step's transaction dropped, as the last step left it.
    std::size_t from = step.heldByStandIn;
    if (!hasStandIn(m_main)) {
        from = step.heldByStandIn = 0;
        if (!buildStandIn(m_main)) return step.fault;
    }
    step.isOnStandIn = true;
    int code = SQLITE_OK;
    for (std::size_t index = from; index < end; ++index) {
        Write& write = step.writes[index];
        code = runOnSave(write.sql, write.values);
        write.outcome = code == SQLITE_OK ? Write::Outcome::Landed : Write::Outcome::Failed;
    }
    return code;
}

int DBManager::noteOutcome(int code) {
    if (isDiskFault(code)) noteDisk(false);
    return code;
}

// The player is told when the disk starts refusing, not at every step that it goes on refusing.
void DBManager::noteDisk(bool wrote) {
    const bool wasRefused = std::exchange(m_isRefusedByDisk, !wrote);
    if (wrote || wasRefused) return;
    logLine("the disk refuses to store the game, and the player is told");
    notifications().post(msg::kDbWriteFailed);
}

void DBManager::writeWithStep(const std::string& path, std::string bytes) {
    joinStep();
    if (m_step) {
        m_step->files[path] = std::move(bytes);
    } else {
        noteDisk(files::write(path, bytes));
    }
}

int DBManager::nextKey(const std::string& table, const std::string& column) {
    const RowList rows = excuteQuery("SELECT MAX(" + column + ") AS Highest FROM " + table + ";");
    const int stored = dataRows(rows).empty() ? 0 : dataRows(rows).front().integer("Highest");
    const bool isRefused = m_unstored || (m_step && m_step->fault != SQLITE_OK);
    int& handedOut = m_handedOutKeys[table];
    handedOut = (isRefused ? std::max(handedOut, stored) : stored) + 1;
    return handedOut;
}

bool DBManager::storeStep() {
    if (!m_step || m_batchDepth > 0) return true;
    Step step = *std::exchange(m_step, std::nullopt);

    bool stored = step.fault == SQLITE_OK;
    for (const auto& [path, bytes] : step.files) stored = stored && files::write(path + kStagedSuffix, bytes);
    const auto settleFiles = [&step, &stored] {
        for (const auto& [path, bytes] : step.files) {
            stored ? files::rename(path + kStagedSuffix, path) : files::remove(path + kStagedSuffix);
        }
    };
    const bool isOutOfOrder = m_breakage == Breakage::FilesBeforeCommit;
    if (isOutOfOrder) settleFiles();
    stored = stored && sqlite3_exec(m_main, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!isOutOfOrder) settleFiles();
    if (stored) {
        // A step that changed nothing never reached the disk, so it proves nothing about it.
        if (!step.files.empty() || sqlite3_total_changes(m_main) > step.changesBefore) {
            noteDisk(true);
            if (m_onStored) m_onStored();
        }
        return true;
    }
    // A step refused as it was committed goes on in the stand-in as well.
    if (step.fault == SQLITE_OK) {
        step.fault = SQLITE_IOERR;
        moveToStandIn(step, step.writes.size());
    } else if (!step.isOnStandIn) {
        sqlite3_exec(m_main, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    logLine("the save could not be written and stays as it was, until the disk takes the step");
    m_unstored = std::move(step);
    noteDisk(false);
    return false;
}

// Files are staged while their transaction's journal exists, and the journal's removal is the commit.
void DBManager::settleStagedFiles() const {
    const bool committed = !files::exists(getDBFilePath() + "-journal");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(files::writablePath(), error)) {
        std::filesystem::path path = entry.path();
        if (path.extension() != kStagedSuffix) continue;
        committed&& m_breakage != Breakage::StagedFilesDropped ? files::rename(entry.path(), path.replace_extension())
                                                               : files::remove(path);
    }
}
