// The disk fills up or is locked in the middle of a run, and later comes back.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include <gmock/gmock.h>

#define SQLITE_HAS_CODEC 1  // declares the key functions
#include <sqlite3.h>

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "storage/DBManager.h"
#include "storage/Schema.h"
#include "storage/StorageKeys.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Process.h"
#include "tests/play/TownErrands.h"
#include "tests/play/rough/Mishap.h"
#include "tests/support/Heard.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace dungeon;
using namespace play;

namespace {

constexpr int kLevel = 2;
constexpr int kKeptBooks = 3;
constexpr int kBefore = 1111, kMeanwhile = 2222, kAfter = 3333, kAtLast = 4444;

bool showsNotice() {
    return Driver::sees("=" + kit::msgText("saveRefused"));
}

// The purse and the run's map each change and are saved, as a step of play would have it.
void playOn(Driver& driver, int amount) {
    setGold(amount);
    drops().setLeftMoney(amount);
    mapModel().saveScrollMap();
    driver.wait(0.5f);
}

TEST(FailingDisk, ThePlayerIsToldOnceAndTheNextSavesLandWhenItRecovers) {
    for (const Mishap mishap : {Mishap::FullDisk, Mishap::ReadOnlyDisk}) {
        SCOPED_TRACE(mishap == Mishap::FullDisk ? "a full disk" : "a read-only disk");
        const TempFolder save;
        const std::string runFile = save.path() + "/" + kRunFile;
        playGame(save, [&](Driver& driver) {
            enterCastle(driver);
            Explorer(driver).setOut(kLevel);
            giveItem(item::kExpBook100, kKeptBooks);
            playOn(driver, kBefore);
            const std::optional<std::string> runBefore = files::read(runFile);
            ASSERT_TRUE(runBefore);

            Heard heard({msg::kDbWriteFailed});
            watchDisk(save.path(), mishap);
            playOn(driver, kMeanwhile);
            EXPECT_TRUE(showsNotice());
            for (int amount = 1; amount < 4; ++amount) playOn(driver, amount);
            EXPECT_EQ(files::read(runFile), runBefore);
            EXPECT_EQ(heard.take().size(), 1u);

            mendDisk(save.path());
            playOn(driver, kAfter);
            EXPECT_NE(files::read(runFile), runBefore);
            // Once a write has landed, the next refusal is news again.
            watchDisk(save.path(), mishap);
            playOn(driver, kMeanwhile);
            EXPECT_EQ(heard.take().size(), 1u);
            mendDisk(save.path());
            playOn(driver, kAtLast);
        });
        playGame(save, [&](Driver& driver) {
            resumeGame(driver, "ScrollMapScene");
            EXPECT_EQ(profile().getGold(), kAtLast);
            EXPECT_EQ(drops().getLeftMoney(), kAtLast);
            EXPECT_EQ(countOf(item::kExpBook100), kKeptBooks);
        });
    }
}

std::string rosterAndGold() {
    std::string text = std::to_string(profile().getGold());
    for (const HeroData* hero : profile().getRoster()) text += " " + std::to_string(hero->getGlobalId());
    return text;
}

// What the refused hire wrote must land with the later ones, or the gold would show a payment for a hero never had.
TEST(FailingDisk, AStepRefusedByAFullDiskLandsWithTheNextOneThatIsStored) {
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        setGold(kAtLast);
        driver.wait(0.5f);
        const auto hire = [&] {
            ASSERT_TRUE(profile().buyHero(profile().getTavernHeroes().front()));
            driver.wait(0.5f);
        };
        watchDisk(save.path(), Mishap::FullDisk);
        hire();
        EXPECT_TRUE(showsNotice());
        mendDisk(save.path());
        hire();
        hire();
        save.write("expected", rosterAndGold());
    });
    playGame(save, [&](Driver& driver) {
        resumeGame(driver, "MainCastle");
        EXPECT_EQ(rosterAndGold(), files::read(save / "expected"));
    });
}

std::string booksInBag() {
    return std::to_string(countOf(item::kExpBook100)) + " " + std::to_string(countOf(item::kExpBook1000));
}

// The bag is read back from the save each time it opens, so while the disk refuses, what the game wrote must be what
// it reads: a book used up must not come back, nor a new one vanish, before or after the disk recovers. The disk may
// fill at any write of the step, even as its transaction is committed and the file is half written.
TEST(FailingDisk, WhatTheGameWroteWhileTheDiskRefusedIsWhatItReadsBack) {
    constexpr int kWritesOfTheStep = 20;
    for (int moment = 0; moment < kWritesOfTheStep; ++moment) {
        SCOPED_TRACE("the disk fills after write " + std::to_string(moment));
        const TempFolder save;
        playGame(save, [&](Driver& driver) {
            enterCastle(driver);
            giveItem(item::kExpBook100, kKeptBooks);
            driver.wait(0.5f);
            watchDisk(save.path(), Mishap::FullDisk, moment);
            ItemGOManager& items = *ItemGOManager::getInstance();
            for (ItemGameObject* icon : items.getItemGOModel(ContainerBag)->getItemGOs()) {
                if (icon->getItem()->getUnitID() == item::kExpBook100) items.removeItemGO(icon, ContainerBag, true);
            }
            giveItem(item::kExpBook1000, kKeptBooks);
            setGold(kMeanwhile);
            driver.wait(0.5f);
            items.loadContainer(ContainerBag, false);
            EXPECT_EQ(booksInBag(), "0 3");
            mendDisk(save.path());
            driver.wait(0.5f);
            items.loadContainer(ContainerBag, false);
            EXPECT_EQ(booksInBag(), "0 3");
        });
        playGame(save, [&](Driver& driver) {
            resumeGame(driver, "MainCastle");
            EXPECT_EQ(booksInBag(), "0 3");
            EXPECT_EQ(profile().getGold(), kMeanwhile);
        });
    }
}

TEST(FailingDisk, TheNoticeOutlivesAChangeOfScreen) {
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        watchDisk(save.path(), Mishap::ReadOnlyDisk);
        setGold(kMeanwhile);
        driver.step(2);
        openRegionMap(driver);
        EXPECT_TRUE(showsNotice());
        mendDisk(save.path());
    });
}

// The words that say the game is not being saved, and why, are what the three places share.
std::string unsavedWords() {
    return CastleUIManager::unsavedReason();
}

bool showsUnsavedMark() {
    return Driver::sees("=" + unsavedWords() + "\n" + kit::msgText("unsavedFreeSpace"));
}

void hireOne(Driver& driver) {
    ASSERT_TRUE(profile().buyHero(profile().getTavernHeroes().front()));
    driver.wait(0.5f);
}

// Another program that reads the save, a backup or the shell: while it reads, a commit has to wait for it.
class SaveReader {
public:
    explicit SaveReader(const std::string& path) {
        constexpr std::string_view kPassphrase = build_settings::kSavePassphrase;
        sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_key(m_database, kPassphrase.data(), static_cast<int>(kPassphrase.size()));
        EXPECT_EQ(sqlite3_exec(m_database, "BEGIN; SELECT count(*) FROM Hero;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~SaveReader() { letGo(); }
    SaveReader(const SaveReader&) = delete;
    SaveReader& operator=(const SaveReader&) = delete;

    void letGo() { sqlite3_close_v2(std::exchange(m_database, nullptr)); }

private:
    sqlite3* m_database = nullptr;
};

// A save that another program holds for a moment is not a disk that refuses: the step waits for it and lands, and
// the player hears nothing. One that it holds for longer keeps the step waiting, still without a word, until it lets
// go; nor is the reserve let go for it.
TEST(FailingDisk, AProgramReadingTheSaveDelaysAStepButIsNoRefusingDisk) {
    struct Case {
        const char* name;
        int heldMillis;  // or held until the step is seen to wait
    };
    for (const Case test : {Case{"for a moment", 150}, Case{"for long", -1}}) {
        SCOPED_TRACE(test.name);
        const TempFolder save;
        playGame(save, [&](Driver& driver) {
            enterCastle(driver);
            setGold(kBefore);
            hireOne(driver);
            Heard heard({msg::kDbWriteFailed});
            SaveReader reader(save.path() + "/" + save_file::kMain);
            std::thread lettingGo;
            if (test.heldMillis >= 0) {
                lettingGo = std::thread([&reader, millis = test.heldMillis] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
                    reader.letGo();
                });
            }
            hireOne(driver);
            if (lettingGo.joinable()) lettingGo.join();
            EXPECT_EQ(DBManager::getInstance()->hasWaitingSteps(), test.heldMillis < 0);
            reader.letGo();
            driver.wait(3);
            EXPECT_FALSE(DBManager::getInstance()->hasWaitingSteps());
            EXPECT_THAT(heard.take(), testing::IsEmpty());
            EXPECT_TRUE(files::exists(save.path() + "/" + DBManager::kReserveFile));
            EXPECT_FALSE(showsUnsavedMark());
            save.write("expected", rosterAndGold());
        });
        playGame(save, [&](Driver& driver) {
            resumeGame(driver, "MainCastle");
            EXPECT_EQ(rosterAndGold(), files::read(save / "expected"));
        });
    }
}

// Until the disk takes the steps that wait, every screen says that the game is not being saved, and closing the
// window asks first: to try again, which ends the game only once they are stored, or to quit and lose them.
TEST(FailingDisk, WhileStepsWaitTheScreenSaysSoAndClosingAsksFirst) {
    struct Case {
        const char* name;
        const char* answer;
        bool isMendedFirst;
        const char* kept;
    };
    for (const Case& test : {Case{"tried again once the disk takes writes", "LC_yes_btn", true, "after"},
                             Case{"quit without saving", "LC_no_btn", false, "before"}}) {
        SCOPED_TRACE(test.name);
        const TempFolder save;
        playGame(save, [&](Driver& driver) {
            enterCastle(driver);
            setGold(kBefore);
            driver.wait(0.5f);
            save.write("before", rosterAndGold());
            watchDisk(save.path(), Mishap::FullDisk);
            hireOne(driver);
            const std::string hired = rosterAndGold();
            EXPECT_TRUE(DBManager::getInstance()->hasWaitingSteps());
            EXPECT_TRUE(showsUnsavedMark());
            openRegionMap(driver);
            EXPECT_TRUE(showsUnsavedMark());

            driver.game().close();
            driver.wait(0.5f);
            EXPECT_FALSE(director().hasEnded());
            EXPECT_TRUE(Driver::sees("=" + kit::msgText("quitUnsavedAnyway")));
            // The disk is still full: the question stays.
            driver.tap("LC_yes_btn");
            driver.wait(0.5f);
            EXPECT_FALSE(director().hasEnded());
            EXPECT_TRUE(Driver::sees("=" + kit::msgText("quitRetry")));

            if (test.isMendedFirst) mendDisk(save.path());
            driver.tap(test.answer);
            driver.wait(0.5f);
            EXPECT_TRUE(director().hasEnded());
            mendDisk(save.path());
            save.write("after", hired);
            // As a phone would kill it once it has ended.
            endChildProcess(!testing::Test::HasFailure());
        });
        playGame(save, [&](Driver& driver) {
            resumeGame(driver, "MainCastle");
            EXPECT_EQ(rosterAndGold(), files::read(save / test.kept));
            EXPECT_FALSE(showsUnsavedMark());
        });
    }
}

// The back key's question would say that the game is saved: while it is not, the back key asks what closing does.
TEST(FailingDisk, WhileStepsWaitTheBackKeyAsksWhatClosingWouldLose) {
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        watchDisk(save.path(), Mishap::FullDisk);
        hireOne(driver);
        ASSERT_TRUE(DBManager::getInstance()->hasWaitingSteps());
        driver.key(Key::Back);
        driver.wait(0.5f);
        EXPECT_TRUE(Driver::sees("=" + kit::msgText("quitUnsavedAnyway")));
        EXPECT_FALSE(Driver::sees("=" + kit::dialogText("quitConfirm")));
        mendDisk(save.path());
    });
}

// The start of its second line, which the notice may wrap.
std::string newGameRefusal() {
    constexpr std::size_t kStart = 12;
    const std::string words = formatText(kit::msgText("newGameUnsaved"), unsavedWords());
    return "=" + words.substr(words.rfind('\n') + 1, kStart);
}

// A new game is refused while the disk refuses the save, in the same words, and the old one is left whole: both when
// the disk has refused already and when it refuses the new game itself.
TEST(FailingDisk, NoNewGameIsMadeWhileTheDiskRefuses) {
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        setGold(kBefore);
        driver.wait(0.5f);
    });
    playGame(save, [&](Driver& driver) {
        driver.waitFor("MenuScene");
        driver.wait(2.5f);  // the button is asleep at first
        watchDisk(save.path(), Mishap::FullDisk);
        driver.tap("restartBtnName");
        driver.tap("LC_yes_btn");
        driver.wait(1);
        EXPECT_TRUE(Driver::sees(newGameRefusal()));
        EXPECT_TRUE(Driver::sees("=" + unsavedWords()));
        EXPECT_FALSE(Driver::sees("LC_yes_btn"));
        EXPECT_FALSE(DBManager::getInstance()->hasWaitingSteps());
        kit::hideCentred();
        driver.wait(1);

        driver.tap("restartBtnName");
        driver.wait(1);
        EXPECT_TRUE(Driver::sees(newGameRefusal()));
        EXPECT_FALSE(Driver::sees("LC_yes_btn"));
        mendDisk(save.path());
    });
    playGame(save, [&](Driver& driver) {
        resumeGame(driver, "MainCastle");
        EXPECT_EQ(profile().getGold(), kBefore);
    });
}

// A small disk of its own, mounted for the test; without the right to mount one, the test is skipped.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& kind) {
        const std::string image = m_notes / "image";
        const std::string command = kind == "tmpfs" ? "mount -t tmpfs -o size=12m tmpfs " + m_place.path()
                                                    : "truncate -s 16M " + image + " && mkfs.ext4 -q -F " + image +
                                                          " && mount -o loop " + image + " " + m_place.path();
        m_isMounted = std::system((command + " 2>/dev/null").c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_isMounted) std::system(("umount " + m_place.path()).c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_isMounted; }
    std::string folder() const { return m_place / "game"; }
    // Writes a file of its own until the disk takes no more.
    void fill() const {
        std::FILE* filler = std::fopen((m_place / "filler").c_str(), "wb");
        std::setvbuf(filler, nullptr, _IONBF, 0);
        for (const std::size_t size : {1 << 16, 1 << 12, 1 << 9, 1}) {
            const std::string block(size, 'x');
            while (std::fwrite(block.data(), 1, size, filler) == size) {
            }
        }
        std::fclose(filler);
    }
    void free() const { std::filesystem::remove(m_place / "filler"); }
    std::uint64_t room() const { return files::freeSpace(m_place.path()); }
    const TempFolder& notes() const { return m_notes; }

private:
    TempFolder m_place;
    TempFolder m_notes;
    bool m_isMounted = false;
};

void playIn(const std::string& folder, const std::function<void(Driver&)>& script) {
    inOwnProcess([&] {
        Driver driver({{.dataDir = folder}});
        script(driver);
        for (const std::string& problem : driver.takeProblems()) ADD_FAILURE() << problem;
    });
}

// On a real disk that fills up, the reserve that the save keeps is let go, the hire that the disk refused lands in the
// room it leaves, and a kill right after costs nothing. Once the disk has room again, the reserve is taken again.
TEST(FailingDisk, OnARealFullDiskTheReserveTakesTheStepsThatWait) {
    for (const char* kind : {"tmpfs", "ext4"}) {
        SCOPED_TRACE(kind);
        const SmallDisk disk(kind);
        if (!disk.isMounted()) GTEST_SKIP() << "no small disk could be mounted here";
        const TempFolder& notes = disk.notes();
        std::filesystem::create_directories(disk.folder());
        playIn(disk.folder(), [&](Driver& driver) {
            enterCastle(driver);
            setGold(kAtLast);
            hireOne(driver);
            EXPECT_TRUE(files::exists(disk.folder() + "/" + DBManager::kReserveFile));
            disk.fill();
            hireOne(driver);
            driver.wait(0.5f);
            EXPECT_FALSE(DBManager::getInstance()->hasWaitingSteps());
            EXPECT_FALSE(showsUnsavedMark());
            EXPECT_FALSE(files::exists(disk.folder() + "/" + DBManager::kReserveFile));
            notes.write("expected", rosterAndGold());
            const auto sizeOf = [&](const char* name) {
                return std::to_string(files::read(disk.folder() + "/" + name).value_or("").size());
            };
            notes.write("used", std::to_string(DBManager::kReserveBytes - disk.room()) +
                                    " bytes of the reserve; the save is " + sizeOf(save_file::kMain) + " bytes");
            endChildProcess(!testing::Test::HasFailure());
        });
        disk.free();
        playIn(disk.folder(), [&](Driver& driver) {
            resumeGame(driver, "MainCastle");
            EXPECT_EQ(rosterAndGold(), files::read(notes / "expected"));
            EXPECT_TRUE(files::exists(disk.folder() + "/" + DBManager::kReserveFile));
        });
        std::cout << kind << ": the refused hire kept " << files::read(notes / "used").value_or("?") << std::endl;
    }
}

}  // namespace
