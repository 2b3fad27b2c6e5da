#include "battle/BattleServices.h"
#include "storage/KeyValueDAO.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Journeys.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"

namespace {

using battle::control;

void meetMonsters(play::Driver& driver) {
    play::enterCastle(driver);
    play::enterDungeon(driver, 1);
    play::springAmbush(driver);
}

void winByTouch(play::Driver& driver) {
    for (int turn = 0; turn < 200 && play::waitForOrders(driver); ++turn) play::giveOrders(driver);
    driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::Idle; },
                     "the party to be back on the map");
    EXPECT_TRUE(battle::world()->enemyList.empty());
    EXPECT_FALSE(battle::world()->livingOf(EnumCampMask::HeroMask).empty());
}

std::string describeFighters() {
    std::string text = engine::formatText("round %d\n", control().getRoundCount());
    for (const RoundActor* actor : battle::world()->everyone()) {
        if (!actor->getIsDead())
            text += engine::formatText("%d %.1f %s\n", actor->getUnitID(), actor->getCurrentHP(), actor->getBuffStr());
    }
    return text + engine::formatText("%d acts", control().getControlActor()->getUnitID());
}

TEST(DungeonBattle, IsWonByTouchAtEitherSpeed) {
    for (const bool fast : {false, true}) {
        playGame([fast](play::Driver& driver) {
            meetMonsters(driver);
            KeyValueDAO::saveIntValue("2xSpeed", 1);
            if (fast) driver.tap("RoundBattleDialog/Button_sudu");
            EXPECT_EQ(engine::scheduler().getTimeScale(), fast ? 2 : 1);
            winByTouch(driver);
        });
    }
}

TEST(DungeonBattle, GoesOnAfterTheGameWasClosed) {
    constexpr char kNote[] = "fightersAtExit";
    const TempFolder save;
    playGame(save, [&](play::Driver& driver) {
        meetMonsters(driver);
        for (int turn = 0; turn < 2 && play::waitForOrders(driver); ++turn) play::giveOrders(driver);
        ASSERT_TRUE(play::waitForOrders(driver));
        KeyValueDAO::saveValue(kNote, describeFighters());
    });
    playGame(save, [&](play::Driver& driver) {
        play::resumeGame(driver, "ScrollMapScene");
        driver.waitUntil([] { return control().isBattleRunning(); }, "the battle to resume");
        EXPECT_EQ(describeFighters(), KeyValueDAO::loadValue(kNote));
        winByTouch(driver);
    });
}

}  // namespace
