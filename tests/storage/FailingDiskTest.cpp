// The disk fills up or is locked in the middle of a run, and later comes back.

#include <gmock/gmock.h>

#include "app/Messages.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "storage/StorageKeys.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/TownErrands.h"
#include "tests/play/rough/Mishap.h"
#include "tests/support/Heard.h"
#include "tests/support/PlayFixture.h"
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

}  // namespace
