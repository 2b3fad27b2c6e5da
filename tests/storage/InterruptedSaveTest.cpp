#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "tests/play/Process.h"
#include "tests/play/rough/Mishap.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using play::Mishap;

namespace {

DBManager& save() {
    return *DBManager::getInstance();
}

void openSaveIn(const TempFolder& folder) {
    files::setWritablePath(folder.path());
    ASSERT_TRUE(save().openSave());
}

void store(const std::string& state) {
    KeyValueDAO::saveValue("purse", state);
    KeyValueDAO::saveValue("bag", state + std::string(2000, ' '));  // enough to grow the file
}

std::string stored() {
    return KeyValueDAO::loadValue("purse") + ' ' + KeyValueDAO::loadValue("bag").substr(0, 3);
}

// What `look` finds after the mishap has struck `work` at its first write, its second, and so on to its last.
std::set<std::string> outcomes(Mishap mishap, const std::function<void()>& work,
                               const std::function<std::string()>& look) {
    std::set<std::string> found;
    bool struck = true;
    for (int moment = 1; struck; ++moment) {
        const TempFolder folder;
        struck = !play::succeedsInChildProcess([&] {
            openSaveIn(folder);
            KeyValueDAO::saveValue("purse", "old");
            KeyValueDAO::saveValue("bag", "old");
            files::write(folder / "map", "old");
            play::watchDisk(folder.path(), mishap, moment);
            work();
            return play::diskChanges() < moment;
        });
        play::mendDisk(folder.path());
        openSaveIn(folder);
        found.insert(look());
        save().closeDB();
    }
    return found;
}

TEST(InterruptedSave, AStepIsStoredWholeWithItsMapOrNotAtAll) {
    const auto step = [] {
        save().setStoresByStep(true);
        save().writeWithStep(files::writablePath() + "map", "new");
        store("new");
        director().step();  // hands the step over to be stored
        director().step();  // and takes it back
    };
    const auto look = [] { return stored() + ' ' + files::read(files::writablePath() + "map").value_or(""); };
    for (const Mishap mishap : {Mishap::Kill, Mishap::FullDisk, Mishap::ReadOnlyDisk})
        EXPECT_THAT(outcomes(mishap, step, look), testing::ElementsAre("new new new", "old old old"));
}

// As the start does with what it wrote: its first picture is drawn before any of it is stored.
TEST(InterruptedSave, AStepHeldOverTheNextIsStoredWholeAsTheOneAfterBegins) {
    const auto start = [] {
        save().setStoresByStep(true);
        store("new");
        save().storeStepWithTheNext();
        for (int step = 0; step < 3; ++step) director().step();
    };
    EXPECT_THAT(outcomes(Mishap::Kill, start, stored), testing::ElementsAre("new new", "old old"));

    const TempFolder folder;
    EXPECT_TRUE(play::succeedsInChildProcess([&] {
        openSaveIn(folder);
        play::watchDisk(folder.path());
        save().setStoresByStep(true);
        store("new");
        save().storeStepWithTheNext();
        const int written = play::diskChanges();
        director().step();
        const bool waited = play::diskChanges() == written;
        director().step();
        director().step();
        return waited && play::diskChanges() > written && stored() == "new new";
    }));
}

// The step goes to the disk while the next one runs, and whatever that one writes reaches the disk after it.
TEST(InterruptedSave, WhatTheNextStepWritesLandsAfterTheStepBeingStored) {
    const TempFolder folder;
    EXPECT_TRUE(play::succeedsInChildProcess([&] {
        openSaveIn(folder);
        save().setStoresByStep(true);
        save().writeWithStep(files::writablePath() + "map", "new");
        store("new");
        std::mutex seenInUse;
        std::vector<std::string> seen;  // the name of each file put in place, and by which thread
        files::setDiskSeam([&, game = std::this_thread::get_id()](files::DiskCall call, const std::string& path) {
            const std::lock_guard lock(seenInUse);
            if (call == files::DiskCall::Rename) {
                const bool byTheGame = std::this_thread::get_id() == game;
                seen.push_back(std::filesystem::path(path).filename().string() + (byTheGame ? " by the game" : ""));
            }
            return true;
        });
        director().step();
        files::write(files::writablePath() + "settings", "after the step");
        files::setDiskSeam({});
        const std::vector<std::string> inOrder{"map.staged", "map", "settings by the game"};
        return seen == inOrder && stored() == "new new" && files::read(files::writablePath() + "map") == "new";
    }));
}

TEST(InterruptedSave, ACloudSwapLeavesOneSaveOrTheOther) {
    const auto swap = [] {
        save().createDBByTable({{"KeyValueInfo", "<<purse|-new|->><<bag|-new|->>"}});
        save().exchangeDBToCloud();
    };
    EXPECT_THAT(outcomes(Mishap::Kill, swap, stored), testing::ElementsAre("new new", "old old"));
}

// Steps that the disk refused wait, from the first refusal on, until the disk takes them or the game lets them go:
// then it reads what the disk holds again.
TEST(InterruptedSave, RefusedStepsWaitUntilTheDiskTakesThemOrTheyAreDropped) {
    constexpr std::int64_t kFirstRefusal = 5000, kLater = 9000;
    for (const bool isDropped : {false, true}) {
        SCOPED_TRACE(isDropped ? "dropped" : "stored once the disk takes writes");
        const TempFolder folder;
        EXPECT_TRUE(play::succeedsInChildProcess([&] {
            std::int64_t now = 0;
            clock::setSource([&now] { return now; });
            openSaveIn(folder);
            save().setStoresByStep(true);
            const auto playStep = [](const std::string& state) {
                KeyValueDAO::saveValue("purse", state);
                director().step();  // hands the step over to be stored
                director().step();  // and takes it back
            };
            playStep("old");
            const bool storedAtFirst = !save().hasWaitingSteps();
            play::watchDisk(folder.path(), Mishap::FullDisk);
            now = kFirstRefusal;
            playStep("new");
            now = kLater;
            playStep("newer");
            const bool waits = !save().storeWaitingSteps() && save().hasWaitingSteps() &&
                               save().waitingSince() == kFirstRefusal && KeyValueDAO::loadValue("purse") == "newer";
            play::mendDisk(folder.path());
            if (isDropped) save().dropWaitingSteps();
            const bool settled = (isDropped || save().storeWaitingSteps()) && !save().hasWaitingSteps() &&
                                 save().waitingSince() == 0 &&
                                 KeyValueDAO::loadValue("purse") == (isDropped ? "old" : "newer");
            save().setStoresByStep(false);
            return storedAtFirst && waits && settled;
        }));
        openSaveIn(folder);
        EXPECT_EQ(KeyValueDAO::loadValue("purse"), isDropped ? "old" : "newer");
        save().closeDB();
    }
}

}  // namespace
