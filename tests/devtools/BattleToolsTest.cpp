#include "app/Loading.h"
#include "battle/BattleServices.h"
#include "config/GameData.h"
#include "devtools/TestManager.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"

namespace {

using battle::control;

TEST(BattleTest, QueuesOnlyTheGroupsOfARoom) {
    TestManager& test = *TestManager::sharedInstance();
    test.createMapNodeFromStr("group(20000:20100)#chest(201)||Group(1)#groups(2)|group[3](22000");
    std::vector<std::vector<int>> groups(3);
    for (std::vector<int>& group : groups) test.popGroup(group);
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{{20000, 20100}, {22000}, {}}));
}

TEST(BattleTest, FightsEveryGroupOfALevelAndReturnsToTheCastle) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        baseLevelInfo level;
        level.groupid = 9999, level.room1 = "group(20000)", level.room4 = "group(20000:20000)";
        GameData::addLevelInfo2Map(level);
        TestManager& test = *TestManager::sharedInstance();
        test.setTestLevel(level.groupid);
        EXPECT_FALSE(test.startTest()) << "no team is prepared";

        PlayerManager& player = *PlayerManager::sharedInstance();
        for (HeroData* hero : player.getRoster()) player.pushPreparedHero(hero);
        ASSERT_TRUE(test.startTest());
        engine::director().replaceScene(RoundBattleScene::createScene());
        driver.waitUntil([] { return battle::world() && battle::world()->enemyList.size() == 3; }, "the second group");
        driver.waitFor("MainCastle");
        EXPECT_FALSE(test.getStartTestMode());
        EXPECT_EQ(engine::scheduler().getTimeScale(), 1);
    });
}

TEST(BattleDebugPanel, SetsUpClearsAndRestartsAStandaloneBattle) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        PlayerManager::sharedInstance()->setIsGmShow(true);
        Loading::gotoLoadingScene(JUMP_TEST_BATTLE);
        driver.waitFor("RoundBattleScene");
        driver.tap("developerPanelButton");
        for (const char* button : {"knight#0", "dragonGirl", "demonhunter", "lab1", "lab2", "triggerEvent",
                                   "showQuestion", "start game", "damageEnemy"}) {
            driver.tap(button);
        }
        EXPECT_EQ(battle::world()->enemyList.at(1)->getCurrentHP(), 1);

        driver.waitUntil(
            [] {
                return control().isBattleRunning() &&
                       control().getControlActor()->getRoundState() == enumRoundState::WaitingForPlayer;
            },
            "the hero's turn");
        driver.tap("clearMonster");
        EXPECT_FALSE(control().isBattleRunning());
        for (const RoundActor* actor : control().getRoundActorQueue()) EXPECT_TRUE(actor->isOnHeroSide());

        driver.tap("temple1");
        driver.tap("start game");
        EXPECT_TRUE(control().isBattleRunning());
    });
}

}  // namespace
