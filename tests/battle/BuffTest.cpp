/*
 * Afflicts fighters with buffs and checks what reaches their health, damage and save text. Time
 * moves by two separate calls: roundUpdate plays the holder's turn, where poison and regeneration
 * act, while onReceivedCheckRound ends a one-round damage bonus. Once a bonus goes, damage must
 * return to its unbuffed value, and getBuffStr shows which buffs would be saved.
 */
#include "config/StringManager.h"
#include "tests/battle/BattleFixture.h"

namespace {

using testing::ElementsAre;

class Buffs : public BattleFixture {};

TEST_F(Buffs, WoundsStackToFourAndActOnTheHoldersTurn) {
    RoundActor* actor = hero();
    for (int i = 0; i < 6; ++i) afflict(actor, BuffPoison, 10.f + static_cast<float>(i), 2);
    afflict(actor, BuffRegen, 50, 1);
    actor->onReceivedCheckRound();

    actor->roundUpdate();
    // Six poisons of 10 to 15 count as four of the first strength: 4 x 10 = 40 lost a turn. The
    // one-round regeneration still acts here, because the round check above does not use it up.
    EXPECT_FLOAT_EQ(actor->getCurrentHP(), 1000 - 40 + 10);
    EXPECT_FALSE(actor->isHoldBuff(BuffRegen));
    actor->roundUpdate();
    actor->roundUpdate();
    EXPECT_FLOAT_EQ(actor->getCurrentHP(), 930);
}

TEST_F(Buffs, RageIsRecomputedForEachStack) {
    RoundActor* actor = monster();
    afflict(actor, BuffRoundRage), afflict(actor, BuffRoundRage), afflict(actor, BuffVengeance);
    EXPECT_FLOAT_EQ(actor->getDamage(), 180);
    actor->recover(1, false);
    EXPECT_FLOAT_EQ(actor->getDamage(), 100);
}

TEST_F(Buffs, ABuffClearedTwiceInATurnIsWithdrawnOnce) {
    RoundActor* actor = hero();
    afflict(actor, BuffDamageUp, 0.5f, 1);
    EXPECT_TRUE(actor->clearBuffById(BuffDamageUp));
    EXPECT_FALSE(actor->clearBuffByType(EnumBuffEffectType::BuffBenefit, false));
    actor->onReceivedCheckRound();
    // A bonus of 0.5 turns 100 into 150. The round check is a third chance to take it back;
    // withdrawing it twice would leave 50.
    EXPECT_EQ(actor->getDamage(), 100);
}

TEST_F(Buffs, ABrokenShieldAbsorbsNothingMoreAndIsNotSaved) {
    RoundActor* actor = hero();
    // This reference keeps the shield alive after it breaks, so it can be asked again below.
    const engine::RefPtr<Buff> shield = afflict(actor, BuffShield, 100);
    std::vector<int> hits = {30, 90};
    EXPECT_EQ(shield->absorbDamage(hits), 100);
    // The shield spends 30 on the first hit, which leaves the list, and its last 70 on the second:
    // 90 - 70 = 20.
    EXPECT_THAT(hits, ElementsAre(20));

    EXPECT_EQ(shield->absorbDamage(hits), 0);
    formation().handleDamage(actor, {50});
    EXPECT_EQ(actor->getCurrentHP(), 950);
    EXPECT_EQ(actor->getBuffStr(), "|0_0:|");
}

TEST_F(Buffs, OutlastARecomputationOfTheHero) {
    HeroData* crusader = enlist(career::kCrusader);
    RoundActor* actor = field(crusader);
    const float unbuffed = actor->getDamage();
    afflict(actor, BuffDamageUp, 0.5f, 1);

    actor->refreshBattleData(crusader, false);
    // An unchanged figure would mean the recomputation lost the bonus, a larger one that it was
    // applied twice.
    EXPECT_FLOAT_EQ(actor->getDamage(), unbuffed * 1.5f);
    actor->onReceivedCheckRound();
    EXPECT_FLOAT_EQ(actor->getDamage(), unbuffed);
}

TEST_F(Buffs, OnlyWoundsRegenerationAndShieldsOutlastTheBattle) {
    RoundActor* actor = hero();
    for (const EnumBuffID id : {BuffStun, BuffBleed, BuffDamageUp, BuffShield}) afflict(actor, id, 1);
    actor->clearBattleBuff();
    actor->clearBuffWhenCheckRound();
    EXPECT_EQ(actor->getBuffStr(), "3_2_1_1.000000_1:3_21_0_1.000000_1:|0_0:|");
    // The text alone would not show whether the damage bonus was withdrawn from the fighter or
    // merely left unsaved.
    EXPECT_EQ(actor->getDamage(), 100);
}

TEST_F(Buffs, TheSaveTextRoundTripsAndDamagedEntriesAreSkipped) {
    const std::string saved = "2_1_1_35.500000_2:2_12_0_0.500000_1:|9001_2:0_0:|350:";
    RoundActor* actor = hero({{}});
    actor->loadBuffStr(saved);
    EXPECT_EQ(actor->getBuffStr(), saved);
    EXPECT_EQ(actor->getDamage(), 250);

    RoundActor* other = hero();
    other->loadBuffStr("1_2:1_40_0_1_1:1_1_1_1e30_1:1_0_1_0_1:|x:5_1:|99999:");
    // Only the last entry of the first section survives; loading goes on past the bad ones, and
    // its 0 is written back with six decimals.
    EXPECT_EQ(other->getBuffStr(), "1_0_1_0.000000_1:|0_0:|");
    EXPECT_EQ(takeProblems().size(), 5u);
}

// The save is read back whatever language the player reads, so its figures keep the point where the screen shows a
// comma.
TEST_F(Buffs, SavedFiguresKeepThePointInALanguageThatShowsAComma) {
    const std::string saved = "2_1_1_35.500000_2:2_12_0_0.500000_1:|9001_2:0_0:|350:";
    ASSERT_TRUE(StringManager::sharedInstance()->switchPack("de"));
    RoundActor* actor = hero({{}});
    actor->loadBuffStr(saved);
    HeroData* recruit = enlist(career::kKnight);
    recruit->setMapPropertyByStr("3_0.250000_0.125000");
    const std::string buffs = actor->getBuffStr(), shown = engine::formatShown("%.1f", 2.5);
    const std::string mapProperties = recruit->getMapPropertyStr();
    // The language is shared, so the texts are taken under de and the pack is put back before they
    // are checked.
    StringManager::sharedInstance()->switchPack("en");

    EXPECT_EQ(shown, "2,5");
    EXPECT_EQ(buffs, saved);
    EXPECT_EQ(mapProperties, "3_0.250000_0.125000");
}

TEST_F(Buffs, SelfDestructionHitsEveryHeroAndARiggedCorpseItsOwnSide) {
    RoundActor* victim = hero();
    victim->setMaxHP(5000), victim->setCurrentHP(5000);
    RoundActor* bomb = monster();
    const RoundActor* neighbour = monster();
    bomb->setMaxHP(3500);
    afflict(bomb, BuffSelfDestruct), afflict(bomb, BuffDeathBlast, 0.1f);

    bomb->roundUpdate();
    playOut();
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(victim->getCurrentHP(), 3000);
    // The blast is a share of the bomb's maximum health: 0.1 x 3500 = 350, and 1000 - 350 = 650.
    EXPECT_EQ(neighbour->getCurrentHP(), 650);
    EXPECT_EQ(neighbour->getStandingSlot(), 0);
}

TEST_F(Buffs, EveryCaptiveIsSettledAfterTheBattle) {
    for (const EBattleResult result : {EBattleResult::Won, EBattleResult::Escaped}) {
        openArena();
        monster();
        for (RoundActor* captive : {hero(), hero(), hero()}) afflict(captive, BuffCaptive);
        formation().checkBetrayHero(result);
        EXPECT_EQ(m_arena->heroList.size(), 3u);
        EXPECT_EQ(m_arena->livingOf(HeroMask).size(), result == EBattleResult::Won ? 3u : 0u);
    }
}

// A hero raised or healed to full health holds all of it, the part of a point included, so that it never shows one
// point short of its most; a smaller share heals whole points only.
TEST_F(Buffs, ARecoveryToFullHealthFillsTheWholeOfIt) {
    struct Case {
        float fraction;
        bool fallen;
        float health;
    };
    // Half of 994.6 is 497.3, which heals 497. The standing hero starts at 300, so the full share
    // is also capped at the maximum.
    for (const Case test : {Case{1, true, 994.6f}, Case{1, false, 994.6f}, Case{0.5f, true, 497}}) {
        RoundActor* actor = hero();
        actor->setMaxHP(994.6f);
        actor->setCurrentHP(test.fallen ? 0 : 300);
        actor->setIsDead(test.fallen);
        actor->recover(test.fraction, true);
        EXPECT_FLOAT_EQ(actor->getCurrentHP(), test.health) << test.fraction << (test.fallen ? " fallen" : " standing");
    }
}

}  // namespace
