/*
 * Checks skills by themselves: how their effect text is parsed and scaled, when they may be used,
 * whom they reach and how much damage they do. The tests describe a skill as a SkillRow. Target
 * tests create it and let getIsCanUse() collect the targets, while damage tests pass the row to
 * use() and compare health afterwards. A plain fighter has 1000 health and deals 100 at a damage
 * rate of 1, so most expected values can be worked out from those two numbers.
 */
#include "tests/battle/BattleFixture.h"

namespace {

using testing::ElementsAre;
using Fighter = RoundActor*;

class Skill : public BattleFixture {
protected:
    // getIsCanUse() is called for its side effect: it fills m_protentialTargets, which is then
    // read in its own order. The verdict it returns is ignored, so an unusable skill shows up as
    // an empty list.
    std::vector<int> targetSlots(RoundActor* user, const SkillRow& row) {
        SkillData* skill = SkillData::create(addSkillRow(row), 1, user);
        skill->getIsCanUse(m_arena);
        std::vector<int> slots;
        slots.reserve(skill->m_protentialTargets.size());
        for (const RoundActor* target : skill->m_protentialTargets) slots.push_back(target->getStandingSlot());
        return slots;
    }
};

TEST_F(Skill, ReadsItsEffectTextAndGrowsWithItsLevel) {
    const int id =
        addSkillRow({.damage = 2, .effect = "dam(-0.1)[2]:stun[1]::summon(7_8):target(1.5):poison_killer(0.2)"});
    const SkillData* skill = SkillData::create(id, 3, nullptr);

    // Level 3 is two steps above the first. Damage and the "dam" value grow by a tenth of their
    // base per step, 2 to 2.4 and -0.1 to -0.12, while "target" and "poison_killer" gain a flat
    // 0.05, 1.5 to 1.6 and 0.2 to 0.3.
    EXPECT_FLOAT_EQ(skill->getAttackProp(SkillData::EQDamageRate), 2.4f);
    // The empty piece between the double colons is skipped, and the killer goes to a list of its
    // own, which leaves four.
    ASSERT_EQ(skill->targetEffects.size(), 4u);
    EXPECT_FLOAT_EQ(skill->targetEffects[0].value, -0.12f);
    EXPECT_EQ(skill->targetEffects[0].round, 2);
    EXPECT_EQ(skill->targetEffects[1].key, "stun");
    EXPECT_THAT(skill->targetEffects[2].numbers, ElementsAre(7, 8));
    EXPECT_FLOAT_EQ(skill->targetEffects[3].value, 1.6f);
    EXPECT_FLOAT_EQ(skill->killerEffects.at(0).value, 0.3f);

    // A monster's skill stays at level 1 whatever level is asked for, so its damage is not scaled.
    const SkillData* monsters = SkillData::create(id, 7, monster());
    EXPECT_EQ(monsters->getSkillLevel(), 1);
    EXPECT_EQ(monsters->getAttackProp(SkillData::EQDamageRate), 2);
}

TEST_F(Skill, TheHeroLevelThatALevelNeedsIsTheOneThatAllowsIt) {
    HeroData* owner = enlist(career::kCrusader);
    for (const int id : {1, 2}) {
        SkillData* skill = SkillData::create(id, 0, nullptr);
        skill->setOwnerData(owner);
        // Climbs one level at a time and checks that the two lookups are inverses: the hero level
        // demanded for the next skill level must allow exactly that level and no higher one.
        while (!skill->isReachMax()) {
            const int needed = skill->upgradeNeedHeroLevel();
            skill->setLevel(skill->getSkillLevel() + 1);
            EXPECT_EQ(SkillData::maxLevelByCurHeroLevel(id, needed), skill->getSkillLevel());
        }
        EXPECT_EQ(skill->getSkillLevel(), id == 2 ? 5 : 10);
    }
}

TEST_F(Skill, DamagedTextsAndMissingRowsAreReportedAndSkipped) {
    RoundActor* user = hero();
    RoundActor* target = monster();
    // The piece without a name and the unknown keyword make one report each, and the missing row
    // below makes the third. The stun after the damaged pieces must still land.
    use(user, {.effect = "(3):nonsense(1):stun[1]"});
    EXPECT_TRUE(target->isHoldBuff(BuffStun));
    EXPECT_EQ(SkillData::create(777777, 1, user)->getIsCanUse(m_arena), SkillUsability::NotLearned);
    EXPECT_EQ(takeProblems().size(), 3u);
}

TEST_F(Skill, SaysWhyItCannotBeUsed) {
    RoundActor* user = hero({{.launch = "1"}, {.target = "2:3"}, {.launch = "1"}});
    monster();
    EXPECT_EQ(user->getSkillDataBySlot(0)->getIsCanUse(m_arena), SkillUsability::WrongSlot);
    EXPECT_EQ(user->getSkillDataBySlot(1)->getIsCanUse(m_arena), SkillUsability::NoTarget);
    // This skill also needs slot 1 while its user stands in slot 0, so the answers show which
    // reason wins: cooling down comes before the wrong slot, and not being learned comes before
    // both.
    SkillData* skill = user->getSkillDataBySlot(2);
    skill->cdLeft = 2;
    EXPECT_EQ(skill->getIsCanUse(m_arena), SkillUsability::CoolingDown);
    skill->skillLevel = 0;
    EXPECT_EQ(skill->getIsCanUse(m_arena), SkillUsability::NotLearned);
}

TEST_F(Skill, FindsTargetsByKindAndPreference) {
    hero();
    RoundActor* user = hero();
    hero(), hero(), monster();
    monster()->setCurrentHP(10);
    RoundActor* third = monster();
    afflict(monster(), BuffBleed, 1);

    // The user stands in slot 1 of four heroes. Of the monsters, slot 1 is nearly dead and slot 3
    // bleeds. Without "~" a list such as "1:2" yields a single target. Preferences joined by "|"
    // are tried in turn: nobody is poisoned, so "poison|bleed" settles on the bleeding one.
    const std::pair<SkillRow, std::vector<int>> cases[] = {
        {{.target = "1:2"}, {1}},
        {{.target = "~2:3"}, {2, 3}},
        {{.target = "5"}, {1}},
        {{.target = "-5"}, {0, 2, 3}},
        {{.target = "#"}, {0, 1, 2}},
        {{.prefer = "null"}, {0}},
        {{.prefer = "back"}, {3}},
        {{.prefer = "poison|bleed"}, {3}},
        {{.prefer = "heal_death|low_blood"}, {1}},
        {{.target = "~0:1:2", .prefer = "low_blood"}, {1}},  // a preference narrows even an area skill
    };
    for (const auto& [row, slots] : cases) EXPECT_EQ(targetSlots(user, row), slots) << row.target << " " << row.prefer;

    // A target mark outweighs the preference: the marked monster in slot 2 is chosen although slot
    // 1 has the lowest health.
    afflict(third, BuffTargetMark, 1.5f);
    EXPECT_THAT(targetSlots(user, {.prefer = "low_blood"}), ElementsAre(2));
}

TEST_F(Skill, AGiantIsInEverySlotButCannotBeMoved) {
    RoundActor* user = hero();
    RoundActor* giant = place(kGiant);
    EXPECT_THAT(targetSlots(user, {.target = "3"}), ElementsAre(battle::kGiantSlot));
    // A skill that moves its target does not find the giant at all, rather than hitting it without
    // effect.
    EXPECT_THAT(targetSlots(user, {.effect = "move(1)"}), testing::IsEmpty());
    EXPECT_THAT(targetSlots(giant, {.launch = "2"}), ElementsAre(0));
}

// ---- Damage

TEST_F(Skill, DamageFollowsBuffsTraitsAndProperties) {
    using Setup = std::function<void(RoundActor * user, RoundActor * target)>;
    struct Case {
        const char* name;
        Setup setup;
        float targetHp;
        // The user starts at 500 health, so the default means that the attack neither healed nor
        // hurt it.
        float userHp = 500;
        std::string killers{};
    };
    const auto wounded = [](EnumBuffID wound) -> Setup {
        return [=](Fighter, Fighter target) { afflict(target, wound, 1), afflict(target, wound, 1); };
    };
    // A plain hit takes the target from 1000 to 900. Two bleeding wounds raise the 100 to 140, a
    // shield of 30 lets 70 through, and absorbing turns 500 into 600. The finishing blow deals
    // 150, because "dead_killer" adds half against the weakened target while "back_killer" does
    // not count against one in the front slot.
    const Case cases[] = {
        {"plain", [](Fighter, Fighter) {}, 900},
        {"protection", [](Fighter user, Fighter target) { target->setProtect(40), user->setPenetration(10); }, 948},
        {"armour piercing",
         [](Fighter user, Fighter target) { target->setProtect(40), give(user, trait::kArmorPiercing); }, 900},
        {"bleeding", wounded(BuffBleed), 860},
        {"mark", [](Fighter, Fighter target) { afflict(target, BuffTargetMark, 1.5f); }, 850},
        {"critical", [](Fighter user, Fighter) { user->setCritical(1); }, 800},
        {"dodged", [](Fighter, Fighter target) { target->setDodge(5); }, 1000},
        {"stunned cannot dodge", [](Fighter, Fighter target) { target->setDodge(5), afflict(target, BuffStun); }, 900},
        {"counts hits", [](Fighter, Fighter target) { target->setIsUseDuration(true); }, 999},
        {"iron hide", [](Fighter, Fighter target) { give(target, trait::kIronHide); }, 999},
        {"double damage", [](Fighter user, Fighter) { give(user, trait::kDoubleDamage); }, 800},
        {"last stand", [](Fighter user, Fighter) { user->setCurrentHP(100), give(user, trait::kLastStand); }, 500, 100},
        {"shield", [](Fighter, Fighter target) { afflict(target, BuffShield, 30); }, 930},
        {"absorbed as health",
         [](Fighter, Fighter target) { target->setCurrentHP(500), afflict(target, BuffAbsorbHeal, 400); }, 600},
        {"thorns", [](Fighter, Fighter target) { give(target, trait::kThorns); }, 900, 450},
        {"counter attack", [](Fighter, Fighter target) { afflict(target, BuffCounterAttack, 0.25f); }, 900, 475},
        {"life steal", [](Fighter user, Fighter) { give(user, trait::kLifeSteal); }, 900, 530},
        {"bloodthirst", [](Fighter user, Fighter) { afflict(user, BuffBloodthirsty, 0.5f); }, 900, 550},
        {"riposte", [](Fighter, Fighter target) { target->setDodge(5), give(target, trait::kRiposte); }, 1000, 300},
        {"miss counter", [](Fighter, Fighter target) { target->setDodge(5), afflict(target, BuffMissCounter, 0.5f); },
         1000, 400},
        {"poison killer", wounded(BuffPoison), 800, 500, "poison_killer(0.5)"},
        {"bleed killer", wounded(BuffBleed), 580, 500, "bleed_killer(0.5)"},
        {"finishing blow", [](Fighter, Fighter target) { target->setCurrentHP(250); }, 100, 500,
         "dead_killer(0.5):back_killer(9)"},
        {"leeching", [](Fighter, Fighter) {}, 900, 550, "stuckblood_killer(0.5)"},
    };
    scriptRandom({0.4});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        openArena();
        RoundActor* user = hero();
        RoundActor* target = monster();
        // Set before the row's own setup, so that a row such as "last stand" can lower it further.
        user->setCurrentHP(500);
        test.setup(user, target);
        use(user, {.damage = 1, .effect = test.killers});
        EXPECT_FLOAT_EQ(target->getCurrentHP(), test.targetHp);
        EXPECT_FLOAT_EQ(user->getCurrentHP(), test.userHp);
    }
}

TEST_F(Skill, ShieldsAbsorbBeforeSharedDamageIsDivided) {
    RoundActor* user = hero();
    RoundActor* shielded = monster();
    RoundActor* bare = monster();
    afflict(shielded, BuffShield, 60);
    // The shield takes 60 of its bearer's 100, and half of the remaining 40 is lost: 980. The
    // other loses half of 100: 950. If the damage were divided first, the shield would swallow the
    // whole 50 and the health would stay at 1000.
    use(user, {.target = "^", .damage = 1});
    EXPECT_EQ(shielded->getCurrentHP(), 980);
    EXPECT_EQ(bare->getCurrentHP(), 950);
}

TEST_F(Skill, SplashReachesTheTargetsSide) {
    RoundActor* user = hero();
    monster();
    RoundActor* bystander = monster();
    give(user, trait::kSplash);
    use(user, {.damage = 1});
    EXPECT_EQ(bystander->getCurrentHP(), 960);
}

TEST_F(Skill, AGuardianTakesOneAttackForEachTargetUnlessStunned) {
    RoundActor* user = hero();
    RoundActor* guardian = monster();
    RoundActor* ward = monster();
    monster();
    give(guardian, trait::kGuardian);

    use(user, {.target = "~0:1:2", .damage = 1, .effect = "stun[1]"});
    // The guardian takes its own hit and those meant for the two others, three times 100. The stun
    // falls on it too, which is why the next attack gets through to the ward.
    EXPECT_EQ(guardian->getCurrentHP(), 700);
    EXPECT_EQ(ward->getCurrentHP(), 1000);
    EXPECT_FALSE(ward->isHoldBuff(BuffStun));
    playOut();

    use(user, {.target = "1", .damage = 1});
    EXPECT_EQ(ward->getCurrentHP(), 900);
}

TEST_F(Skill, DeathResistanceSavesOnceAndThenByChance) {
    RoundActor* user = monster();
    RoundActor* victim = hero();
    victim->setDeathRes(0.25f);
    const auto strike = [&](double roll) {
        scriptRandom({roll});
        use(user, {.damage = 20});
        return victim->getIsDead();
    };
    // The first deadly blow is survived whatever the roll, leaving 0.1 health. After that the
    // resistance of 0.25 decides: 0.2 saves and 0.3 kills.
    EXPECT_FALSE(strike(0.9));
    EXPECT_FLOAT_EQ(victim->getCurrentHP(), 0.1f);
    EXPECT_FALSE(strike(0.2));
    EXPECT_TRUE(strike(0.3));

    // The lambda captures victim by reference, so strike() now reports on the new hero. An
    // executioner kills even against full resistance and the luckiest roll.
    victim = hero();
    victim->setDeathRes(1);
    give(user, trait::kExecutioner);
    EXPECT_TRUE(strike(0));
}

}  // namespace
