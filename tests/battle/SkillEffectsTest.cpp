/*
 * Checks the effect keywords of skills by what they leave behind: buffs, changed properties,
 * health, positions and new or converted fighters. Most tests loop over a table, open a fresh
 * arena for each row so that nothing carries over, and apply the effect text through use().
 * Effects that move, add or remove fighters finish only when their animations have run, so those
 * tests call playOut() before they look at the ranks.
 */
#include "dungeon/map/MapManager.h"
#include "tests/battle/BattleFixture.h"

namespace {

using testing::ElementsAre;

class SkillEffects : public BattleFixture {};

TEST_F(SkillEffects, BuffKeywordsLeaveTheirBuff) {
    struct Case {
        const char* effect;
        EnumBuffID buff;
        float value;
    };
    // The monster that casts them has 100 damage and 60 heal power.
    const Case cases[] = {
        {"stun[1]", BuffStun, 0},
        {"bleed(0.2)[1]", BuffBleed, 20},
        {"poison(0.3)[1]", BuffPoison, 30},
        {"dotheal(0.5)[1]", BuffRegen, 30},
        {"shield(2)[1]", BuffShield, 120},
        {"guard[1]", BuffGuard, 0},
        {"counter_attack(0.5)[1]", BuffCounterAttack, 0.5f},
        {"miss_counter(0.5)[1]", BuffMissCounter, 0.5f},
        {"bloodthirsty(0.5)[1]", BuffBloodthirsty, 0.5f},
        {"resistent[1]", BuffImmune, 0},
        {"target(1.5)[1]", BuffTargetMark, 1.5f},
        {"deadExplode(0.3)[1]", BuffDeathBlast, 0.3f},
        {"selfExplode", BuffSelfDestruct, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.effect);
        openArena();
        const RoundActor* target = hero();
        use(monster(), {.effect = test.effect});
        // The buff must exist before its value is read, so a missing one ends the test here. The
        // values come from the caster's powers: "bleed(0.2)" is 0.2 of 100 damage, or 20, and
        // "shield(2)" is twice 60 heal power, or 120.
        ASSERT_TRUE(target->isHoldBuff(test.buff));
        EXPECT_FLOAT_EQ(target->getBuffById(test.buff)->getValue(), test.value);
    }
}

TEST_F(SkillEffects, PropertyKeywordsLastUntilTheirRoundsRunOut) {
    // The changed row gets an id of its own, so the plain hero keeps its values. Protection has to
    // start above zero because the effect is a share of it: half of 20 is the 10 expected below.
    actorConfigInfo armoured = plainRow(kHero);
    armoured.prot = 20;
    GameData::addActorInfo2Map(kHero + 1, armoured);
    struct Case {
        std::string key;
        float (RoundActor::*property)() const;
        float change;
    };
    const Case cases[] = {
        {"dam", &RoundActor::getDamage, 50},        {"spe", &RoundActor::getSpeed, 5},
        {"prot", &RoundActor::getProtect, 10},      {"acc", &RoundActor::getAcc, 0.5f},
        {"dod", &RoundActor::getDodge, 0.5f},       {"cri", &RoundActor::getCritical, 0.5f},
        {"undead", &RoundActor::getDeathRes, 0.5f},
    };
    for (const Case& test : cases) {
        for (const float sign : {1.f, -1.f}) {
            SCOPED_TRACE(test.key);
            openArena();
            RoundActor* target = place(kHero + 1);
            const float before = (target->*test.property)();
            use(monster(), {.effect = test.key + (sign > 0 ? "(0.5)[2]" : "(-0.5)[2]")});
            // An effect of two rounds survives the first round check and ends with the second.
            // Protection goes from 20 to 30 and back to 20, or to 10 and back for the negative
            // sign.
            target->onReceivedCheckRound();
            EXPECT_FLOAT_EQ((target->*test.property)(), before + sign * test.change);
            target->onReceivedCheckRound();
            EXPECT_FLOAT_EQ((target->*test.property)(), before);
        }
    }
}

TEST_F(SkillEffects, HealthKeywords) {
    struct Case {
        const char* effect;
        std::optional<EnumBuffID> held;
        float health;
    };
    // All start at 500 of 1000. "heal(2)" gives twice 60, so 620, but poison cuts the 120 to 96.
    // "heal(100)" stops at full health. The percent keywords count from full health: 0.25 adds 250
    // and 0.1 takes 100. "hotnow" does nothing without a regeneration to draw on, and immunity
    // refuses the healing.
    const Case cases[] = {
        {"heal(2)", {}, 620},           {"heal(2)", BuffPoison, 596}, {"heal(100)", {}, 1000},
        {"healpercent(0.25)", {}, 750}, {"reducehp(0.1)", {}, 400},   {"hotnow(1)", {}, 500},
        {"hotnow(1)", BuffRegen, 620},  {"taunt", {}, 500},           {"healpercent(0.25)", BuffImmune, 500},
    };
    for (const Case& test : cases) {
        openArena();
        RoundActor* user = monster();
        user->setCurrentHP(500);
        if (test.held) afflict(user, *test.held, 1);
        use(user, {.target = "5", .effect = test.effect});
        EXPECT_FLOAT_EQ(user->getCurrentHP(), test.health) << test.effect;
    }
}

TEST_F(SkillEffects, CleansingKeywordsRemoveOnlyWhatTheyName) {
    const std::pair<const char*, std::vector<EnumBuffID>> cases[] = {
        {"healbleed", {BuffPoison, BuffShield}},    {"healpoison", {BuffBleed, BuffShield}},
        {"explodepoison", {BuffBleed, BuffShield}}, {"clear", {BuffShield}},
        {"dispel", {BuffPoison, BuffBleed}},
    };
    for (const auto& [effect, expected] : cases) {
        openArena();
        RoundActor* user = hero();
        // The order of afflicting matters, because the buffs that remain are compared as an
        // ordered list.
        for (const EnumBuffID id : {BuffPoison, BuffBleed, BuffShield}) afflict(user, id, 1);
        use(user, {.target = "5", .effect = effect});
        std::vector<EnumBuffID> left;
        for (const Buff* buff : user->getLiveBuffs()) left.push_back(buff->getBuffID());
        EXPECT_EQ(left, expected) << effect;
    }
}

TEST_F(SkillEffects, ClearingCoolDownsSparesTheSkillThatDoesIt) {
    RoundActor* user = hero({{}, {.target = "5", .effect = "clear_cd", .cd = 4}});
    user->getSkillDataBySlot(0)->cdLeft = 3;
    // Collects the targets, without which releaseOut() would have nobody to work on.
    user->getSkillDataBySlot(1)->getIsCanUse(m_arena);
    user->getSkillDataBySlot(1)->releaseOut();
    EXPECT_EQ(user->getSkillDataBySlot(0)->cdLeft, 0);
    EXPECT_EQ(user->getSkillDataBySlot(1)->cdLeft, 4);
}

TEST_F(SkillEffects, ResistingStopsTheRestOfTheList) {
    // In each list the first effect lands, the second is resisted and the third would land by
    // itself. That only the guard is left shows that resisting drops the remainder, not just one
    // effect.
    const std::pair<int, const char*> cases[] = {{trait::kImmune, "guard[1]:stun[1]:shield(1)[1]"},
                                                 {trait::kPoisonImmune, "guard[1]:poison(1)[1]:stun[1]"},
                                                 {trait::kRefusesHelp, "guard[1]:shield(1)[1]:stun[1]"}};
    for (const auto& [traitId, effect] : cases) {
        openArena();
        RoundActor* target = hero();
        give(target, traitId);
        use(monster(), {.effect = effect});
        EXPECT_TRUE(target->isHoldBuff(BuffGuard)) << traitId;
        EXPECT_EQ(target->getLiveBuffs().size(), 1u) << traitId;
    }

    openArena();
    RoundActor* immune = hero();
    afflict(immune, BuffImmune);
    // Effects apply in the order written: the dispel removes the immunity, so the stun that
    // follows it lands.
    use(monster(), {.effect = "dispel:stun[1]"});
    EXPECT_TRUE(immune->isHoldBuff(BuffStun));
}

TEST_F(SkillEffects, MovesReorderTheRanksAndEveryoneWalksToItsSlot) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"move(2)", {0, 2, 1}}, {"move(-1)", {1, 0, 2}},   {"automove(3)", {0, 2, 1}},
        {"disturb", {1, 0, 2}}, {"randommove", {1, 0, 2}},
    };
    // Fixes the outcome of the random moves, which would otherwise differ between runs.
    scriptRandom({0});
    for (const auto& [effect, slots] : cases) {
        openArena();
        const RoundActor* first = hero();
        const RoundActor* second = hero();
        const RoundActor* third = hero();
        // The second hero is the target. "move(2)" would take it from slot 1 to 3, but with three
        // heroes it stops at 2 and the third moves up to 1.
        use(monster(), {.target = "1", .effect = effect});
        playOut();
        EXPECT_EQ(slotsOf({first, second, third}), slots) << effect;
        // The slot changes in the books and the walk on screen are separate, so the position is
        // checked too, to within one unit.
        for (const RoundActor* actor : m_arena->heroList) {
            EXPECT_LT(actor->getPosition().distance(formation().getSlotPosOf(*actor)), 1) << effect;
        }
    }
}

TEST_F(SkillEffects, SummonsFillTheSideAndDropNothing) {
    hero();
    RoundActor* summoner = monster();
    monster();
    give(summoner, trait::kThorns);
    // Three copies are asked for, but two monsters already stand there, so only two find a free
    // slot.
    use(summoner, {.target = "5", .effect = "summon(-1_-1_-1)"});
    EXPECT_EQ(m_arena->enemyList.size(), 2u) << "they appear when the close-up is over";
    playOut();

    std::vector<int> slots;
    int copies = 0;
    for (const RoundActor* actor : m_arena->enemyList) {
        slots.push_back(actor->getStandingSlot());
        // Copies inherit the summoner's thorns but drop nothing. The summoner has the trait as
        // well and is left out because it does drop.
        copies += !actor->getIsDrop() && actor->hasCharactor(trait::kThorns);
    }
    EXPECT_THAT(slots, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(copies, 2);
}

TEST_F(SkillEffects, AMonsterThatCountsHitsRefusesTraitsThatWouldMakeItEndless) {
    RoundActor* ghost = monster();
    // Such a monster loses one health per hit whatever the damage.
    ghost->setIsUseDuration(true);
    ghost->loadRandomCharactor(engine::formatText("%d:%d:%d", trait::kAbsorbing, trait::kChampion, trait::kThorns));
    EXPECT_FALSE(ghost->hasCharactor(trait::kAbsorbing));
    EXPECT_FALSE(ghost->hasCharactor(trait::kChampion));
    EXPECT_TRUE(ghost->hasCharactor(trait::kThorns));
}

TEST_F(SkillEffects, RandomSummonsDrawFromTheDungeonsMonsters) {
    // Chosen before the summons, which draw from this dungeon's monsters.
    MapManager::getInstance()->setValidMonsterId(enumDungeonType::Laboratory);
    hero();
    RoundActor* summoner = monster();
    use(summoner, {.target = "5", .effect = "random_summon"});
    playOut();
    EXPECT_EQ(m_arena->enemyList.size(), 2u);
    use(summoner, {.target = "5", .effect = "summon_all"});
    playOut();
    // "summon_all" may bring one or two more, and four is a full side.
    EXPECT_THAT(m_arena->enemyList.size(), testing::AnyOf(3u, 4u));
}

TEST_F(SkillEffects, ATransformationReplacesItsUser) {
    hero();
    RoundActor* user = monster();
    monster();
    use(user, {.target = "5", .effect = "transform(20100)"});
    playOut();

    // The new form stands in the slot its user left, although another monster was waiting behind
    // it.
    const RoundActor* form = formation().getRoleByStandingSlot(0, EnemyMask);
    EXPECT_EQ(form->getUnitID(), 20100);
    EXPECT_TRUE(form->isVisibleInTree());
    EXPECT_TRUE(user->getSelfDead());
    EXPECT_EQ(user->getParent(), nullptr);
}

TEST_F(SkillEffects, CaptivesFightForTheEnemyUntilTheSuccubusDies) {
    const RoundActor* first = hero();
    const RoundActor* second = hero();
    RoundActor* free = hero();
    RoundActor* succubus = place(20500);
    // The first capture closes the heroes' ranks, so the same skill takes the next hero the second
    // time.
    for (int i = 0; i < 2; ++i) {
        use(succubus, {.effect = "control[9]"});
        playOut();
    }
    EXPECT_THAT(m_arena->livingOf(EnemyMask), ElementsAre(succubus, first, second));
    EXPECT_THAT(slotsOf({free, first, second}), ElementsAre(0, 1, 2));

    // Neither a dodge nor a resisted death may spoil the killing blow that frees the captives.
    succubus->setDodge(0), succubus->setDeathRes(0);
    use(free, {.damage = 1000});
    playOut();
    EXPECT_THAT(m_arena->livingOf(HeroMask), ElementsAre(free, first, second));
    // The slots are the same numbers as before but now count on the heroes' side, which is why the
    // camp and the walk back are checked as well.
    EXPECT_THAT(slotsOf({free, first, second}), ElementsAre(0, 1, 2));
    EXPECT_LT(second->getPosition().distance(formation().getSlotPosOf(*second)), 1);
}

}  // namespace
