/*
 * Checks how a computer-controlled fighter spends its turn: on a skill, a swap of places or a
 * pass. The tests build a small battle with the fixture's helpers and hand the fighter to
 * decide(), which makes it the acting one, lets it take one turn and returns the chosen skill. A
 * decision changes the fighter itself, so later steps of a test build on the slot and cool-downs
 * that earlier ones left.
 */
#include "battle/ai/SpecialMonsters.h"
#include "tests/battle/BattleFixture.h"

namespace {

using enum enumSkillAI;

class FighterAI : public BattleFixture {
protected:
    // The skill that the fighter picks; null when it swaps or passes.
    static const SkillData* decide(RoundActor* actor) {
        control().setControlActor(actor, true);
        actor->setRoundState(enumRoundState::Ready);
        actor->takeRoundAction();
        return actor->hasYetToAct() ? actor->getSelectedSkill() : nullptr;
    }
};

TEST_F(FighterAI, ARuleRaisesASkillOrStrikesItOut) {
    struct Case {
        const char* target;
        enumSkillAI rule;
        float holdsFor;
        float failsFor;
    };
    // The fighter is second of two, at half health and shielded. Of three heroes the first likes the front.
    const Case cases[] = {
        {"5", HealthBelow, 0.6f, 0.5f}, {"~@", HealthBelow, 0.8f, 0.7f},      {"@", HealthBelow, 0.6f, 0.4f},
        {"5", HealthAbove, 0.4f, 0.5f}, {"5", NoTargetHoldsBuff, 1, 21},      {"~@", TargetHoldsBuff, 21, 1},
        {"5", AlliesAtMost, 2, 1},      {"5", AlliesAtLeast, 2, 3},           {"5", OpponentsAtLeast, 3, 4},
        {"5", SlotAtMost, 1, 0},        {"5", OpponentInPreferredSlot, 0, 1}, {"5", InMostHurtSlots, 2, 1},
    };
    for (const Case& test : cases) {
        for (const bool holds : {true, false}) {
            openArena();
            hero()->setPreferSlot(enumStandPrefer::Front);
            hero(), hero(), monster();
            RoundActor* actor = monster(
                {{.damage = 1},
                 {.target = test.target, .rule = test.rule, .ruleValue = holds ? test.holdsFor : test.failsFor}});
            actor->setCurrentHP(500);
            afflict(actor, BuffShield, 1);
            EXPECT_EQ(decide(actor), actor->getSkillDataBySlot(holds ? 1 : 0))
                << static_cast<int>(test.rule) << test.target;
        }
    }
}

TEST_F(FighterAI, SkipsWhatIsCoolingDownDrawsTiesAndOtherwisePasses) {
    hero();
    RoundActor* actor = monster({{.score = 2}, {.score = 2}, {.score = 5}});
    actor->getSkillDataBySlot(2)->cdLeft = 1;
    for (const int slot : {0, 1}) {
        // Equal scores share the roll evenly: 0.25 draws slot 0 and 0.75 draws slot 1. The better
        // score in slot 2 stays out while it cools down.
        scriptRandom({0.25 + 0.5 * slot});
        EXPECT_EQ(decide(actor), actor->getSkillDataBySlot(slot));
    }

    // The only hero stands in slot 0, so a skill aimed at slot 3 finds nobody.
    RoundActor* helpless = monster({{.target = "3"}});
    EXPECT_EQ(decide(helpless), nullptr);
    EXPECT_TRUE(helpless->getJustDoNothng());
}

TEST_F(FighterAI, SwapsForABetterStandUnlessASuperSkillIsReady) {
    hero();
    RoundActor* archer = monster({{.launch = "1"}, {.launch = "1"}, {.score = 10}});
    const RoundActor* brute = monster({{.launch = "0"}});
    EXPECT_EQ(decide(archer), archer->getSkillDataBySlot(2));

    archer->getSkillDataBySlot(2)->cdLeft = 1;
    // With the strong skill cooling down, the archer would gain from slot 1, but a running
    // exchange cool-down keeps it in slot 0.
    archer->setExchangeCd(1);
    decide(archer);
    EXPECT_EQ(archer->getStandingSlot(), 0);

    archer->setExchangeCd(0);
    decide(archer);
    EXPECT_THAT(slotsOf({brute, archer}), testing::ElementsAre(0, 1));
    EXPECT_EQ(archer->getExchangeCd(), 10);
}

TEST_F(FighterAI, TheSwallowerEatsOnlyAWorshipperAndOnlyWhenHurt) {
    constexpr int kSwallow = 236;
    hero();
    RoundActor* swallower = formation().createActor(MonSwallower::kFamily, 0, true, 1);
    formation().loadUnit2BattleGround(swallower, 0);
    monster();
    const RoundActor* worshipper = place(20900);
    // With no cool-down left, health is what differs between the refusal below and the swallowing
    // after it.
    swallower->getSkillById(kSwallow)->cdLeft = 0;

    EXPECT_NE(decide(swallower), swallower->getSkillById(kSwallow));
    swallower->setCurrentHP(swallower->getMaxHP() * 0.79f);
    ASSERT_EQ(decide(swallower), swallower->getSkillById(kSwallow));
    EXPECT_THAT(swallower->getSelectedSkill()->m_protentialTargets, testing::ElementsAre(worshipper));
}

}  // namespace
