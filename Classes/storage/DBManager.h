#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/Row.h"
#include "storage/TableText.h"

struct sqlite3;

// Owns the player's save, an enciphered SQLite database, and the second database into which a cloud save is rebuilt.
// Wherever an operation takes `second`, false means the save itself. Result codes are SQLite's: 0 is success.
class DBManager {
public:
    using TableTexts = std::map<std::string, std::string>;

    static constexpr int kNotOpen = -1;
    static constexpr int kMaxUnsettledStarts = 3;

    static DBManager* getInstance();

    DBManager(const DBManager&) = delete;
    DBManager& operator=(const DBManager&) = delete;

    // ---- Files and connections ----
    std::string getDBFilePath(bool second = false) const;
    bool isCreateDB(bool second = false) const;
    bool openDB(bool second = false);
    bool isOpenDB(bool second = false) const { return (second ? m_second : m_main) != nullptr; }
    void closeDB(bool second = false);
    void setPassword(bool second = false);
    void resetPassword();
    bool checkHasPassword();
    bool createTable(bool second = false);  // drops and creates all six
    // Opens and keys the save, creating the file and any table it lacks; a plain one is enciphered first. A file that
    // cannot be read or written, or has a damaged page, is left closed and untouched.
    bool openSave();
    // After an openSave that failed: whether it was because the file may not be written, which its owner can mend.
    bool isWriteProtected() const { return m_isWriteProtected; }
    // Opens and keys the save in the folder on a thread of its own, so that deriving the key overlaps the rest of the
    // start. The next openSave takes that connection when it is still to the same file, and runs all its checks on
    // it; otherwise it opens the save itself. Where there is no save yet, or an empty one, it derives the key of the
    // new save instead, which openSave creates with it while that is still so. A plain save, or one with a journal to
    // play back, is left to openSave: this creates, writes and plays back nothing, and touches no folder.
    void openAhead(const std::string& folder);
    // As openAhead, for a folder that is not there yet: it derives the key of a new save and looks at no file.
    void keyNewSaveAhead();
    // Waits for what openAhead started and lets it go: a start that is refused must not end while it still runs.
    void dropOpenedAhead();
    // The start is refused before the save was opened: it stays shut, and for the rest of the process nothing that
    // anyone asks of the game writes it or any other file of the player's.
    void refuseSave();
    bool wasKeyedAhead() const { return m_keyedAhead; }

    // ---- Statements. `values` are bound to the "?" of the text. ----
    int excuteUpdate(const std::string& sql, bool second = false, const SqlValues& values = {});
    int excuteUpdateTransaction(const std::string& sql, const SqlValues& values = {});
    RowList excuteQuery(const std::string& sql, const SqlValues& values = {});
    RowList excuteQueryTransaction(const std::string& sql, const SqlValues& values = {});

    // ---- Batches. One begun inside another is stored with the outer one. ----
    int beginTransaction();
    int startTransaction() { return beginTransaction(); }
    int commitTransaction();
    int rollbackTransaction();
    // Commits, or rolls back when `failed`. A commit that fails is rolled back and its code returned.
    int endTransaction(bool failed);

    // ---- Steps (DBManagerSteps.cpp) ----
    // While this is on, all that a step of the game writes reaches the disk together: it is handed over to be stored
    // as the next step begins, and stored while that step runs and draws.
    // When the disk refuses, "MSG_DB_WRITE_FAILED" is posted; and not again until a write has landed, so that the
    // player hears of a failing disk once. A refused step is written again at the start of the next, so that no
    // later step lands without it; until one is stored, the game reads and writes a copy of the save in memory, so
    // that what it reads back is what it wrote.
    void setStoresByStep(bool on);
    // Stores the step so far now, for what must be on the disk before the game goes on. Inside a batch it does
    // nothing. False when the disk refused, and then none of it is stored.
    bool storeStep();
    // The step under way, if there is one, goes on through the next and is stored as the one after that begins.
    void storeStepWithTheNext();
    // Waits for the step that is being stored, if one is, and takes its outcome.
    void finishStoring();
    // Replaces a file in the writable directory if, and when, the step is stored.
    void writeWithStep(const std::string& path, std::string bytes);
    // Runs `then` on a later frame once all that the game has written so far is on the disk: as the step or the
    // outermost batch that holds the last of it is stored, or at once when nothing waits. For what others may hear
    // only once the save holds it. It never runs if the game ends first, if what waits is dropped, or if a batch
    // open as it is asked for is rolled back.
    void whenStored(std::function<void()> then);
    // Faults made on purpose in how a step is stored, so that the kill check can show that it sees each of them. The
    // game never makes one.
    // RareSkippedWrite drops one update in kRarelySkipped, wherever it falls. ToldBeforeStored runs what waits for the
    // disk at once.
    enum class Breakage {
        None,
        SkippedWrite,
        RareSkippedWrite,
        FilesBeforeCommit,
        StepInHalves,
        StagedFilesDropped,
        ToldBeforeStored
    };
    static constexpr int kRarelySkipped = 40;
    void setBreakage(Breakage breakage) { m_breakage = breakage; }
    // So that a check of the save can tell which states of the game were ever on the disk, and from when: the
    // observer is called as each step that changed the save is handed over to be stored, and what it returns once
    // the main thread has it back stored; both on the main thread.
    using StoreObserver = std::function<std::function<void()>()>;
    void setOnStored(StoreObserver observer) { m_onStored = std::move(observer); }
    // Called on the thread that stores a step as it begins, with true, and as it is done, so that the kill check can
    // watch the disk from the thread that writes to it. The game never sets one.
    void setStoringThreadWatch(std::function<void(bool isStoring)> watch) { m_storingWatch = std::move(watch); }
    // For the kill check: once the step under way has been stored, whether the save on the disk holds every row as
    // the game wrote it, as the copy in memory does. True while there is no copy to compare with.
    bool holdsWhatWasWritten();
    // The key for a new row: one above the table's highest, and above every key handed out while the disk refused
    // the rows that would hold them, so that no two rows waiting to be written again share one.
    int nextKey(const std::string& table, const std::string& column);

    // ---- Room on the disk (DBManagerRoom.cpp) ----
    // A file of this size beside the save is let go when the disk refuses a step, so that the steps waiting can still
    // be written; it is taken again once the disk has twice the room.
    static constexpr std::uint64_t kReserveBytes = std::uint64_t{4} << 20;
    static constexpr char kReserveFile[] = "save_reserve";
    // Whether steps that the disk refused wait in memory. They are lost if the game ends before the disk takes them.
    bool hasWaitingSteps() const { return m_waitingSince != 0; }
    enum class Refusal { None, DiskFull, NoWrites };
    // Why the disk refuses the game's writes, as far as the disk tells.
    Refusal refusal() const;
    // When the first of the waiting steps was refused, in milliseconds of the game's clock; 0 while none waits.
    std::int64_t waitingSince() const { return m_waitingSince; }
    // Stores the waiting steps now, if the disk takes them. True when none waits any more.
    bool storeWaitingSteps();
    // Whether a new game can be made: no step waits, the disk took the last write, and it has room for one.
    bool takesWrites();
    // Forgets the steps that wait, and the copy that holds them: the game reads what the disk holds again.
    void dropWaitingSteps();

    // ---- Launch counter: starts since a downloaded save was put in place, 0 once one of them has gone well ----
    int getRestartTime() const;
    void tryAddRestartTime();
    void clearRestartTime();

    // ---- New game: everything goes but purchases, advert counts and the server identity ----
    bool resetData();
    void saveBeforeReset();
    bool loadAfterReset();
    int getKeepInt(const std::string& name) const;
    std::string getKeepStr(const std::string& name) const;
    void deleteOriginDB();

    // ---- Cloud save ----
    // False when a table cannot be read, or holds a value that its text cannot carry.
    bool getTableStr(TableTexts& tables);
    // Rebuilds the second database from nothing. False, and no file, when a text is cut or none holds a row.
    bool createDBByTable(const TableTexts& tables);
    // Both leave the save closed for the title screen to open and post "MSG_DB_IS_CHANGED". When the files cannot be
    // exchanged, the save stays as it was and "MSG_DB_DOWNLOAD_FAILED" is posted.
    void exchangeDBToCloud();
    void exchangeDBToOrigin();
    bool cloneDB();
    void createBackup();

private:
    // A statement of a step as the game asked for it, kept so that a refused step can be written again.
    struct Write {
        enum class Outcome { Landed, Failed, Refused };  // Failed: by a fault of its own, not the disk's
        std::string sql;
        SqlValues values;
        Outcome outcome = Outcome::Refused;
    };
    struct Step {
        std::vector<Write> writes;
        std::map<std::string, std::string> files;
        int fault = 0;  // once the disk has refused a write, the rest of the step is refused too
        int changesBefore = 0;
        // The copy holds this many of the writes. Once the disk has refused, the step goes on in the copy.
        std::size_t heldByCopy = 0;
        bool isOnCopy = false;
        bool isHeldOver = false;
        std::vector<std::function<void()>> whenStored;
    };

    DBManager();

    int joinStep();
    void storeWhenDue();
    // The step that is due goes to the disk on a thread of its own, while the game draws its next frame; whatever
    // touches the save next waits for it, and the next step begins by taking its outcome.
    void storeAside();
    void waitForStoring() const;
    // Writes the step's files beside their places, commits and puts the files in place, or removes them when the
    // disk refuses. It touches nothing of this but the save's connection, so it may run on another thread. It answers
    // with SQLite's code, 0 when the step is stored.
    int commitStep(const Step& step) const;
    bool hasChanged(const Step& step) const;
    bool settleStep(Step step, int code, bool changed);
    // Once it is due, the steps that wait for another program to let go of the save try again.
    void retryHeldSteps();
    int writeInStep(const std::string& sql, const SqlValues& values);
    static int runOn(sqlite3* database, const std::string& sql, const SqlValues& values);
    // Before a connection that ran statements is closed, or it would refuse to close.
    static void forgetStatements(sqlite3* database);
    // Where the game reads: its copy while the disk refuses, or else the save.
    sqlite3* connection() const {
        return m_copy && (m_step ? m_step->isOnCopy : m_unstored.has_value()) ? m_copy : m_main;
    }
    bool catchUpCopy(Step& step, std::size_t end);
    int moveToCopy(Step& step, std::size_t end);
    void closeCopy();
    void writeAgain(Step refused);
    int noteOutcome(int code);
    void noteDisk(bool wrote);
    void keepReserve() const;
    bool releaseReserve() const;
    void settleStagedFiles() const;
    bool isOutermostBatch(int depth) const { return depth <= 1 && !m_step; }
    void passOnWhenStored(bool committed);
    sqlite3*& handle(bool second) { return second ? m_second : m_main; }
    // Which file a path names, and as it was: another one put in its place, or a write to it, changes this.
    using FileMark = std::array<std::int64_t, 4>;
    struct OpenedAhead {
        sqlite3* handle = nullptr;
        std::optional<FileMark> mark;
        std::string newSaveKey;  // for a save still to be made
    };
    static OpenedAhead openAndKey(const std::string& path);
    bool takeOpenedAhead();
    bool isWhole();
    bool encipherInPlace();
    bool createMissingTables();
    bool rebuildSecond(const std::map<std::string, std::vector<table_text::Record>>& tables);
    bool putInPlace(const char* incoming, const char* parkedAs);

    std::map<std::string, int> m_keptInts;
    std::map<std::string, std::string> m_keptTexts;
    sqlite3* m_main = nullptr;
    sqlite3* m_second = nullptr;
    int m_batchDepth = 0;
    // What waits for a batch, with the depth of the innermost one that was open as it was asked for.
    std::vector<std::pair<int, std::function<void()>>> m_whenBatchStored;
    bool m_storesByStep = false;
    bool m_isRefusedByDisk = false;
    bool m_isToldOfRefusal = false;
    std::int64_t m_waitingSince = 0;
    std::int64_t m_heldRetryDue = 0;  // 0 while no step waits for another program
    bool m_keyedAhead = false;
    bool m_isWriteProtected = false;
    std::future<OpenedAhead> m_ahead;
    std::optional<Step> m_step;
    struct Storing {
        Step step;
        bool changed = false;
        std::function<void()> onStored;
        std::future<int> stored;  // SQLite's code for the commit
    };
    std::optional<Storing> m_storing;
    // The game went on in memory after the disk refused this step, so it goes to the disk before any later one.
    std::optional<Step> m_unstored;
    // What the game has written, held in memory: the save as committed, and the steps that the disk refused since.
    // The game reads and writes it while the disk refuses, for the save may not even read its file then. Any write
    // that is not part of a step drops it, to be copied again.
    sqlite3* m_copy = nullptr;
    std::map<std::string, int> m_handedOutKeys;
    StoreObserver m_onStored;
    std::function<void(bool)> m_storingWatch;
    Breakage m_breakage = Breakage::None;
    int m_updatesWritten = 0;  // for RareSkippedWrite
};
