// A phone may kill the game between any two writes, and a purchase, a pickup or a settlement is many of them. So all
// that one step writes is one transaction, and the files that belong with it follow that transaction's fate.

#include <filesystem>

#include <sqlite3.h>

#include "app/Messages.h"
#include "engine/Engine.h"
#include "storage/DBManager.h"

using namespace engine;

namespace {

constexpr char kStagedSuffix[] = ".staged";

// A damaged file refuses like a failing disk: what the step wrote after it cannot be trusted to belong with the rest.
bool isDiskFault(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY ||
           code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace

void DBManager::setStoresByStep(bool on) {
    if (m_unstored) joinStep();  // a last chance, for there may never be another step
    storeStep();
    m_storesByStep = on;
}

int DBManager::joinStep() {
    if (m_step) return m_step->fault;
    if (!m_storesByStep || !m_main || m_batchDepth > 0) return SQLITE_OK;
    const int code = sqlite3_exec(m_main, "BEGIN", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    m_step = Step{.changesBefore = sqlite3_total_changes(m_main)};
    scheduler().post([this] { storeStep(); });
    if (m_unstored) writeAgain(*std::exchange(m_unstored, std::nullopt));
    return m_step->fault;
}

// What landed lands again and what failed on its own fails again, so it is left out. What the disk refused was
// never run, and the game read the rows as they were before the step: an insert of a row that the step had already
// inserted replaces it, as the game meant it to.
void DBManager::writeAgain(Step refused) {
    m_step->files = std::move(refused.files);
    for (Write& write : refused.writes) {
        if (write.outcome == Write::Outcome::Failed) continue;
        std::string sql = write.sql;
        constexpr std::string_view kInsert = "INSERT INTO ";
        if (write.outcome == Write::Outcome::Refused && sql.starts_with(kInsert)) {
            sql.replace(0, kInsert.size(), "INSERT OR REPLACE INTO ");
        }
        writeInStep(sql, write.values);
    }
}

int DBManager::noteOutcome(int code) {
    if (!isDiskFault(code)) return code;
    // A step's refusal is heard of when the step is stored, and so only once.
    if (m_step) {
        m_step->fault = code;
    } else {
        noteDisk(false);
    }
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
    stored = stored && sqlite3_exec(m_main, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [path, bytes] : step.files) {
        stored ? files::rename(path + kStagedSuffix, path) : files::remove(path + kStagedSuffix);
    }
    if (stored) {
        // A step that changed nothing never reached the disk, so it proves nothing about it.
        if (!step.files.empty() || sqlite3_total_changes(m_main) > step.changesBefore) noteDisk(true);
        return true;
    }
    sqlite3_exec(m_main, "ROLLBACK", nullptr, nullptr, nullptr);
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
        committed ? files::rename(entry.path(), path.replace_extension()) : files::remove(path);
    }
}
