#include "storage/DBManager.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#define SQLITE_HAS_CODEC 1  // declares the key functions
#include <sqlite3.h>

#include "app/BuildSettings.h"
#include "app/GameVersion.h"
#include "engine/Engine.h"
#include "storage/KeyValueDAO.h"
#include "storage/Schema.h"
#include "storage/StorageKeys.h"

namespace {

constexpr std::string_view kPassphrase = build_settings::kSavePassphrase;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

struct Binder {
    sqlite3_stmt* statement;
    int index;

    int operator()(int value) const { return sqlite3_bind_int(statement, index, value); }
    int operator()(double value) const { return sqlite3_bind_double(statement, index, value); }
    int operator()(const std::string& value) const {
        return sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), nullptr);
    }
};

void appendRow(sqlite3_stmt* statement, RowList& rows) {
    Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const char* name = sqlite3_column_name(statement, column);
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        if (rows.size() == 1) rows.front().set(name, name);
        row.set(name, value ? value : "");
    }
    rows.push_back(std::move(row));
}

int runStatement(sqlite3_stmt* statement, const SqlValues& values, RowList& rows) {
    for (int index = 1; const SqlValue& value : values) {
        if (const int code = std::visit(Binder{statement, index++}, value); code != SQLITE_OK) return code;
    }
    int code = sqlite3_step(statement);
    for (; code == SQLITE_ROW; code = sqlite3_step(statement)) appendRow(statement, rows);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The texts of single statements, compiled once for each connection: a turn of a battle or a step writes the same
// few again and again, and compiling them cost as much as running them.
class CompiledStatements {
public:
    sqlite3_stmt* find(sqlite3* database, const std::string& sql) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_statements.find({database, sql});
        return found == m_statements.end() ? nullptr : found->second;
    }

    // False when the connection already keeps as many as it may, and the caller is to finalize the statement.
    bool keep(sqlite3* database, const std::string& sql, sqlite3_stmt* statement) {
        const std::lock_guard lock(m_mutex);
        if (++m_counts[database] > kMostForConnection) {
            --m_counts[database];
            return false;
        }
        m_statements.emplace(std::pair{database, sql}, statement);
        return true;
    }

    void forget(sqlite3* database) {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_statements, [database](const auto& entry) {
            if (entry.first.first != database) return false;
            sqlite3_finalize(entry.second);
            return true;
        });
        m_counts.erase(database);
    }

private:
    // Texts that carry their values rather than binding them would never be asked for again.
    static constexpr int kMostForConnection = 200;

    std::mutex m_mutex;
    std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*> m_statements;
    std::map<sqlite3*, int> m_counts;
};

CompiledStatements& compiled() {
    static auto* const statements = new CompiledStatements();
    return *statements;
}

bool isBlank(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return *text == '\0';
}

// A kept statement is reset and its values dropped after each run, so that it holds no lock and no dangling text.
int runKept(sqlite3_stmt* statement, const SqlValues& values, RowList& rows) {
    const int code = runStatement(statement, values, rows);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

// Runs the statements of the text in order, until one fails.
int run(sqlite3* database, const std::string& sql, const SqlValues& values, RowList& rows) {
    rows.assign(1, Row());
    if (!database) return DBManager::kNotOpen;
    if (sqlite3_stmt* kept = compiled().find(database, sql)) return runKept(kept, values, rows);
    int code = SQLITE_OK;
    for (const char* rest = sql.c_str(); *rest != '\0' && code == SQLITE_OK;) {
        const bool isWhole = rest == sql.c_str();
        sqlite3_stmt* prepared = nullptr;
        code = sqlite3_prepare_v2(database, rest, -1, &prepared, &rest);
        if (prepared && isWhole && isBlank(rest) && compiled().keep(database, sql, prepared)) {
            return runKept(prepared, values, rows);
        }
        const Statement statement(prepared, sqlite3_finalize);
        if (statement) code = runStatement(prepared, values, rows);
    }
    return code;
}

bool isEmptyFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::file_size(path, error) == 0;
}

bool hasPlainHeader(const std::string& path) {
    constexpr std::string_view kPlainHeader = "SQLite format 3";
    std::string header;
    std::getline(std::ifstream(path, std::ios::binary), header, '\0');
    return header == kPlainHeader;
}

std::optional<std::array<std::int64_t, 4>> markOf(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return std::nullopt;
    return std::array<std::int64_t, 4>{static_cast<std::int64_t>(file.st_dev), static_cast<std::int64_t>(file.st_ino),
                                       file.st_size, file.st_mtim.tv_sec * 1'000'000'000LL + file.st_mtim.tv_nsec};
}

// Another program that reads the save, a backup or the shell, holds it for a moment; so did a refused copy of the
// game while it derived its key. A connection waits that long for it before it calls the save held.
void waitWhileHeld(sqlite3* database) {
    constexpr int kHeldMillis = 1000;
    sqlite3_busy_timeout(database, kHeldMillis);
}

void keyConnection(sqlite3* database, std::string_view key = kPassphrase) {
    sqlite3_key(database, key.data(), static_cast<int>(key.size()));
    // Only now can the file be read. EXTRA also syncs the folder once a commit removes the journal: docs/formats.md.
    sqlite3_exec(database, "PRAGMA synchronous=EXTRA;", nullptr, nullptr, nullptr);
}

bool isNewSave(const std::string& path) {
    const auto mark = markOf(path);
    return (!mark || (*mark)[2] == 0) && !std::filesystem::exists(path + "-journal");
}

// The first value that the statement gives, or empty text.
std::string firstValue(sqlite3* database, const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &prepared, nullptr);
    const Statement statement(prepared, sqlite3_finalize);
    if (!statement || sqlite3_step(prepared) != SQLITE_ROW) return "";
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0));
    return value ? value : "";
}

// The digest by which this build of the library derives a save's key from the passphrase.
const EVP_MD* keyDigest(sqlite3* database) {
    const std::string algorithm = firstValue(database, "PRAGMA cipher_default_kdf_algorithm;");
    if (algorithm.empty() && firstValue(database, "PRAGMA cipher_version;").starts_with("3.")) return EVP_sha1();
    if (algorithm == "PBKDF2_HMAC_SHA1") return EVP_sha1();
    if (algorithm == "PBKDF2_HMAC_SHA256") return EVP_sha256();
    if (algorithm == "PBKDF2_HMAC_SHA512") return EVP_sha512();
    return nullptr;
}

// The key of a save still to be made, with the salt it will carry, derived from the passphrase just as the library
// would derive it on the first write; the library writes a save keyed by it ("x'key salt'") exactly as it would have
// written it with the passphrase. Empty where this build of the library derives its keys in a way not known here.
std::string newSaveKey() {
    constexpr int kKeyBytes = 32, kSaltBytes = 16;
    sqlite3* probe = nullptr;
    const bool opened = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const EVP_MD* digest = opened ? keyDigest(probe) : nullptr;
    const int rounds = opened ? std::atoi(firstValue(probe, "PRAGMA cipher_default_kdf_iter;").c_str()) : 0;
    sqlite3_close(probe);
    std::array<unsigned char, kKeyBytes + kSaltBytes> bytes{};
    unsigned char* salt = bytes.data() + kKeyBytes;
    if (!digest || rounds <= 0 || RAND_bytes(salt, kSaltBytes) != 1 ||
        PKCS5_PBKDF2_HMAC(kPassphrase.data(), static_cast<int>(kPassphrase.size()), salt, kSaltBytes, rounds, digest,
                          kKeyBytes, bytes.data()) != 1)
        return "";
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string key = "x'";
    key.reserve(2 * bytes.size() + 3);  // so that no copy of it is left behind
    for (const unsigned char byte : bytes) {
        key += kDigits[byte >> 4];
        key += kDigits[byte & 0xF];
    }
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return key + "'";
}

void forget(std::string& secret) {
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

DBManager::OpenedAhead DBManager::openAndKey(const std::string& path) {
    OpenedAhead ahead{.mark = markOf(path)};
    if (isNewSave(path)) {
        ahead.newSaveKey = newSaveKey();
        return ahead;
    }
    const bool isEmpty = ahead.mark && (*ahead.mark)[2] == 0;
    if (!ahead.mark || isEmpty || hasPlainHeader(path) || std::filesystem::exists(path + "-journal")) return ahead;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        waitWhileHeld(database);
        keyConnection(database);
        // The first read derives the key. One that fails is left for openSave to meet and report.
        if (sqlite3_exec(database, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK)
            ahead.handle = std::exchange(database, nullptr);
    }
    sqlite3_close(database);
    return ahead;
}

DBManager::DBManager() {
    // What the game writes after a step reaches the disk after that step.
    engine::files::setBeforeChange([this] { waitForStoring(); });
}

DBManager* DBManager::getInstance() {
    static auto* const instance = new DBManager();
    return instance;
}

// ---- Files and connections ----

std::string DBManager::getDBFilePath(bool second) const {
    return engine::files::writablePath() + (second ? save_file::kSecond : save_file::kMain);
}

bool DBManager::isCreateDB(bool second) const {
    return engine::files::exists(getDBFilePath(second));
}

bool DBManager::openDB(bool second) {
    if (engine::files::changesRefused()) return false;
    closeDB(second);
    if (sqlite3_open(getDBFilePath(second).c_str(), &handle(second)) != SQLITE_OK) {
        closeDB(second);
        return false;
    }
    waitWhileHeld(handle(second));
    engine::files::remove(engine::files::writablePath() + save_file::kFailed);
    return true;
}

void DBManager::closeDB(bool second) {
    finishStoring();
    if (!second) {
        if (m_unstored) joinStep();
        storeStep();
        m_step.reset();
        m_unstored.reset();
        closeCopy();
        m_handedOutKeys.clear();
        m_batchDepth = 0;
        m_whenBatchStored.clear();
    }
    forgetStatements(handle(second));
    sqlite3_close(std::exchange(handle(second), nullptr));
}

void DBManager::forgetStatements(sqlite3* database) {
    if (database) compiled().forget(database);
}

void DBManager::setPassword(bool second) {
    if (!second) finishStoring();
    if (handle(second)) keyConnection(handle(second));
}

void DBManager::resetPassword() {
    finishStoring();
    if (m_main) sqlite3_rekey(m_main, kPassphrase.data(), static_cast<int>(kPassphrase.size()));
}

bool DBManager::checkHasPassword() {
    // Not by a query: after a crash that would play the journal back without the key, and garble the save.
    return !isEmptyFile(getDBFilePath()) && !hasPlainHeader(getDBFilePath());
}

bool DBManager::createTable(bool second) {
    bool created = true;
    for (const schema::Table& table : schema::kTables) {
        created = excuteUpdate("DROP TABLE IF EXISTS '" + std::string(table.name) + "';", second) == 0 && created;
        created = excuteUpdate(table.create, second) == 0 && created;
    }
    return created;
}

bool DBManager::openSave() {
    closeDB();
    m_isWriteProtected = false;
    settleStagedFiles();
    m_keyedAhead = takeOpenedAhead();
    if (!m_keyedAhead && !openDB()) return false;
    // Opening has created a missing file, empty; so has a first start that was cut short.
    const bool isPlain = !m_keyedAhead && !isEmptyFile(getDBFilePath()) && !checkHasPassword();
    if (!m_keyedAhead && !isPlain) setPassword();
    // SQLite opens a file that it may not write for reading alone.
    m_isWriteProtected = isOpenDB() && sqlite3_db_readonly(m_main, "main") == 1;
    if (m_isWriteProtected) engine::logLine("the save may not be written, and is left as it is");
    const bool storedByStep = std::exchange(m_storesByStep, false);
    if (m_isWriteProtected || !isWhole() || (isPlain && !encipherInPlace()) || !createMissingTables()) closeDB();
    m_storesByStep = storedByStep;
    if (isOpenDB()) keepReserve();
    return isOpenDB();
}

void DBManager::openAhead(const std::string& folder) {
    dropOpenedAhead();
    std::string path = folder;
    if (!path.empty() && !path.ends_with('/')) path += '/';
    m_ahead = std::async(std::launch::async, openAndKey, path + save_file::kMain);
}

void DBManager::keyNewSaveAhead() {
    dropOpenedAhead();
    m_ahead = std::async(std::launch::async, [] { return OpenedAhead{.newSaveKey = newSaveKey()}; });
}

void DBManager::dropOpenedAhead() {
    if (!m_ahead.valid()) return;
    OpenedAhead unused = m_ahead.get();
    sqlite3_close(unused.handle);
    forget(unused.newSaveKey);
}

void DBManager::refuseSave() {
    engine::files::refuseChanges();
    dropOpenedAhead();
}

bool DBManager::takeOpenedAhead() {
    if (engine::files::changesRefused()) dropOpenedAhead();
    if (!m_ahead.valid()) return false;
    OpenedAhead ahead = m_ahead.get();
    const std::string path = getDBFilePath();
    if (!ahead.newSaveKey.empty()) {
        // Any save still to be made can take it, but not one that has come in the meantime.
        const bool keyed = isNewSave(path) && openDB();
        if (keyed) keyConnection(m_main, ahead.newSaveKey);
        forget(ahead.newSaveKey);
        return keyed;
    }
    // The start may have put the device's own save back in the meantime.
    if (!ahead.handle || markOf(path) != ahead.mark || engine::files::exists(path + "-journal")) {
        sqlite3_close(ahead.handle);
        return false;
    }
    closeCopy();
    m_main = ahead.handle;
    engine::files::remove(engine::files::writablePath() + save_file::kFailed);
    return true;
}

// Reads every page, so that a damaged one is found now rather than as a lost roster once play has gone on.
bool DBManager::isWhole() {
    const RowList verdict = excuteQuery("PRAGMA quick_check;");
    const bool whole = dataRows(verdict).size() == 1 && dataRows(verdict).front().text("integrity_check") == "ok";
    if (!whole) engine::logLine("the save is damaged and is left as it is");
    return whole;
}

// A plain save is copied into an enciphered one beside it, which then takes its place.
bool DBManager::encipherInPlace() {
    const std::string path = getDBFilePath();
    const std::string enciphered = path + ".enciphered";
    engine::files::remove(enciphered);
    const bool copied = excuteUpdate("ATTACH DATABASE ? AS enciphered KEY ?;", false,
                                     {enciphered, std::string(kPassphrase)}) == SQLITE_OK &&
                        excuteUpdate("SELECT sqlcipher_export('enciphered');") == SQLITE_OK;
    excuteUpdate("DETACH DATABASE enciphered;");
    closeDB();
    if (!copied || !engine::files::rename(enciphered, path)) {
        engine::files::remove(enciphered);
        return false;
    }
    if (!openDB()) return false;
    setPassword();
    return true;
}

// Also proves that the file can be read and written: otherwise the exclusive lock is refused.
bool DBManager::createMissingTables() {
    if (beginTransaction() != 0) return false;
    bool sound = true;
    for (const schema::Table& table : schema::kTables) {
        const RowList found = excuteQuery("SELECT name FROM sqlite_master WHERE name=?;", {table.name});
        sound = sound && !found.empty() && (!dataRows(found).empty() || excuteUpdate(table.create) == 0);
    }
    if (sound && KeyValueDAO::selectCount(key::kDbVersion) == 0) {
        sound = KeyValueDAO::insertValue(key::kDbVersion, game_version::label(), true);
    }
    return endTransaction(!sound) == 0 && sound;
}

// ---- Statements ----

int DBManager::excuteUpdate(const std::string& sql, bool second, const SqlValues& values) {
    RowList unused;
    finishStoring();
    if (second) return run(m_second, sql, values, unused);
    const int refusal = joinStep();
    if (m_step) return writeInStep(sql, values);
    closeCopy();
    return refusal != SQLITE_OK ? refusal : noteOutcome(run(m_main, sql, values, unused));
}

int DBManager::runOn(sqlite3* database, const std::string& sql, const SqlValues& values) {
    RowList unused;
    return run(database, sql, values, unused);
}

int DBManager::excuteUpdateTransaction(const std::string& sql, const SqlValues& values) {
    return excuteUpdate(sql, false, values);
}

RowList DBManager::excuteQuery(const std::string& sql, const SqlValues& values) {
    finishStoring();
    if (m_unstored) joinStep();
    RowList rows;
    if (run(connection(), sql, values, rows) != SQLITE_OK) rows.clear();
    return rows;
}

RowList DBManager::excuteQueryTransaction(const std::string& sql, const SqlValues& values) {
    RowList rows = excuteQuery(sql, values);
    if (rows.empty()) rows.emplace_back();
    return rows;
}

// ---- Batches ----

int DBManager::beginTransaction() {
    joinStep();
    const int code = excuteUpdate(isOutermostBatch(m_batchDepth + 1) ? "BEGIN EXCLUSIVE" : "SAVEPOINT batch");
    if (code == SQLITE_OK) ++m_batchDepth;
    return code;
}

int DBManager::commitTransaction() {
    const int code = excuteUpdate(isOutermostBatch(m_batchDepth) ? "COMMIT" : "RELEASE batch");
    if (code == SQLITE_OK && m_batchDepth > 0) {
        --m_batchDepth;
        passOnWhenStored(true);
    }
    return code;
}

int DBManager::rollbackTransaction() {
    const int code = excuteUpdate(isOutermostBatch(m_batchDepth) ? "ROLLBACK" : "ROLLBACK TO batch; RELEASE batch");
    if (m_batchDepth > 0) {
        --m_batchDepth;
        passOnWhenStored(false);
    }
    return code;
}

// What waited for the batch that has just ended goes with it when it was rolled back, for what it held never reaches
// the disk. Committed, it waits for the batch around it, or the step, or it runs.
void DBManager::passOnWhenStored(bool committed) {
    for (auto& [depth, then] : std::exchange(m_whenBatchStored, {})) {
        if (depth <= m_batchDepth) {
            m_whenBatchStored.emplace_back(depth, std::move(then));
        } else if (!committed) {
            continue;
        } else if (m_batchDepth > 0) {
            m_whenBatchStored.emplace_back(m_batchDepth, std::move(then));
        } else if (m_step) {
            m_step->whenStored.push_back(std::move(then));
        } else {
            engine::scheduler().post(std::move(then));
        }
    }
}

int DBManager::endTransaction(bool failed) {
    if (failed) return rollbackTransaction();
    const int code = commitTransaction();
    if (code != SQLITE_OK) rollbackTransaction();
    return code;
}

// ---- Launch counter ----

int DBManager::getRestartTime() const {
    return engine::preferences::getInt(preference::kLaunchCounter, 1);
}

void DBManager::tryAddRestartTime() {
    if (const int starts = getRestartTime()) engine::preferences::setInt(preference::kLaunchCounter, starts + 1);
}

void DBManager::clearRestartTime() {
    if (getRestartTime() != 0) engine::preferences::setInt(preference::kLaunchCounter, 0);
    // The downloaded save is here to stay, under this device's own user id.
    const std::string ownId = engine::preferences::getString(preference::kOriginDeviceId);
    if (ownId.empty()) return;
    KeyValueDAO::saveValue(key::kServerUid, ownId);
    if (storeStep()) engine::preferences::setString(preference::kOriginDeviceId, "");
}
