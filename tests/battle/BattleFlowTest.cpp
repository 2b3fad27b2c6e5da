/*
 * Plays battles through the turn controller and checks what they leave behind: who acts when,
 * where fighters stand, what traits do, and what a saved battle brings back. A test fills the
 * arena with hero() and monster(), changes speed, health, traits or buffs, and only then starts
 * the first turn or calls the controller's steps by hand. Simulated time then moves on in
 * runUntil, playOut or step until a state is reached. Tests with a table of cases open a new arena
 * for each case, so a fighter's pointer belongs to one pass of the loop.
 */
#include "app/Messages.h"
#include "battle/view/HpBar.h"
#include "dungeon/map/MapManager.h"
#include "tests/battle/BattleFixture.h"

namespace {

using testing::ElementsAre;
using Fighter = const RoundActor&;

class BattleFlow : public BattleFixture {
protected:
    // Lets `actor` act first in every round, and starts the battle.
    void startWith(RoundActor* actor) {
        actor->setSpeed(99);
        m_arena->startFirstTurn();
    }
    // ASSERT_TRUE leaves only this function and not the calling test, so after a timeout the
    // caller's own checks still run on whatever state was reached.
    static void reachRound(int round) {
        control().setIsAutoFight(true);
        ASSERT_TRUE(runUntil([=] { return control().getRoundCount() >= round; }, 200));
    }
};

// Neighbouring places are 153 apart: slot 3 lies 3 * 153 = 459 beyond slot 0 on either side, so
// 545 - 459 = 86 and 834 + 459 = 1293.
TEST_F(BattleFlow, SlotsLieOnEitherSideOfTheMiddle) {
    const auto x = [](int slot, EnumCampMask camp, int size = 1) {
        return formation().getPosByStandingSlot(slot, camp, size).x;
    };
    // The last value is for a fighter of size 4: 1063 is about midway between enemy slots 0 and 3,
    // as (834 + 1293) / 2 = 1063.5.
    EXPECT_THAT((std::vector{x(3, HeroMask), x(0, HeroMask), x(0, EnemyMask), x(3, EnemyMask), x(4, EnemyMask, 4)}),
                ElementsAre(86, 545, 834, 1293, 1063));
    control().setHeroFace(EFaceOritation::Left);
    EXPECT_EQ(x(0, HeroMask), 834);
}

// `eager` beats quick's 200 by its trait alone, as its speed is left like that of `slow` and
// `tied`. Those two are level, and the scripted number decides between them: 0.7 puts the monster
// first, 0.2 the hero.
TEST_F(BattleFlow, TheFastestActsFirstAndACoinSettlesTies) {
    RoundActor* slow = hero();
    RoundActor* eager = hero();
    RoundActor* tied = monster();
    RoundActor* quick = monster();
    quick->setSpeed(200);
    give(eager, trait::kFirstStrike);

    scriptRandom({0.7});
    control().getAQFirstActor();
    EXPECT_THAT(control().getRoundActorQueue(), ElementsAre(eager, quick, tied, slow));
    control().prepareToBattle(m_arena);
    scriptRandom({0.2});
    control().getAQFirstActor();
    EXPECT_THAT(control().getRoundActorQueue(), ElementsAre(eager, quick, slow, tied));
}

TEST_F(BattleFlow, TasksWaitForTheirDelayOrTheirMoment) {
    RoundActor* first = hero();
    RoundActor* second = hero();
    std::vector<engine::Object*> seen;
    engine::notifications().observe(m_arena.get(), msg::kRoleDead,
                                    [&](engine::Object* actor) { seen.push_back(actor); });

    // runLast turns the order round: `first` is pushed before `second` but is notified after it.
    control().pushCondtionTask(enumActionType::Notice, 0, 0, first, event_param::kCloseupOver)->runLast = true;
    control().pushCondtionTask(enumActionType::Notice, 0, 0, second, event_param::kCloseupOver);
    // True although both tasks still wait: a task bound to a moment does not hold up the action,
    // whereas the timed one below makes this call return false until its delay is over.
    EXPECT_TRUE(control().updateAndRunAction(1));
    control().catchCondition(event_param::kCloseupOnhit);
    EXPECT_TRUE(seen.empty());
    control().catchCondition(event_param::kCloseupOver);
    EXPECT_THAT(std::exchange(seen, {}), ElementsAre(second, first));

    // With steps of one second, the delay of 1.5 is not over after the first step and is over
    // after the second. The task still counts as running after the third and is gone after the
    // fourth.
    control().pushTimeTask(enumActionType::Notice, 1, 1.5f, first);
    EXPECT_FALSE(control().updateAndRunAction(1));
    EXPECT_TRUE(control().updateAndRunAction(1));
    EXPECT_THAT(seen, ElementsAre(first));
    control().updateAndRunAction(1);
    EXPECT_EQ(control().checkRunningTask(), 1);
    control().updateAndRunAction(1);
    EXPECT_EQ(control().checkRunningTask(), 0);
}

TEST_F(BattleFlow, TheLivingStepForwardWhenTheCloseUpEnds) {
    RoundActor* user = hero();
    RoundActor* front = monster();
    const RoundActor* back = monster();
    use(user, {.damage = 10});
    // The slot changes with the blow, the place on the ground only later: 987 is still slot 1, 834
    // + 153. During a close-up a fighter's x does not tell where it belongs.
    EXPECT_EQ(back->getStandingSlot(), 0);
    EXPECT_EQ(back->getPositionX(), 987);
    playOut();
    EXPECT_NEAR(back->getPositionX(), 834, 1);
    EXPECT_EQ(front->getParent(), nullptr);
    EXPECT_EQ(user->getParent(), &formation());
    EXPECT_EQ(user->getRoundState(), enumRoundState::TurnOver);
}

// The ranks close only when someone alive stands behind one of the fallen.
TEST_F(BattleFlow, TheRanksCloseOnlyOverTheFallen) {
    // `front` is in slot 0 and `back` in slot 2. With the fallen in slot 3 nobody stands behind it
    // and both stay; with the fallen in slot 1, `back` moves up from 2 to 1.
    for (const auto& [fallenSlot, slots] : {std::pair{3, std::vector{0, 2}}, {1, {0, 1}}}) {
        openArena();
        RoundActor* front = hero();
        RoundActor* back = hero();
        RoundActor* fallen = hero();
        back->setStandingSlot(2);
        fallen->setStandingSlot(fallenSlot);
        fallen->setIsDead(true);
        control().addJustDeadRole(fallen);
        EXPECT_TRUE(control().clearOutDeadRole(true));
        EXPECT_EQ(slotsOf({front, back}), slots) << "fallen in slot " << fallenSlot;
    }
}

TEST_F(BattleFlow, AFighterKeepsItsHueThroughACloseUp) {
    RoundActor* target = monster();
    target->setArmatureHue(1);
    const engine::Sprite* picture = target->getArmature()->getDisplays().front();
    // Holding a reference keeps the state object alive, so the comparison at the end cannot match
    // a new object at the same address. The check for null matters too, since two missing states
    // would compare equal.
    const engine::RefPtr<engine::ProgramState> hue = picture->getProgramState();
    ASSERT_TRUE(hue);
    use(hero(), {.damage = 1});
    playOut();
    EXPECT_EQ(picture->getProgramState(), hue);
}

// Places go from the right end leftwards in target order; a user that is not among the targets takes the place
// before the first target ranked behind it, or else the last one.
TEST_F(BattleFlow, AlliesLineUpOnTheStageInTargetOrder) {
    // xs has one value for each member of the side, in the order of creation, measured from the
    // middle of the window. Places are 160 apart: 80 and -80 for two, 240 down to -240 for four.
    struct Case {
        int sideSize, user;
        std::string target;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {2, 0, "-5", {80, -80}},
        {2, 1, "-5", {80, -80}},
        {4, 1, "~@", {240, 80, -80, -240}},
    };
    for (const auto& [sideSize, user, target, xs] : cases) {
        openArena();
        hero();
        std::vector<RoundActor*> side(sideSize);
        for (RoundActor*& actor : side) actor = monster();
        use(side[user], {.target = target, .selfEffect = "shield(1)[1]"});
        control().updateAndRunAction(engine::Director::kStepSeconds);
        std::vector<float> seen(side.size());
        std::ranges::transform(side, seen.begin(), [](const RoundActor* actor) {
            return actor->getPositionX() - engine::winSize().width / 2;
        });
        EXPECT_EQ(seen, xs) << target << " from slot " << user;
    }
}

// A blow of damage 1 takes 100. It kills the monster that has 50 health while the thorns take the
// hero's last point, and with both sides fallen the battle counts as won. The monster with 1000
// lives on, so the battle is lost.
TEST_F(BattleFlow, VictoryComesBeforeDefeat) {
    for (const float monsterHp : {50.f, 1000.f}) {
        openArena();
        RoundActor* last = hero({{.damage = 1}});
        RoundActor* thorny = monster();
        last->setCurrentHP(1), thorny->setCurrentHP(monsterHp);
        give(thorny, trait::kThorns);
        control().setIsAutoFight(true);
        startWith(last);
        ASSERT_TRUE(runUntil([this] { return m_arena->result.has_value(); }));
        EXPECT_EQ(m_arena->result, monsterHp < 100 ? EBattleResult::Won : EBattleResult::Lost);
    }
}

// The enemy strikes first in both rounds, 100 each time, so the stunned hero is down to 800 when
// it first waits for orders in round 2. The companion is the fastest and has a skill, yet the
// enemy's full 1000 shows that it never struck.
TEST_F(BattleFlow, AStunCostsOneTurnAndCompanionsNeverAct) {
    RoundActor* stunned = hero();
    RoundActor* companion = hero({{.damage = 1}});
    RoundActor* enemy = monster({{.damage = 1}});
    companion->setIsNoSkill(true), companion->setSpeed(100);
    afflict(stunned, BuffStun, 0, 1);
    startWith(enemy);

    ASSERT_TRUE(waitForOrders(stunned));
    EXPECT_EQ(control().getRoundCount(), 2);
    EXPECT_EQ(stunned->getCurrentHP(), 800);
    EXPECT_EQ(enemy->getCurrentHP(), 1000);
}

TEST_F(BattleFlow, AMissingBodyOrRowHangsNoTurn) {
    // One monster has a row whose animation does not exist and whose skill list begins with an id
    // that gets no row here. The other, kMonster + 2, gets no row in this test.
    actorConfigInfo unseen = plainRow(kMonster);
    unseen.anim_right = "anim/monster/nothing";
    unseen.skill = "777777:" + std::to_string(addSkillRow({.damage = 6, .selfEffect = "shield(1)[1]"}));
    GameData::addActorInfo2Map(kMonster + 1, unseen);
    hero();
    formation().loadUnit2BattleGround(formation().createActor(kMonster + 1, 0, true, 0), 0);
    formation().loadUnit2BattleGround(formation().createActor(kMonster + 2, 0, true, 0), 1);

    control().setIsAutoFight(true);
    m_arena->startFirstTurn();
    EXPECT_TRUE(runUntil([this] { return m_arena->result == EBattleResult::Lost; }));
    EXPECT_FALSE(takeProblems().empty());
}

// ---- Traits

TEST_F(BattleFlow, BattleTraitsActOnceTheHeroHasSpoken) {
    using Check = std::function<bool(const RoundActor& holder, const RoundActor& ally)>;
    // Each check is made twice, false when the holder enters its trait phase and true once a hero
    // waits for orders, so the effect must fall between the two. The ally starts at 500 health and
    // the holder in slot 0 with a poison of 10: kInspiring makes 500 into 600, and kFestering 10
    // into 15.
    const std::pair<int, Check> cases[] = {
        {trait::kProtector, [](Fighter, Fighter ally) { return ally.isHoldBuff(BuffShield); }},
        {trait::kInspiring, [](Fighter, Fighter ally) { return ally.getCurrentHP() == 600; }},
        {trait::kSelfCure, [](Fighter holder, Fighter) { return !holder.isHoldBuff(BuffPoison); }},
        {trait::kFestering, [](Fighter holder, Fighter) { return holder.getBuffById(BuffPoison)->getValue() == 15; }},
        {trait::kTreacherous, [](Fighter, Fighter ally) { return ally.getCurrentHP() < 500; }},
        {trait::kRestless, [](Fighter holder, Fighter) { return holder.getStandingSlot() == 1; }},
        {trait::kHesitant, [](Fighter holder, Fighter) { return holder.getJustDoNothng(); }},
    };
    for (const auto& [traitId, happened] : cases) {
        SCOPED_TRACE(traitId);
        openArena();
        RoundActor* holder = hero();
        RoundActor* ally = hero();
        holder->setSpeed(50), ally->setCurrentHP(500);
        afflict(holder, BuffPoison, 10);
        give(holder, traitId);
        startWith(monster());

        ASSERT_TRUE(runUntil([=] { return holder->getRoundState() == enumRoundState::TraitAction; }));
        EXPECT_FALSE(happened(*holder, *ally));
        ASSERT_TRUE(
            runUntil([] { return control().getControlActor()->getRoundState() == enumRoundState::WaitingForPlayer; }));
        EXPECT_TRUE(happened(*holder, *ally));
    }
}

// Each blow takes 100, so the actor's own and one extra in round 1 leave 800 when round 2 begins.
// 900 would mean no extra action, 700 that the extra one had earned another.
TEST_F(BattleFlow, AnExtraActionComesOnceATurn) {
    for (const int traitId : {trait::kSecondWind, trait::kDoubleAction}) {
        openArena();
        RoundActor* actor = hero({{.damage = 1}});
        const RoundActor* enemy = monster();
        give(actor, traitId);
        startWith(actor);
        reachRound(2);
        EXPECT_EQ(enemy->getCurrentHP(), 800) << traitId;
    }
}

TEST_F(BattleFlow, MonsterTraitsActOnTheirTurnOrRound) {
    struct Case {
        int traitId;
        float health;
        int round;
        std::function<bool(const RoundActor&)> holds;
    };
    const Case cases[] = {
        {trait::kRegenerating, 500, 2, [](Fighter actor) { return actor.getCurrentHP() == 520; }},
        {trait::kRebirth, 50, 2, [](Fighter actor) { return actor.getCurrentHP() == 1000; }},
        {trait::kAbsorbing, 500, 2, [](Fighter actor) { return actor.isHoldBuff(BuffAbsorbHeal); }},
        {trait::kSelfDestruct, 150, 2, [](Fighter actor) { return actor.isHoldBuff(BuffSelfDestruct); }},
        {trait::kMountingRage, 500, 10, [](Fighter actor) { return actor.getDamage() == 120; }},
    };
    for (const Case& test : cases) {
        openArena();
        RoundActor* enemy = monster();
        enemy->setCurrentHP(test.health);
        give(enemy, test.traitId);
        startWith(hero());
        // The hero has the first turn, so the monster has not acted yet and its trait must not
        // show at this point.
        EXPECT_FALSE(test.holds(*enemy)) << test.traitId;
        reachRound(test.round);
        EXPECT_TRUE(test.holds(*enemy)) << test.traitId;
    }
}

TEST_F(BattleFlow, TableTraitsChangeAMonsterAtItsCreation) {
    actorConfigInfo row = plainRow(kMonster);
    row.chara_0 = trait::kDoubleHealth, row.chara_1 = trait::kGreatHealer;
    GameData::addActorInfo2Map(kMonster + 1, row);
    MapManager::getInstance()->setMapMode(enumMapMode::Battle);
    const RoundActor* actor = RoundActor::create(kMonster + 1, 0, false, 0);
    EXPECT_EQ(actor->getCurrentHP(), 2000);
    EXPECT_FLOAT_EQ(actor->getHealPoint(), 120);
}

// The slayer's damage of 10 takes all of a monster's 1000 health in round 1. The survivor then
// moves up into slot 0, which is why the twin comes back in slot 1 and not in its old place.
TEST_F(BattleFlow, AFallenTwinIsAvengedAndComesBackShowingItsFullHealth) {
    RoundActor* slayer = hero({{.damage = 10}});
    RoundActor* fallen = monster();
    RoundActor* survivor = monster();
    give(fallen, trait::kTwin), give(survivor, trait::kTwin), give(survivor, trait::kVengeful);
    startWith(slayer);
    reachRound(2);

    EXPECT_FLOAT_EQ(survivor->getDamage(), 140);
    EXPECT_EQ(fallen->getCurrentHP(), 1000);
    EXPECT_EQ(fallen->getStandingSlot(), 1);
    EXPECT_TRUE(fallen->getArmature()->isVisibleInTree());
    step();
    std::vector<std::string> labels;
    for (const engine::Node* child : formation().getChildren()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child)) labels.push_back(label->getString());
    }
    EXPECT_THAT(labels, testing::Contains(testing::EndsWith("1000")));
}

TEST_F(BattleFlow, ASicklyHeroLosesHealthFromRoomToRoom) {
    RoundActor* actor = field(enlist(career::kCrusader));
    give(actor, trait::kSickly);
    actor->triggerRoomCharactor();
    EXPECT_FLOAT_EQ(actor->getHpRatio(), 0.95f);
}

// ---- Resuming

TEST_F(BattleFlow, AWoundedChampionResumesWounded) {
    field(enlist(career::kCrusader));
    RoundActor* champion = monster();
    // The trait raises the monster's maximum to 6000. Restoring it must not fill the health up
    // again: 1500 stays, and 1500 / 6000 gives a bar of 25 percent.
    give(champion, trait::kChampion);
    champion->setCurrentHP(1500);
    control().saveBattleInfo();

    openArena();
    control().restoreUncompletedBattle();
    const RoundActor* restored = m_arena->enemyList.at(0);
    EXPECT_EQ(restored->getCurrentHP(), 1500);
    EXPECT_EQ(restored->getMaxHP(), 6000);
    EXPECT_EQ(restored->getHealthBar()->getFrontPercent(), 25);
}

TEST_F(BattleFlow, DamagedRowsOfASavedBattleAreSkipped) {
    field(enlist(career::kCrusader));
    // An id without a row and a slot off the field each spoil one saved row; the third monster
    // stays whole.
    monster()->setUnitID(123456);
    monster()->setStandingSlot(77);
    monster();
    // The queue has to be built before saving, or there would be no order of turns to restore.
    control().getAQFirstActor();
    control().saveBattleInfo();

    openArena();
    control().restoreUncompletedBattle();
    // The queue refers to fighters, so it is restored after them. Of the four that were queued,
    // the hero and the whole monster are left, and each spoiled row is reported once.
    control().restoreActiveQueue();
    EXPECT_EQ(m_arena->enemyList.size(), 1u);
    EXPECT_EQ(control().getRoundActorQueue().size(), 2u);
    EXPECT_EQ(takeProblems().size(), 2u);
}

}  // namespace
