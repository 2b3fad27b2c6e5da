/*
 * Lets a test stage a battle between dummy units whose numbers are easy to reckon with. The
 * constructor loads the packs, enters the castle, registers three unit rows in GameData and opens
 * an Arena; place then puts units on the field, with skills written as new rows of their own. From
 * there a test either resolves single skills with use and playOut, which leave the turn where it
 * is, or lets the game run with runUntil and waitForOrders. How a battle ended is read from the
 * Arena's result.
 */
#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "battle/BattleServices.h"
#include "battle/view/RoundBattleDialog.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Careers.h"
#include "config/ids/Traits.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tests/support/GameFixture.h"

// A battle layer as the dungeon screen sets it up, without the dungeon.
class Arena : public RoundBattleScene {
public:
    // Sets up the input and the shared controls only. The base class's init is not called.
    bool init() override {
        initBattleInput();
        initCommonUI();
        return true;
    }
    // Like the dungeon screen, it starts and ends no battle by entering or leaving the stage.
    void onEnter() override { Layer::onEnter(); }  // NOLINT(bugprone-parent-virtual-call)
    void onExit() override { Layer::onExit(); }    // NOLINT(bugprone-parent-virtual-call)
    // Keeps the outcome for the test to read and stops the game's control, with no settlement or
    // change of scene to follow.
    void onBattleStop(EBattleResult outcome) override {
        result = outcome;
        battle::control().setGameStatus(enumGameStatus::Stopped);
    }

    // Empty until a battle has ended, so a test can tell "not over yet" from any outcome.
    std::optional<EBattleResult> result;
};

// A battle between plain units of round numbers, which never miss and never land a critical hit unless told to.
class BattleFixture : public GameFixture {
protected:
    using enum EnumBuffID;
    using enum EnumCampMask;

    // Each has 1000 health, 100 damage and speed 10, and no skill.
    static constexpr int kHero = 10060;
    static constexpr int kMonster = 29000;
    // Differs from the other two in size alone: plainRow gives it battle::kGiantSize where they
    // take up 1.
    static constexpr int kGiant = 29100;

    // The defaults describe a skill that may be used from any of the four slots on any of them and
    // does nothing, so a test names only the fields it is about.
    struct SkillRow {
        std::string target = "0:1:2:3";
        float damage = 0;
        std::string effect{};
        std::string selfEffect{};
        std::string launch = "0:1:2:3";
        std::string prefer{};
        int cd = 0;
        int score = 1;
        enumSkillAI rule = enumSkillAI::None;
        float ruleValue = 0;
    };

    // The order matters: the unit rows have to be in GameData before a unit is placed, and
    // plainRow needs the real tables to borrow a look from.
    BattleFixture() {
        loadGroup("common");
        loadGroup("battle");
        loadGroup("hero");
        startInCastle();
        GameData::addActorInfo2Map(kHero, plainRow(kHero));
        GameData::addActorInfo2Map(kMonster, plainRow(kMonster));
        GameData::addActorInfo2Map(kGiant, plainRow(kGiant));
        openArena();
    }

    static GameControlManager& control() { return battle::control(); }
    static MonsterManager& formation() { return battle::formation(); }
    static RoundBattleDialog& panel() { return *battle::presentation().getBattlePanel(); }

    // May be called again within a test for a fresh battle: the old ground is cleared and taken
    // off the scene before the new one goes in.
    void openArena() {
        if (m_arena) {
            m_arena->clearBattleGround();
            m_arena->removeFromParent();
        }
        m_arena = engine::make<Arena>();
        scene()->addChild(m_arena);
        // Called by hand, since entering the stage does not start a battle here.
        m_arena->onBattleStart();
        control().setPlayerAction(PlayerAction::Battle);
    }

    // Borrows the type, animation and icon of a real unit, so that there is something to draw, and
    // sets the numbers itself. A new row is filled instead of a copy changed, so no other value of
    // the real unit slips in.
    static actorConfigInfo plainRow(int unitId) {
        const actorConfigInfo& look =
            *GameData::getActorInfoFromMap(battle::isHeroUnit(unitId) ? career::kCrusader : 20000);
        actorConfigInfo row;
        row.name = "Dummy", row.type = look.type, row.anim_right = look.anim_right, row.head_icon = look.head_icon;
        row.hp = 1000, row.ap = 100, row.speed = 10;
        row.stand = static_cast<int>(enumStandPrefer::Any);
        row.size = unitId == kGiant ? battle::kGiantSize : 1;
        return row;
    }

    int addSkillRow(const SkillRow& skill) {
        // The target string alone decides the style: aimed at enemies the skill is Melee,
        // otherwise a Buff.
        const bool hostile = isAimedAtEnemies(SkillData::getTargetTypeByStr(skill.target));
        skillConfigInfo row;
        row.id = m_nextId++, row.name = "Test", row.btnIcon = "slot.png", row.action = "attack";
        row.target_slot = skill.target, row.launch_slot = skill.launch, row.prefer = skill.prefer;
        row.damage = skill.damage, row.target_effect = skill.effect, row.self_effect = skill.selfEffect;
        row.skill_type = static_cast<int>(hostile ? SkillStyle::Melee : SkillStyle::Buff);
        row.cd = skill.cd, row.p_score = skill.score;
        row.logic_1 = static_cast<int>(skill.rule), row.logic_value_1 = skill.ruleValue;
        GameData::addSkillInfo2Map(row.id, row);
        return row.id;
    }

    // In the next free slot of its side.
    RoundActor* place(int unitId, const std::vector<SkillRow>& skills = {}) {
        // Actor and skills draw on the same counter. In a new fixture, a unit with two skills
        // becomes 9000 and its list reads "9001_1:9002_1:".
        RoundActor* actor = formation().createActor(unitId, m_nextId++, false, 0);
        std::string list;
        for (const SkillRow& skill : skills) list += std::to_string(addSkillRow(skill)) + "_1:";
        actor->setSkillByStr(list);
        formation().loadUnit2BattleGround(actor, battle::kNextFreeSlot);
        return actor;
    }
    RoundActor* hero(const std::vector<SkillRow>& skills = {}) { return place(kHero, skills); }
    RoundActor* monster(const std::vector<SkillRow>& skills = {}) { return place(kMonster, skills); }

    // A hero of the party, from the real tables.
    static HeroData* enlist(int careerId, int level = 1) {
        PlayerManager& player = *PlayerManager::sharedInstance();
        HeroData* recruit = player.createHero(careerId, true, "", level, 0);
        // The ids are split out of the string first, so removing traits does not disturb the loop.
        // The recruit ends up with none, and no chance trait can upset a test's numbers.
        for (const int id : text::splitInts(recruit->getSerialStrByCharactor())) recruit->delCharactorById(id);
        // Has to follow the removal, so that the final values no longer contain what the traits
        // gave.
        recruit->caculateFinalProperty(true);
        // The size is read before the recruit is added: the first one stands in slot 0, the second
        // in slot 1.
        recruit->setStandSlot(static_cast<int>(player.getSelectedHeroList().size()));
        player.getSelectedHeroList().push_back(recruit);
        return recruit;
    }
    static RoundActor* field(HeroData* recruit) {
        RoundActor* actor = RoundActor::create(recruit);
        formation().loadUnit2BattleGround(actor, battle::kNextFreeSlot);
        return actor;
    }

    // Resolves a skill at once. The user acts, but no turn is running.
    SkillData* use(RoundActor* user, const SkillRow& row) {
        SkillData* skill = SkillData::create(addSkillRow(row), 1, user);
        // An expectation and not an assertion: an unusable skill is reported, and the release goes
        // ahead all the same.
        EXPECT_EQ(skill->getIsCanUse(m_arena), SkillUsability::Usable);
        control().setControlActor(user, true);
        user->selectSkill(skill);
        user->releaseSkill();
        return skill;
    }

    // Plays what has been queued, the close-up included, without moving the turn on.
    static void playOut() {
        // Runs a fixed number of steps and does not look whether the queue is empty, so anything
        // longer than 240 steps is cut off here.
        for (int frame = 0; frame < 240; ++frame) {
            control().updateAndRunAction(engine::Director::kStepSeconds);
            step();
        }
    }

    static bool runUntil(const std::function<bool()>& done, float seconds = 60) {
        // The condition is tested before each step, so one that already holds costs no time. It is
        // asked once more at the end, which tells success from running out of time; it should
        // therefore change nothing itself.
        for (float time = 0; time < seconds && !done(); time += engine::Director::kStepSeconds) step();
        return done();
    }
    static bool waitForOrders(const RoundActor* actor) {
        return runUntil([=] {
            return control().getControlActor() == actor && actor->getRoundState() == enumRoundState::WaitingForPlayer;
        });
    }

    static Buff* afflict(RoundActor* actor, EnumBuffID id, float value = 0, float rounds = 3) {
        static constexpr EnumBuffID kHarmful[] = {BuffStun,    BuffPoison,     BuffBleed,
                                                  BuffCaptive, BuffTargetMark, BuffDeathBlast};
        // A buff is harmful if its kind is on the list or its value is negative: a change of -5
        // counts as harm whatever its kind.
        const bool harms = engine::contains(kHarmful, id) || value < 0;
        actor->pushBuff(Buff::createBuff(id, static_cast<EnumBuffEffectType>(harms), value, rounds), true);
        // Looked up on the actor after the push, so the caller gets the buff the actor really
        // holds.
        return actor->heldBuff(id);
    }

    // The trait then fires whenever it is asked.
    static void give(RoundActor* actor, int traitId) {
        // The rate is set on the last trait in the list, which is taken to be the one just added.
        actor->addCharactor(traitId);
        actor->getCharactors().back()->setRate(1);
    }

    static std::vector<int> slotsOf(std::initializer_list<const RoundActor*> actors) {
        std::vector<int> slots;
        for (const RoundActor* actor : actors) slots.push_back(actor->getStandingSlot());
        return slots;
    }

    engine::RefPtr<Arena> m_arena;

private:
    // One counter serves skill rows and units alike, so no two of them share an id within a test.
    int m_nextId = 9000;
};
