// A phone may kill the game between any two writes, and a purchase, a pickup or a settlement is many of them. So all
// that one step writes is one transaction, and the files that belong with it follow that transaction's fate.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "app/Messages.h"
#include "engine/Engine.h"
#include "storage/DBManager.h"
#include "storage/Schema.h"

using namespace engine;

namespace {

constexpr char kStagedSuffix[] = ".staged";

// Set on the thread that hands steps over to be stored, which alone waits for them.
thread_local bool t_handsOverSteps = false;

// A damaged file refuses like a failing disk: what the step wrote after it cannot be trusted to belong with the rest.
bool isDiskFault(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY ||
           code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Another program reads or writes the save, and held it for longer than a connection waits for it: the step waits as
// for a disk that refuses, but the disk is sound, so neither the reserve nor the player hears of it.
bool isHeldElsewhere(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool isRefused(int code) {
    return isDiskFault(code) || isHeldElsewhere(code);
}

// How soon a step that waits for another program tries again.
constexpr std::int64_t kHeldStepRetryMillis = 1000;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* database, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
    return {statement, &sqlite3_finalize};
}

std::string quoted(const schema::Table& table) {
    return "'" + std::string(table.name) + "'";
}

// Every row of the save, as a connection reads it.
struct SaveRows {
    struct Table {
        int columns = 0;
        std::vector<std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>> values;  // row after row
    };
    std::vector<Table> tables;  // as in the schema
};

std::optional<SaveRows> readRows(sqlite3* database, int& code) {
    SaveRows rows;
    for (const schema::Table& table : schema::kTables) {
        const Statement select = prepare(database, "SELECT * FROM " + quoted(table) + ";");
        code = sqlite3_errcode(database);
        if (!select) return std::nullopt;
        auto& copy = rows.tables.emplace_back();
        copy.columns = sqlite3_column_count(select.get());
        code = sqlite3_step(select.get());
        for (; code == SQLITE_ROW; code = sqlite3_step(select.get())) {
            for (int column = 0; column < copy.columns; ++column)
                copy.values.emplace_back(sqlite3_value_dup(sqlite3_column_value(select.get(), column)),
                                         &sqlite3_value_free);
        }
        if (code != SQLITE_DONE) return std::nullopt;
    }
    code = SQLITE_OK;
    return rows;
}

bool isSameValue(sqlite3_value* one, sqlite3_value* other) {
    const int type = sqlite3_value_type(one);
    if (type != sqlite3_value_type(other)) return false;
    if (type == SQLITE_NULL) return true;
    if (type == SQLITE_INTEGER) return sqlite3_value_int64(one) == sqlite3_value_int64(other);
    if (type == SQLITE_FLOAT) return sqlite3_value_double(one) == sqlite3_value_double(other);
    const int bytes = sqlite3_value_bytes(one);
    const void* first = type == SQLITE_BLOB ? sqlite3_value_blob(one) : sqlite3_value_text(one);
    const void* second = type == SQLITE_BLOB ? sqlite3_value_blob(other) : sqlite3_value_text(other);
    return bytes == sqlite3_value_bytes(other) && (bytes == 0 || std::memcmp(first, second, bytes) == 0);
}

bool isSameRows(const SaveRows& one, const SaveRows& other) {
    return std::ranges::equal(one.tables, other.tables, [](const SaveRows::Table& a, const SaveRows::Table& b) {
        return a.columns == b.columns && std::ranges::equal(a.values, b.values, [](const auto& x, const auto& y) {
                   return isSameValue(x.get(), y.get());
               });
    });
}

bool copyRows(sqlite3* database, const schema::Table& table, const SaveRows::Table& rows) {
    std::string marks;
    for (int column = 0; column < rows.columns; ++column) marks += column == 0 ? "?" : ", ?";
    const Statement insert = prepare(database, "INSERT INTO " + quoted(table) + " VALUES(" + marks + ");");
    if (!insert || rows.columns == 0) return insert != nullptr;
    for (std::size_t first = 0; first < rows.values.size(); first += rows.columns) {
        for (int column = 0; column < rows.columns; ++column)
            sqlite3_bind_value(insert.get(), column + 1, rows.values[first + column].get());
        if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
        sqlite3_reset(insert.get());
    }
    return true;
}

// A database of the same tables and rows, held in memory by a connection of its own.
sqlite3* openCopy(const SaveRows& rows) {
    sqlite3* copy = nullptr;
    bool built = sqlite3_open(":memory:", &copy) == SQLITE_OK;
    for (std::size_t index = 0; const schema::Table& table : schema::kTables) {
        built = built && sqlite3_exec(copy, table.create, nullptr, nullptr, nullptr) == SQLITE_OK &&
                copyRows(copy, table, rows.tables[index++]);
    }
    if (built) return copy;
    sqlite3_close(copy);
    return nullptr;
}

}  // namespace

void DBManager::setStoresByStep(bool on) {
    if (m_unstored) joinStep();  // a last chance, for there may never be another step
    storeStep();
    m_storesByStep = on;
}

int DBManager::joinStep() {
    if (m_step) return m_step->fault;
    finishStoring();
    // What the disk refused goes before anything else, even when steps are not stored.
    if ((!m_storesByStep && !m_unstored) || !m_main || m_batchDepth > 0) return SQLITE_OK;
    const int code = sqlite3_exec(m_main, "BEGIN", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    m_step = Step{.changesBefore = sqlite3_total_changes(m_main)};
    scheduler().post([this] { storeWhenDue(); });
    // The copy follows the save from the first step on.
    const bool isCopyNew = !m_copy;
    if (isCopyNew) {
        int read = SQLITE_OK;
        const std::optional<SaveRows> rows = readRows(m_main, read);
        m_copy = rows ? openCopy(*rows) : nullptr;
        // A damaged page refuses the step as the disk would.
        if (isDiskFault(read)) m_step->fault = read;
    }
    if (m_unstored) {
        Step refused = *std::exchange(m_unstored, std::nullopt);
        if (!isCopyNew) {
            m_step->heldByCopy = std::ranges::count_if(
                refused.writes, [](const Write& write) { return write.outcome != Write::Outcome::Failed; });
        }
        writeAgain(std::move(refused));
    }
    return m_step->fault;
}

// What landed lands again and what failed on its own fails again, so it is left out. What the disk refused without
// a copy was never run, and the game read the rows as they were before the step: an insert of a row that the
// step had already inserted replaces it, as the game meant it to.
void DBManager::writeAgain(Step refused) {
    m_step->files = std::move(refused.files);
    std::ranges::move(refused.whenStored, std::back_inserter(m_step->whenStored));
    for (Write& write : refused.writes) {
        if (write.outcome == Write::Outcome::Failed) continue;
        if (m_step->isOnCopy && m_step->writes.size() < m_step->heldByCopy) {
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
    if (m_step->fault != SQLITE_OK && !m_step->isOnCopy) return m_step->fault;
    const bool isUpdate = sql.starts_with("UPDATE");
    const bool isSkipped =
        (m_breakage == Breakage::SkippedWrite && index == 1 && isUpdate) ||
        (m_breakage == Breakage::RareSkippedWrite && isUpdate && ++m_updatesWritten % kRarelySkipped == 0);
    if (isSkipped) {
        m_step->writes[index].outcome = Write::Outcome::Landed;
        return SQLITE_OK;
    }
    const int code = runOn(connection(), sql, values);
    if (m_step->isOnCopy) m_step->heldByCopy = m_step->writes.size();
    if (m_breakage == Breakage::StepInHalves && index == 0 && code == SQLITE_OK && !m_step->isOnCopy) {
        sqlite3_exec(m_main, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(m_main, "BEGIN", nullptr, nullptr, nullptr);
    }
    if (!m_step->isOnCopy && isRefused(code)) {
        m_step->fault = code;
        const int codeInCopy = moveToCopy(*m_step, index + 1);
        if (!m_step->isOnCopy) m_step->writes[index].outcome = Write::Outcome::Refused;
        return codeInCopy;
    }
    m_step->writes[index].outcome = code == SQLITE_OK ? Write::Outcome::Landed : Write::Outcome::Failed;
    return code;
}

// What the copy lacks of the step, up to the write at `end`, is written to it. False when the copy does not take a
// write as the save did, and is then no copy.
bool DBManager::catchUpCopy(Step& step, std::size_t end) {
    for (std::size_t index = step.heldByCopy; index < end; ++index) {
        Write& write = step.writes[index];
        const int code = runOn(m_copy, write.sql, write.values);
        if (code != SQLITE_OK && write.outcome == Write::Outcome::Landed) return false;
        if (code == SQLITE_OK && write.outcome == Write::Outcome::Failed) return false;
    }
    step.heldByCopy = std::max(step.heldByCopy, end);
    return true;
}

// The disk refused the step, so its transaction is rolled back, and what it wrote before the write at `end` and with
// it is written to the copy, where the rest of the step goes too. What the game reads back until the disk takes the
// step is then what it wrote. The code is that of the last write, as the copy took it.
int DBManager::moveToCopy(Step& step, std::size_t end) {
    sqlite3_exec(m_main, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!m_copy) return step.fault;
    // The write that the disk refused, if the copy lacks it, is the copy's to judge.
    const bool isJudged = end > step.heldByCopy && step.writes[end - 1].outcome == Write::Outcome::Refused;
    const std::size_t judged = isJudged ? end - 1 : end;
    if (!catchUpCopy(step, judged)) {
        closeCopy();
        return step.fault;
    }
    step.isOnCopy = true;
    int code = SQLITE_OK;
    if (isJudged) {
        Write& write = step.writes[judged];
        code = runOn(m_copy, write.sql, write.values);
        write.outcome = code == SQLITE_OK ? Write::Outcome::Landed : Write::Outcome::Failed;
        step.heldByCopy = end;
    }
    return code;
}

void DBManager::closeCopy() {
    forgetStatements(m_copy);
    sqlite3_close(std::exchange(m_copy, nullptr));
}

int DBManager::noteOutcome(int code) {
    if (isDiskFault(code)) noteDisk(false);
    return code;
}

// The player is told when the disk starts refusing, not at every step that it goes on refusing. The reserve is let
// go first, and the player hears nothing while the steps may still land in the room it leaves.
void DBManager::noteDisk(bool wrote) {
    const bool wasRefused = std::exchange(m_isRefusedByDisk, !wrote);
    if (wrote) {
        if (!wasRefused) return;
        keepReserve();
        if (std::exchange(m_isToldOfRefusal, false) && !hasWaitingSteps()) notifications().post(msg::kDbWriteResumed);
        return;
    }
    if (releaseReserve()) {
        logLine("the disk refuses to store the game, so the reserve beside the save is let go");
        scheduler().post([this] { storeWaitingSteps(); });
        return;
    }
    if (std::exchange(m_isToldOfRefusal, true)) return;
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

void DBManager::whenStored(std::function<void()> then) {
    finishStoring();
    if (m_breakage != Breakage::ToldBeforeStored) {
        if (m_batchDepth > 0) return void(m_whenBatchStored.emplace_back(m_batchDepth, std::move(then)));
        if (m_step) return m_step->whenStored.push_back(std::move(then));
        if (m_unstored) return m_unstored->whenStored.push_back(std::move(then));
    }
    scheduler().post(std::move(then));
}

int DBManager::nextKey(const std::string& table, const std::string& column) {
    const RowList rows = excuteQuery("SELECT MAX(" + column + ") AS Highest FROM " + table + ";");
    const int stored = dataRows(rows).empty() ? 0 : dataRows(rows).front().integer("Highest");
    const bool isRefused = m_unstored || (m_step && m_step->fault != SQLITE_OK);
    int& handedOut = m_handedOutKeys[table];
    handedOut = (isRefused ? std::max(handedOut, stored) : stored) + 1;
    return handedOut;
}

bool DBManager::holdsWhatWasWritten() {
    finishStoring();
    if (!m_copy || !m_main || m_step || m_unstored || m_batchDepth > 0) return true;
    int code = SQLITE_OK;
    const std::optional<SaveRows> stored = readRows(m_main, code);
    const std::optional<SaveRows> written = readRows(m_copy, code);
    return stored && written && isSameRows(*stored, *written);
}

void DBManager::storeStepWithTheNext() {
    if (m_step) m_step->isHeldOver = true;
}

void DBManager::storeWhenDue() {
    if (m_step && std::exchange(m_step->isHeldOver, false)) {
        scheduler().post([this] { storeAside(); });
        return;
    }
    storeAside();
}

void DBManager::storeAside() {
    finishStoring();
    // A step that the disk has refused already is settled at once: there is nothing to write.
    if (!m_step || m_batchDepth > 0 || m_step->fault != SQLITE_OK) {
        storeStep();
        return;
    }
    t_handsOverSteps = true;
    Step step = *std::exchange(m_step, std::nullopt);
    const bool changed = hasChanged(step);
    std::function<void()> onStored = changed && m_onStored ? m_onStored() : nullptr;
    Storing& storing =
        m_storing.emplace(Storing{.step = std::move(step), .changed = changed, .onStored = std::move(onStored)});
    // A thread of its own for each step, so that it writes with the rights that the game has now.
    storing.stored = std::async(std::launch::async, [this, stored = &storing.step] {
        if (m_storingWatch) m_storingWatch(true);
        const int code = commitStep(*stored);
        if (m_storingWatch) m_storingWatch(false);
        return code;
    });
    scheduler().post([this] { finishStoring(); });
}

void DBManager::waitForStoring() const {
    if (t_handsOverSteps && m_storing) m_storing->stored.wait();
}

void DBManager::finishStoring() {
    if (!m_storing) return;
    const int code = m_storing->stored.get();
    Storing storing = *std::exchange(m_storing, std::nullopt);
    if (code == SQLITE_OK && storing.onStored) storing.onStored();
    settleStep(std::move(storing.step), code, storing.changed);
}

bool DBManager::storeStep() {
    finishStoring();
    if (!m_step || m_batchDepth > 0) return true;
    Step step = *std::exchange(m_step, std::nullopt);
    const bool changed = hasChanged(step);
    const std::function<void()> onStored = changed && m_onStored ? m_onStored() : nullptr;
    const int code = commitStep(step);
    if (code == SQLITE_OK && onStored) onStored();
    return settleStep(std::move(step), code, changed);
}

// A step that changed nothing never reaches the disk, so it proves nothing about it.
bool DBManager::hasChanged(const Step& step) const {
    return !step.files.empty() || sqlite3_total_changes(m_main) > step.changesBefore;
}

int DBManager::commitStep(const Step& step) const {
    int code = step.fault;
    for (const auto& [path, bytes] : step.files) {
        if (code == SQLITE_OK && !files::write(path + kStagedSuffix, bytes)) code = SQLITE_IOERR;
    }
    const auto settleFiles = [&step, &code] {
        for (const auto& [path, bytes] : step.files) {
            code == SQLITE_OK ? files::rename(path + kStagedSuffix, path) : files::remove(path + kStagedSuffix);
        }
    };
    const bool isOutOfOrder = m_breakage == Breakage::FilesBeforeCommit;
    if (isOutOfOrder) settleFiles();
    if (code == SQLITE_OK) code = sqlite3_exec(m_main, "COMMIT", nullptr, nullptr, nullptr);
    if (!isOutOfOrder) settleFiles();
    return code;
}

bool DBManager::settleStep(Step step, int code, bool changed) {
    if (code == SQLITE_OK) {
        // The copy follows the save.
        if (m_copy && !catchUpCopy(step, step.writes.size())) closeCopy();
        if (!m_unstored) m_waitingSince = 0;
        if (changed) noteDisk(true);
        for (std::function<void()>& then : step.whenStored) scheduler().post(std::move(then));
        return true;
    }
    // A step refused as it was committed goes on in the copy as well.
    if (step.fault == SQLITE_OK) {
        step.fault = isHeldElsewhere(code) ? code : SQLITE_IOERR;
        moveToCopy(step, step.writes.size());
    } else if (!step.isOnCopy) {
        sqlite3_exec(m_main, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const bool isHeld = isHeldElsewhere(step.fault);
    m_unstored = std::move(step);
    if (m_waitingSince == 0) m_waitingSince = clock::nowMillis();
    if (isHeld) {
        logLine("another program holds the save, so the step waits for it");
        const bool isRetrying = std::exchange(m_heldRetryDue, clock::nowMillis() + kHeldStepRetryMillis) != 0;
        if (!isRetrying) scheduler().post([this] { retryHeldSteps(); });
        return false;
    }
    logLine("the save could not be written and stays as it was, until the disk takes the step");
    noteDisk(false);
    return false;
}

void DBManager::retryHeldSteps() {
    if (m_heldRetryDue == 0) return;
    if (clock::nowMillis() < m_heldRetryDue) {
        scheduler().post([this] { retryHeldSteps(); });
        return;
    }
    m_heldRetryDue = 0;
    storeWaitingSteps();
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
