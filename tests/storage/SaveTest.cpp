/*
 * Drives the player's save through DBManager and the DAOs and checks what is left in the file, in
 * the enciphered form that the sqlcipher shell sees as well as through the game's own reads. The
 * tests share the one DBManager instance, so a test that turns on storing by step turns it off
 * again before it ends. Damage is simulated by closing the save, writing altered bytes in its
 * place and opening it once more. Later fixtures build on the first: one fills a save with
 * purchases and progress before a reset, the other marks whose save is in use, so that an exchange
 * with a downloaded one can be told from a refusal.
 */
#include <algorithm>
#include <filesystem>

#include <gmock/gmock.h>

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "player/PlayerManager.h"
#include "storage/BagDAO.h"
#include "storage/BattleDAO.h"
#include "storage/DBManager.h"
#include "storage/HeroDAO.h"
#include "storage/KeyValueDAO.h"
#include "storage/Schema.h"
#include "storage/StorageKeys.h"
#include "storage/TaskDAO.h"
#include "storage/TutorialDAO.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Heard.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Test bodies use the save without opening it, so they count on GameFixture having done so.
class Save : public GameFixture {
protected:
    bool readsInShell(const std::string& passphrase) const {
        const std::string key = passphrase.empty() ? "" : "PRAGMA key='" + passphrase + "';";
        const std::string script = m_dataDir.write("query.sql", key + "SELECT * FROM Hero;\n");
        return std::system(("sqlcipher -bail " + m_db.getDBFilePath() + " <" + script + " >/dev/null 2>&1").c_str()) ==
               0;
    }
    // The bytes of a closed save holding `heroes` heroes.
    std::string closedSaveWithHeroes(int heroes) {
        // One HeroData serves for every row; the changing global id is what keeps the rows apart.
        HeroData* hero = HeroData::create(10000, 3);
        for (int id = 1; id <= heroes; ++id) {
            hero->setGlobalId(id);
            EXPECT_TRUE(HeroDAO::insertHero(hero, false, ""));
        }
        // Closed first, so that the bytes are read with no connection at work on the file. The
        // save stays closed: the caller has to open it again.
        m_db.closeDB();
        return *files::read(m_db.getDBFilePath());
    }

    // The result of openSave is dropped on purpose, as callers also pass bytes that must be
    // refused; they ask isOpenDB or read a value afterwards.
    void reopenWith(std::string_view bytes) {
        m_db.closeDB();
        m_dataDir.write(save_file::kMain, bytes);
        m_db.openSave();
    }

    DBManager& m_db = *DBManager::getInstance();
};

TEST_F(Save, OpensInTheSqlcipherShellOnlyWithThePassphrase) {
    EXPECT_TRUE(readsInShell(build_settings::kSavePassphrase));
    EXPECT_FALSE(readsInShell(""));
}

TEST_F(Save, KeepsAnyTextAsDataThroughAReopening) {
    // Holds a closing quote, a statement end, a comment start and a numbered placeholder, each of
    // which would do harm if the text were pasted into SQL.
    const std::string hostile = "x'); DROP TABLE Hero; -- \"?1\"";
    ASSERT_TRUE(KeyValueDAO::saveValue(hostile, "first"));
    ASSERT_TRUE(KeyValueDAO::saveValue(hostile, hostile));
    HeroData* hero = HeroData::create(10000, 3);
    hero->setGlobalId(1);
    ASSERT_TRUE(HeroDAO::insertHero(hero, false, ""));
    hero->setName(hostile);
    ASSERT_TRUE(HeroDAO::updateHeroAll(hero, false, "12"));
    // A column name cannot be bound as a value. Pasted in, this one would set Level to 9 as well,
    // so it has to be refused; the Level of 3 read below shows that nothing came of it.
    EXPECT_FALSE(HeroDAO::updateHero(1, {{"Level=9, Exp", 1}}));

    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue(hostile), hostile);
    // Index 1 is the first hero: a list of rows has an entry ahead of its data, which is also why
    // an empty table gives a list of size 1.
    const Row row = HeroDAO::selectHeros().at(1);
    EXPECT_EQ(row.text("HeroName"), hostile);
    EXPECT_EQ(row.integer("Level"), 3);
    EXPECT_EQ(row.integer("Optional"), 12);
}

// The statements that are kept compiled would keep their connection, and with it the file, open.
TEST_F(Save, LeavesNoHandleOnTheFileOnceClosed) {
    // Counts the links in /proc/self/fd that lead to the save, so it works on Linux. The links
    // hold resolved paths, hence canonical, which throws if the file is missing. Handles that
    // cannot be read are passed over by way of the error codes.
    const auto handlesOnSave = [this] {
        const std::filesystem::path save = std::filesystem::canonical(m_db.getDBFilePath());
        std::error_code error;
        return std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd", error),
                                     [&save](const std::filesystem::directory_entry& handle) {
                                         std::error_code unreadable;
                                         return std::filesystem::read_symlink(handle.path(), unreadable) == save;
                                     });
    };
    ASSERT_TRUE(KeyValueDAO::saveValue("note", "first"));
    ASSERT_TRUE(KeyValueDAO::saveValue("note", "second"));
    EXPECT_EQ(KeyValueDAO::loadValue("note"), "second");
    // Without this, the zero expected after closing would also be met if the count could not see
    // handles at all.
    EXPECT_GT(handlesOnSave(), 0);
    m_db.closeDB();
    EXPECT_EQ(handlesOnSave(), 0);
    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue("note"), "second");
}

TEST_F(Save, AnUnreadableFileIsLeftClosedAndUntouched) {
    const std::string garbage(4096, 'g');
    reopenWith(garbage);
    EXPECT_FALSE(m_db.isOpenDB());
    // With the save closed, each of these has to fail; if one made a fresh database instead, the
    // player's file would be overwritten, which the last comparison would show.
    EXPECT_FALSE(KeyValueDAO::saveValue("a", "b"));
    EXPECT_FALSE(m_db.createTable());
    EXPECT_FALSE(m_db.resetData());
    EXPECT_EQ(files::read(m_db.getDBFilePath()), garbage);
}

TEST_F(Save, MissingTablesAreAddedAndAnEmptyFileIsEnciphered) {
    KeyValueDAO::saveValue("kept", "yes");
    ASSERT_EQ(m_db.excuteUpdate("DROP TABLE Task"), 0);
    ASSERT_TRUE(m_db.openSave());
    // Size 1 is an empty table: just the entry ahead of the data. The table is back, though its
    // rows are not.
    EXPECT_EQ(TaskDAO::selectAll().size(), 1u);
    EXPECT_EQ(KeyValueDAO::loadValue("kept"), "yes");

    // SQLite takes a file of zero bytes for a new database, so this one is filled and keyed and
    // not refused like the garbage above.
    reopenWith("");
    EXPECT_THAT(KeyValueDAO::loadValue(key::kDbVersion), testing::StartsWith("ver "));
    EXPECT_FALSE(readsInShell(""));
}

TEST_F(Save, AnUnencipheredFileIsEncipheredInPlace) {
    m_db.closeDB();
    files::remove(m_db.getDBFilePath());
    // openDB with createTable, without openSave, leaves a file that has no key.
    ASSERT_TRUE(m_db.openDB() && m_db.createTable() && KeyValueDAO::saveValue("plain", "yes"));
    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue("plain"), "yes");
    // Written after the conversion, to show that the connection now in use belongs to the
    // enciphered file; the reopening below finds it there.
    EXPECT_TRUE(KeyValueDAO::saveValue("later", "too"));
    m_db.closeDB();
    EXPECT_FALSE(readsInShell(""));
    EXPECT_TRUE(readsInShell(build_settings::kSavePassphrase));
    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue("later"), "too");
}

// A damaged page may be one that no query of the title reads, so it would show later as a roster or lessons gone.
TEST_F(Save, AFileWithAnyDamagedPageIsLeftClosedAndUntouched) {
    const std::string sound = closedSaveWithHeroes(40);
    // Has to match the page size of the save: with a larger number, some pages would never be
    // damaged and the loop would still pass.
    const std::size_t pageSize = 1024;
    ASSERT_GT(sound.size() / pageSize, 8u);
    for (std::size_t page = 0; page < sound.size() / pageSize; ++page) {
        std::string damaged = sound;
        // Flips one bit in the middle of the page; for page 2 that is byte 2 * 1024 + 512 = 2560.
        damaged[page * pageSize + pageSize / 2] ^= 0x10;
        reopenWith(damaged);
        EXPECT_FALSE(m_db.isOpenDB()) << "page " << page;
        m_db.closeDB();
        EXPECT_EQ(files::read(m_db.getDBFilePath()), damaged) << "page " << page;
    }
    // The same bytes without the flip do open, so the refusals above came from the damage.
    reopenWith(sound);
    EXPECT_TRUE(m_db.isOpenDB());
}

// The start opens and keys the save on another thread while the window opens; openSave still runs every check, and
// takes that connection only for the very file that it would open itself.
TEST_F(Save, ASaveOpenedAheadIsCheckedAsAnyOtherAndOnlyTakenForItsOwnFile) {
    const std::string sound = closedSaveWithHeroes(10);
    // `opens` is what openSave has to return, and `keyedAhead` whether it used the connection or
    // key prepared by openAhead.
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no file
        bool opens, keyedAhead;
    };
    const Case cases[] = {
        {"sound", sound, true, true},
        {"unreadable", std::string(4096, 'g'), false, false},
        {"empty", "", true, true},
        {"missing", std::nullopt, true, true},
    };
    for (const Case& tried : cases) {
        m_db.closeDB();
        files::remove(m_db.getDBFilePath());
        if (tried.bytes) m_dataDir.write(save_file::kMain, *tried.bytes);
        m_db.openAhead(m_dataDir.path());
        EXPECT_EQ(m_db.openSave(), tried.opens) << tried.name;
        EXPECT_EQ(m_db.wasKeyedAhead(), tried.keyedAhead) << tried.name;
        if (!tried.opens) {
            EXPECT_EQ(files::read(m_db.getDBFilePath()), tried.bytes) << tried.name;
        }
        // An optional without a value equals no string, so the missing file skips this and is
        // treated as a new save below.
        if (tried.bytes == sound) {
            const RowList heroes = HeroDAO::selectHeros();
            EXPECT_EQ(dataRows(heroes).size(), 10u) << tried.name;
        }
        // A new save made with the key derived ahead is one that the passphrase opens.
        if (tried.opens && tried.bytes != sound) {
            ASSERT_TRUE(KeyValueDAO::saveValue("made", tried.name)) << tried.name;
            m_db.closeDB();
            EXPECT_TRUE(readsInShell(build_settings::kSavePassphrase)) << tried.name;
            EXPECT_FALSE(readsInShell("")) << tried.name;
            ASSERT_TRUE(m_db.openSave()) << tried.name;
            EXPECT_EQ(KeyValueDAO::loadValue("made"), tried.name);
        }
    }

    // A save found where the key of a new one was derived, as one put back in the meantime would be, is opened with
    // its own; a journal left where there is no save is left to the opening, as ever.
    for (const bool journal : {false, true}) {
        m_db.closeDB();
        files::remove(m_db.getDBFilePath());
        const TempFolder empty;
        if (journal) m_dataDir.write(std::string(save_file::kMain) + "-journal", std::string(512, '\0'));
        if (!journal) m_dataDir.write(save_file::kMain, sound);
        // Without the journal, openAhead looks in an empty folder and prepares for a new save,
        // while a sound one lies at the real path. With it, openAhead looks in the right folder
        // but meets a journal that has no save. Neither preparation may be used.
        m_db.openAhead(journal ? m_dataDir.path() : empty.path());
        ASSERT_TRUE(m_db.openSave()) << journal;
        EXPECT_FALSE(m_db.wasKeyedAhead()) << journal;
        if (!journal) {
            const RowList heroes = HeroDAO::selectHeros();
            EXPECT_EQ(dataRows(heroes).size(), 10u);
        }
    }

    // A damaged page that the first read did not meet is found on the main thread all the same.
    int takenDamaged = 0;
    constexpr std::size_t kPageSize = 1024;
    // Starts at page 1, since the cases of interest are pages that opening ahead can get past
    // without reading.
    for (std::size_t page = 1; page < sound.size() / kPageSize; ++page) {
        std::string damaged = sound;
        damaged[page * kPageSize + kPageSize / 2] ^= 0x10;
        m_db.closeDB();
        m_dataDir.write(save_file::kMain, damaged);
        m_db.openAhead(m_dataDir.path());
        EXPECT_FALSE(m_db.openSave()) << "page " << page;
        // Counts the saves that were taken from openAhead and then refused by the checks of
        // openSave. If there were none, the loop would not have tested those checks on a
        // connection opened ahead.
        takenDamaged += m_db.wasKeyedAhead() ? 1 : 0;
        EXPECT_EQ(files::read(m_db.getDBFilePath()), damaged) << "page " << page;
    }
    EXPECT_GT(takenDamaged, 0);

    // A plain save is enciphered as before.
    m_db.closeDB();
    files::remove(m_db.getDBFilePath());
    ASSERT_TRUE(m_db.openDB() && m_db.createTable() && KeyValueDAO::saveValue("plain", "yes"));
    m_db.closeDB();
    m_db.openAhead(m_dataDir.path());
    ASSERT_TRUE(m_db.openSave());
    EXPECT_FALSE(m_db.wasKeyedAhead());
    EXPECT_EQ(KeyValueDAO::loadValue("plain"), "yes");
    m_db.closeDB();
    EXPECT_FALSE(readsInShell(""));

    // Another file, such as the device's own save put back in the meantime, is opened afresh.
    const TempFolder elsewhere;
    elsewhere.write(save_file::kMain, sound);
    // The save at the real path is still the one holding "plain", which the bytes in `elsewhere`
    // lack, so reading "yes" tells which of the two was opened.
    m_db.openAhead(elsewhere.path());
    ASSERT_TRUE(m_db.openSave());
    EXPECT_FALSE(m_db.wasKeyedAhead());
    EXPECT_EQ(KeyValueDAO::loadValue("plain"), "yes");
    EXPECT_EQ(files::read(elsewhere / save_file::kMain), sound);
}

// The page goes bad while the game runs: the step it spoils is refused whole.
TEST_F(Save, AStepThatMeetsADamagedPageIsNotStored) {
    HeroData* hero = HeroData::create(10000, 3);
    // Long names make the table large: 60 rows of 600 characters are 36000 bytes, far more than
    // the ten pages of cache allowed below. The update then has to fetch pages from the disk and
    // cannot be served from memory.
    hero->setName(std::string(600, 'n'));
    for (int id = 1; id <= 60; ++id) {
        hero->setGlobalId(id);
        ASSERT_TRUE(HeroDAO::insertHero(hero, false, ""));
    }
    ASSERT_EQ(m_db.excuteUpdate("PRAGMA cache_size=10"), 0);
    m_db.setStoresByStep(true);
    std::string bytes = *files::read(m_db.getDBFilePath());
    bytes[bytes.size() / 2] ^= 0x10;
    // Written under the open connection, unlike in reopenWith, because the damage has to appear
    // during play.
    m_dataDir.write(save_file::kMain, bytes);

    KeyValueDAO::saveValue("before", "1");
    // No hero has an empty name, so no row would change; the search for one is what runs into the
    // damaged page.
    EXPECT_NE(m_db.excuteUpdate("UPDATE Hero SET Level=1 WHERE HeroName=''"), 0);
    KeyValueDAO::saveValue("after", "1");
    EXPECT_FALSE(m_db.storeStep());
    m_db.setStoresByStep(false);
    // "before" was written ahead of the error and "after" behind it; both are gone, so neither
    // half of the step was stored.
    EXPECT_EQ(KeyValueDAO::loadValue("before") + KeyValueDAO::loadValue("after"), "");
}

TEST_F(Save, ARefusedCommitIsReportedAndRolledBack) {
    ASSERT_EQ(m_db.excuteUpdate(
                  "PRAGMA foreign_keys=ON; CREATE TABLE Squire(Lord REFERENCES Hero DEFERRABLE INITIALLY DEFERRED)"),
              0);
    ASSERT_EQ(m_db.startTransaction(), 0);
    KeyValueDAO::saveValue("batch", "written", true);
    // There is no hero 404, but the reference is deferred, so the insert succeeds and the COMMIT
    // is what fails. That is how the test reaches an error in endTransaction itself.
    ASSERT_EQ(m_db.excuteUpdateTransaction("INSERT INTO Squire VALUES(404)"), 0);
    EXPECT_NE(m_db.endTransaction(false), 0);
    EXPECT_EQ(KeyValueDAO::loadValue("batch"), "");
}

TEST_F(Save, AFailedInnerBatchLeavesTheOuterOneWhole) {
    // Saved ahead of both batches, so that anything the failed inner one left behind in the round
    // count would show at the end.
    KeyValueDAO::saveIntValue("RoundCount", 7);
    m_db.startTransaction();
    KeyValueDAO::saveValue("outer", "kept", true);
    EXPECT_FALSE(BattleDAO::saveBattleInfo());  // there is no battle
    EXPECT_EQ(m_db.endTransaction(false), 0);
    EXPECT_EQ(KeyValueDAO::loadValue("outer"), "kept");
    EXPECT_EQ(BattleDAO::loadRoundCount(), 7);
}

// What others may hear of only once the save holds it waits for the batch or the step that holds the last write.
TEST_F(Save, WhatWaitsForTheDiskRunsOnceAllWrittenBeforeIsStored) {
    std::vector<std::string> ran;
    // Makes a callback that adds its label to `ran`, so the order of the labels is the order in
    // which the callbacks ran.
    const auto note = [&ran](const char* what) { return [&ran, what] { ran.emplace_back(what); }; };
    m_db.whenStored(note("nothing waits"));
    for (const bool failed : {false, true}) {
        m_db.startTransaction();
        KeyValueDAO::saveValue("batch", "written", true);
        m_db.whenStored(note(failed ? "rolled back" : "committed"));
        m_db.endTransaction(failed);
    }
    m_db.setStoresByStep(true);
    KeyValueDAO::saveValue("step", "written");
    m_db.whenStored(note("stored"));
    // Still empty, although the first callback had nothing to wait for and one batch is already
    // committed: whenStored and endTransaction leave the running to a later game step.
    EXPECT_THAT(ran, IsEmpty());
    step(6);
    EXPECT_THAT(ran, ElementsAre("nothing waits", "committed", "stored"));
    m_db.setStoresByStep(false);
}

// A batch that is rolled back takes what waited for it along, inside an outer batch or a step that is stored.
TEST_F(Save, WhatWaitsForARolledBackBatchNeverRuns) {
    std::vector<std::string> ran;
    const auto note = [&ran](const char* what) { return [&ran, what] { ran.emplace_back(what); }; };
    for (const bool byStep : {false, true}) {
        m_db.setStoresByStep(byStep);
        m_db.startTransaction();
        KeyValueDAO::saveValue("outer", "written", true);
        m_db.startTransaction();
        KeyValueDAO::saveValue("inner", "written", true);
        // Belongs to the inner batch and must go with it. The next one is registered after that
        // rollback, while the outer batch is still open, and so has to survive.
        m_db.whenStored(note("inner, rolled back"));
        m_db.endTransaction(true);
        m_db.whenStored(note("outer"));
        m_db.endTransaction(false);
        m_db.startTransaction();
        KeyValueDAO::saveValue("alone", "written", true);
        m_db.whenStored(note("alone, rolled back"));
        m_db.endTransaction(true);
        // Gives the following steps something to store after the rollback, at which a callback
        // left over from "alone" would run and be noticed.
        KeyValueDAO::saveValue("after", "written");
        step(6);
    }
    // Each of the two passes, without and with storing by step, adds "outer" once and nothing
    // else.
    EXPECT_THAT(ran, ElementsAre("outer", "outer"));
    m_db.setStoresByStep(false);
}

TEST_F(Save, EveryTableCanBeImportedIntoTheSecondDatabase) {
    ASSERT_TRUE(m_db.openDB(true) && m_db.createTable(true));
    // The empty Row fills the place ahead of the data that lists read from the save have too; the
    // second Row is the one to import.
    const RowList rows{Row(), Row{{"Key", "k"}}};
    // The list deduces one function pointer type, so an import with another signature would not
    // compile here.
    for (const auto import :
         {KeyValueDAO::insertByContainer, BagDAO::insertByContainer, HeroDAO::insertByContainer,
          BattleDAO::insertByContainer, TaskDAO::insertByContainer, TutorialDAO::insertByContainer}) {
        EXPECT_TRUE(import(rows));
        EXPECT_FALSE(import(rows)) << "the key is taken";
    }
}

// ---- The new game ----

class NewGame : public Save {
protected:
    // Puts in what a new game has to keep (user id, secret, 40 gems, unlocks 2 and 6) along with
    // "progress", which it has to wipe.
    NewGame() {
        startInCastle();
        KeyValueDAO::saveValue(key::kServerUid, "u123456");
        KeyValueDAO::saveValue(key::kServerUidSecret, "proof of u123456");
        KeyValueDAO::saveValue("progress", "much");
        player().addResource(enumResourceType::Gem, 40, true);
        player().setIsUnlcok(2, true);
        player().setIsUnlcokWareHouse(6, true);
    }
    static PlayerManager& player() { return *PlayerManager::sharedInstance(); }
    static void expectPurchasesInTheSave() {
        // Dropping the instance forces a fresh load; the old one would still hold the gems and
        // unlocks in memory and pass whatever the save contained.
        PlayerManager::destroyInstance();
        player().loadSetting();
        EXPECT_EQ(player().getResource(enumResourceType::Gem), 40);
        EXPECT_TRUE(player().isUnlock(2) && player().isUnlockWareHouse(6));
        // The neighbours 3 and 5 were never unlocked, so a reset that opened everything would fail
        // here.
        EXPECT_FALSE(player().isUnlock(3) || player().isUnlockWareHouse(5));
        EXPECT_EQ(player().GetDeviceID(), "u123456");
        EXPECT_EQ(KeyValueDAO::loadValue(key::kServerUidSecret), "proof of u123456");
    }
};

TEST_F(NewGame, WipesEverythingButPurchasesAndTheUserId) {
    ASSERT_TRUE(m_db.resetData());
    EXPECT_EQ(KeyValueDAO::loadValue("progress"), "");
    EXPECT_EQ(HeroDAO::selectMaxHeroID(), 0);
    expectPurchasesInTheSave();
}

TEST_F(NewGame, ChangesNothingWhenItFailsHalfway) {
    // The last table cannot be dropped, so the five before it are already gone when the wipe fails.
    ASSERT_EQ(m_db.excuteUpdate("DROP TABLE Tutorial; CREATE VIEW Tutorial AS SELECT 1"), 0);
    // SQLite refuses DROP TABLE on a view, which is what stops the wipe at its last table. The
    // tables already dropped have to come back with their rows.
    EXPECT_FALSE(m_db.resetData());
    EXPECT_EQ(KeyValueDAO::loadValue("progress"), "much");
    expectPurchasesInTheSave();
}

// ---- Cloud save ----

class CloudExchange : public Save {
protected:
    // Marks the save by its owner: "device" here and "cloud" in the download, so one read tells
    // which is in use.
    CloudExchange() { KeyValueDAO::saveValue("owner", "device"); }
    void expectFailureWithTheSaveStillInUse() {
        // The list has to match exactly, so a message that the save has changed would fail this
        // too.
        EXPECT_THAT(m_heard.take(), ElementsAre(msg::kDbDownloadFailed));
        EXPECT_EQ(KeyValueDAO::loadValue("owner"), "device");
        EXPECT_TRUE(KeyValueDAO::saveValue("later", "write"));
    }

    // A row stands between << and >>, and each cell in it ends with |-, so the first one here is
    // the key "owner" with the value "cloud". The id and secret are another user's, there to show
    // that they are not taken over.
    const DBManager::TableTexts m_download{
        {"KeyValueInfo", "<<owner|-cloud|->><<SERVER_UID|-theirs|->><<SERVER_UID_SECRET|-their secret|->>"}};
    Heard m_heard{msg::kDbIsChanged, msg::kDbDownloadFailed};
};

TEST_F(CloudExchange, AWholeSaveSurvivesTheRoundTrip) {
    startInCastle();
    // Holds near misses of the markers: a row start inside a value, a single > and a | parted from
    // its -. Text like this has to be carried unchanged.
    KeyValueDAO::saveValue("odd", "it's <<a> |b-");
    DBManager::TableTexts uploaded, downloaded;
    ASSERT_TRUE(m_db.getTableStr(uploaded));
    ASSERT_TRUE(m_db.createDBByTable(uploaded));
    m_db.exchangeDBToCloud();
    EXPECT_THAT(m_heard.take(), ElementsAre(msg::kDbIsChanged));
    // After an exchange the save has to be opened again before it is read.
    ASSERT_TRUE(m_db.openSave() && m_db.getTableStr(downloaded));
    EXPECT_EQ(downloaded, uploaded);
}

// The secret that proves the id never leaves the device, and the id and secret of another never come to it.
TEST_F(CloudExchange, ADownloadKeepsTheDevicesUserIdAndSecretAndCanBeTakenBack) {
    KeyValueDAO::saveValue(key::kServerUid, "ours");
    KeyValueDAO::saveValue(key::kServerUidSecret, "our secret");
    DBManager::TableTexts uploaded;
    ASSERT_TRUE(m_db.getTableStr(uploaded));
    // The id goes up with the save while the secret is held back, so the exchange has to take the
    // secret from the device's own save.
    EXPECT_THAT(uploaded["KeyValueInfo"], HasSubstr("ours"));
    EXPECT_THAT(uploaded["KeyValueInfo"], Not(HasSubstr("our secret")));

    ASSERT_TRUE(m_db.createDBByTable(m_download));
    m_db.exchangeDBToCloud();
    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue(key::kServerUid), "ours");
    EXPECT_EQ(KeyValueDAO::loadValue(key::kServerUidSecret), "our secret");
    m_db.clearRestartTime();
    EXPECT_EQ(KeyValueDAO::loadValue("owner"), "cloud");
    EXPECT_EQ(KeyValueDAO::loadValue(key::kServerUid), "ours");

    m_db.exchangeDBToOrigin();
    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue("owner"), "device");
    EXPECT_FALSE(files::exists(m_dataDir / save_file::kFailed));
}

TEST_F(CloudExchange, LeftOversAndRefusedRowsDoNotReachTheRebuiltSave) {
    // Fills the second database with a copy of the device's save. "owner" reading empty at the end
    // shows that the rebuilding did not start from that copy.
    ASSERT_TRUE(m_db.cloneDB());
    // "<<short>>" lacks a value and is skipped, the second "a" is refused because its key is
    // taken, so 1 stays, and sqlite_master is no table of the save. The rows that are good still
    // make the call succeed.
    ASSERT_TRUE(m_db.createDBByTable({{"KeyValueInfo", "<<short>><<a|-1|->><<a|-2|->>"}, {"sqlite_master", "<<x>>"}}));
    m_db.exchangeDBToCloud();
    ASSERT_TRUE(m_db.openSave());
    EXPECT_EQ(KeyValueDAO::loadValue("owner"), "");
    EXPECT_EQ(KeyValueDAO::loadValue("a"), "1");
}

// Nothing is there to put in place: the device's save is untouched, and still takes what is played after.
TEST_F(CloudExchange, AnEmptyOrCutDownloadIsRefused) {
    // The third text has a sound row before the cut and is refused all the same: a row that breaks
    // off means that more may be lost. In the last one the row is complete but unusable, which
    // leaves nothing to import.
    for (const char* text : {"", "no rows", "<<a|-1|->><<b|-2", "<<short>>"}) {
        ASSERT_TRUE(m_db.cloneDB());
        EXPECT_FALSE(m_db.createDBByTable({{"KeyValueInfo", text}})) << text;
        // Called in spite of the refusal, to show that the exchange reports failure by itself and
        // does not put the earlier clone in place.
        m_db.exchangeDBToCloud();
        EXPECT_FALSE(m_db.isOpenDB(true)) << text;
        expectFailureWithTheSaveStillInUse();
        ASSERT_TRUE(m_db.openSave());
        EXPECT_EQ(KeyValueDAO::loadValue("later"), "write") << text;
    }
}

TEST_F(CloudExchange, ASaveThatCannotBeParkedIsNotOverwritten) {
    // A directory that is not empty stands where the device's save would be parked, so no file can
    // be moved there. The exchange has to give up before the download takes the save's place.
    std::filesystem::create_directories(m_dataDir / save_file::kOrigin + "/in the way");
    ASSERT_TRUE(m_db.createDBByTable(m_download));
    m_db.exchangeDBToCloud();
    expectFailureWithTheSaveStillInUse();
}

TEST_F(CloudExchange, AValueThatCouldNotBeReadBackStopsTheUpload) {
    // The first name contains the end of a cell and the second the end of a row; either would be
    // split when read back, so the whole upload is refused.
    for (const char* name : {"a|-b", "a>>b"}) {
        EXPECT_FALSE(table_text::canCarry(name));
        KeyValueDAO::saveValue(key::kUserName, name);
        DBManager::TableTexts texts;
        EXPECT_FALSE(m_db.getTableStr(texts)) << name;
    }
}

}  // namespace
