/*
 * Checks what a run through the dungeon keeps between battles: blessings, wishes, the queue of
 * accidents, and the effects of map events on heroes and loot. Persistence is tested by writing or
 * reading the key-value store directly, or by calling destroy() and then loading again, so that a
 * value has to survive outside the controller's memory. Event tests go through fire(), which
 * triggers an event by its number and hands it the shared loot list.
 */
#include <set>

#include "model/ItemObject.h"
#include "storage/KeyValueDAO.h"
#include "tests/battle/BattleFixture.h"

namespace {

class RunState : public BattleFixture {
protected:
    RunState() { control().setPlayerAction(PlayerAction::Idle); }

    bool fire(int eventId, int count = 1) {
        return battle::presentation().triggerEvent(eventId, nullptr, m_loot, count, {});
    }

    // It lives as long as the test, so a loop that examines one event at a time has to clear it
    // first.
    BattleUIManager::Loot m_loot;
};

TEST_F(RunState, BlessingsAreRestoredAndFadeAfterTheirLastRoom) {
    KeyValueDAO::saveValue("MapBless", "0_2_5:3_1_0:7_1:");
    control().restoreBless();
    EXPECT_EQ(control().getBlessCount(enumBless::Health), 1);

    // After two checks the 5 of the first entry has become 3, the entry 3_1_0 is gone, and the
    // short entry 7_1 is written back with three fields.
    EXPECT_TRUE(control().updateBlessInfoCheckRoom());
    EXPECT_FALSE(control().updateBlessInfoCheckRoom());
    EXPECT_EQ(KeyValueDAO::loadValue("MapBless"), "0_2_3:7_0_0:");
}

TEST_F(RunState, TheEndOfARunHandsOnItsWishesAndForgetsTheRest) {
    control().addBless(enumBless::Experience, 1, true);
    control().addBless(enumBless::Experience, 1, true);
    EXPECT_EQ(KeyValueDAO::loadIntValue("MapDragCount"), 2);

    control().destroy();
    EXPECT_EQ(PlayerManager::sharedInstance()->getExpBlessCount(), 2);
    // Restoring after destroy() shows that the stored blessings went as well, not just those in
    // memory.
    control().restoreBless();
    EXPECT_EQ(control().getBlessCount(enumBless::Experience), 0);
    EXPECT_EQ(control().getUseDragCount(), 0);
}

TEST_F(RunState, EveryAccidentComesOnceBeforeAnyRepeatsAlsoAcrossRuns) {
    control().setLoginData();
    const int first = control().getNextAccident();
    control().startAccidentSaveDB(first);
    control().setAccidentChoice(2);

    control().destroy();
    control().loadAccidentQueue();
    // Starting from -1 proves that the 2 was read back from the store.
    int choice = -1;
    EXPECT_EQ(control().getCurrentAccident(choice), first);
    EXPECT_EQ(choice, 2);
    std::set<int> seen = {first};
    // The first accident is already in the set, so 24 more draws complete the 25; the draw after
    // them begins the cycle again.
    for (int i = 1; i < 25; ++i) seen.insert(control().getNextAccident());
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(control().getNextAccident(), first);
}

TEST_F(RunState, SpikesHurtOnlyThroughTheShield) {
    RoundActor* actor = hero();
    afflict(actor, BuffShield, 200);
    EXPECT_TRUE(fire(203));
    EXPECT_EQ(actor->getCurrentHP(), 1000);
    // The first spikes took 111 from the shield and left 89. A count of 2 doubles the damage to
    // 222, so 133 gets through and 867 health remains.
    fire(203, 2);
    EXPECT_EQ(actor->getCurrentHP(), 1000 - (222 - 89));
}

TEST_F(RunState, SpikesThatKillCloseTheRanks) {
    RoundActor* weak = hero();
    const RoundActor* strong = hero();
    weak->setCurrentHP(100);
    fire(214);
    playOut();
    EXPECT_EQ(weak->getParent(), nullptr);
    // The survivor moves up from slot 1 to slot 0, while the dead hero is put in the last slot, 3.
    EXPECT_THAT(slotsOf({strong, weak}), testing::ElementsAre(0, 3));
    EXPECT_EQ(strong->getCurrentHP(), 750);
}

TEST_F(RunState, ASingleHealFindsTheNeediestOrNobody) {
    RoundActor* scratched = hero();
    RoundActor* dying = hero();
    scratched->setCurrentHP(600), dying->setCurrentHP(100);
    fire(211);
    EXPECT_EQ(dying->getCurrentHP(), 400);

    // With nobody alive the events still succeed, but they must not touch the dead.
    scratched->setIsDead(true), dying->setIsDead(true);
    for (const int id : {203, 206, 210, 215}) EXPECT_TRUE(fire(id));
    EXPECT_EQ(dying->getCurrentHP(), 400);
}

TEST_F(RunState, TraitsAreGainedAndLost) {
    HeroData* crusader = enlist(career::kCrusader);
    scriptRandom({0});
    // Event 100 takes a trait away, so it fails while the hero has none and succeeds once 109 and
    // 110 have given some.
    EXPECT_FALSE(fire(100));
    EXPECT_TRUE(fire(109));
    EXPECT_TRUE(fire(110));
    EXPECT_TRUE(fire(100));
    ASSERT_EQ(crusader->getCharactors().size(), 1u);
    EXPECT_TRUE(crusader->getCharactors()[0]->isGoodChara());
}

TEST_F(RunState, LootEventsAlwaysYieldSomething) {
    for (const int id : {300, 303, 304, 305, 310, 311, 320, 700, 701, 702}) {
        m_loot.clear();
        EXPECT_TRUE(fire(id));
        ASSERT_FALSE(m_loot.empty()) << id;
        EXPECT_GE(m_loot[0]->getCount(), 1) << id;
    }
    EXPECT_FALSE(fire(0));
    EXPECT_TRUE(fire(5));
    EXPECT_EQ(takeProblems().size(), 1u);
}

}  // namespace
