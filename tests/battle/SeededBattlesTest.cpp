// Whole battles between the real careers and monsters, with traits dealt at random.

#include <numeric>

#include "app/Messages.h"
#include "dungeon/map/MapManager.h"
#include "tests/battle/BattleFixture.h"
#include "ui/CastleUIManager.h"

namespace {

using namespace engine;

constexpr int kBattlesPerShard = 100;
// Ten shards of 100 battles cover the seeds 0 to 999.
constexpr int kShards = 10;
constexpr float kFastForward = 12;
// A turn that takes this many frames at that speed is hanging.
constexpr int kFramesPerTurn = 300;
constexpr int kMostRounds = 300;

// Deals a battle from a seed, plays it on automatic and checks it after each turn. deal() sets up
// both sides and starts the first turn, playTurn() steps frames until the turn changes, and
// expectClosedRanks() and describeBattle() inspect the result. The same seed has to give the same
// battle, so a failing one can be replayed by its number.
class SeededBattles : public BattleFixture, public testing::WithParamInterface<int> {
protected:
    void deal(int seed) {
        // Seeding comes before the first draw, because level, careers, traits and monsters all
        // depend on it.
        random::seed(static_cast<std::uint32_t>(seed));
        // The player manager is shared between battles, so the party of the previous seed has to
        // go before new heroes are enlisted.
        PlayerManager::sharedInstance()->getSelectedHeroList().clear();
        openArena();
        CastleUIManager::sharedInstance()->pushUIStatus(UIStatusDungeonMap);
        scheduler().setTimeScale(kFastForward);
        control().setIsAutoFight(true);
        control().setHeroFace(seed % 2 == 0 ? EFaceOritation::Right : EFaceOritation::Left);

        const int level = 1 + random::index(40);
        for (int i = 0; i < kPartySize; ++i) dealHero(level);
        for (const int unit : dealGroup()) {
            RoundActor* actor = formation().createActor(unit, 0, true, level);
            formation().loadUnit2BattleGround(actor, battle::kNextFreeSlot);
            if (random::unit() < 0.5f) actor->loadRandomCharactor(std::to_string(dealMonsterTrait()));
        }
        m_arena->startFirstTurn();
    }

    static void dealHero(int level) {
        HeroData* recruit = enlist(career::kCrusader + 100 * random::index(9), level);
        // Skills are raised to the highest level that the hero's own level allows, so strong
        // heroes do not fight with beginners' skills.
        for (SkillData* skill : recruit->getSkills())
            skill->initWith(skill->skillId, skill->maxLevelByCurHeroLevel(), nullptr);
        recruit->addCharactorById(trait::kFirstGood + random::index(trait::kPoolSize));
        recruit->addCharactorById(trait::kFirstBad + random::index(trait::kPoolSize));
        field(recruit);
    }

    // Any but the absorbing one: against a party of healers that is a draw, from which a player has to retreat.
    static int dealMonsterTrait() {
        const int id =
            random::unit() < 0.5f ? trait::kExecutioner + random::index(10) : trait::kDoubleDamage + random::index(11);
        // Swapping the trait instead of drawing again keeps the number of random draws the same
        // for every outcome.
        return id == trait::kAbsorbing ? trait::kVengeful : id;
    }

    static std::vector<int> dealGroup() {
        MapManager& map = *MapManager::getInstance();
        // The dungeon type is set first, since it decides which monsters the groups can be drawn
        // from.
        map.setValidMonsterId(static_cast<enumDungeonType>(random::index(5)));
        std::vector<int> group;
        switch (random::index(5)) {
            case 0: map.getRandomBossGroup(group, EnumMonsterType::Boss); break;
            case 1: map.getRandomBossGroup(group, EnumMonsterType::Elite); break;
            case 2: map.getRandomHumanGroup(group, 4, 2); break;
            case 3: map.getHideBossGroup(group); break;
        }
        // Covers the fifth outcome, which has no case above, and any draw that left the group
        // empty.
        if (group.empty()) map.getRandomMonsterGroup(group, 2);
        return group;
    }

    // To the next change of turn, or the end. False when the turn hangs.
    bool playTurn() {
        // Both halves are needed: the round stays the same when another fighter of it takes over,
        // and the fighter may stay the same when a new round begins.
        const auto turn = [] { return std::pair(control().getRoundCount(), control().getControlActor()); };
        const auto before = turn();
        for (int frame = 0; frame < kFramesPerTurn && !m_arena->result && turn() == before; ++frame) step();
        return m_arena->result || turn() != before;
    }

    // Each side fills its slots from the front, without a gap or a doubling.
    void expectClosedRanks() const {
        // Giants are left out because they fill every slot at once. Three others must stand in 0,
        // 1, 2 in that order; survivors in 0 and 2 would fail against the expected 0, 1. A failed
        // assertion leaves only this function, so the caller has to check for it.
        for (const EnumCampMask camp : {HeroMask, EnemyMask}) {
            std::vector<int> slots;
            for (const RoundActor* actor : m_arena->livingOf(camp)) {
                if (!actor->isGiant()) slots.push_back(actor->getStandingSlot());
            }
            std::vector<int> expected(slots.size());
            std::iota(expected.begin(), expected.end(), 0);
            ASSERT_EQ(slots, expected);
        }
    }

    // Serves both as a failure message and as the snapshot that a resumed battle is compared with.
    // The dead are left out, and health is rounded to one decimal, so smaller differences do not
    // show.
    std::vector<std::string> describeBattle() const {
        const auto who = [](const RoundActor* actor) {
            return formatText("%d of side %d in slot %d", actor->getUnitID(), actor->getCamp(),
                              actor->getStandingSlot());
        };
        std::vector<std::string> lines = {formatText("round %d", control().getRoundCount())};
        for (const RoundActor* actor : m_arena->everyone()) {
            if (!actor->getIsDead())
                lines.push_back(formatText("%s: %.1f %s", who(actor), actor->getCurrentHP(), actor->getBuffStr()));
        }
        for (const RoundActor* actor : control().getRoundActorQueue()) {
            if (!actor->getIsDead()) lines.push_back("then " + who(actor));
        }
        return lines;
    }
};

TEST_P(SeededBattles, AllComeToAnEnd) {
    // Shard 3, for example, plays the seeds 300 to 399.
    for (int seed = GetParam() * kBattlesPerShard; seed < (GetParam() + 1) * kBattlesPerShard; ++seed) {
        SCOPED_TRACE(seed);
        deal(seed);
        while (!m_arena->result) {
            ASSERT_TRUE(playTurn()) << testing::PrintToString(describeBattle());
            ASSERT_LT(control().getRoundCount(), kMostRounds) << testing::PrintToString(describeBattle());
            ASSERT_NO_FATAL_FAILURE(expectClosedRanks()) << testing::PrintToString(describeBattle());
        }
        ASSERT_THAT(takeProblems(), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, SeededBattles, testing::Range(0, kShards));

// Run with TEST_F, it has no parameter, so its tests must not call GetParam().
class ResumedBattles : public SeededBattles {};

TEST_F(ResumedBattles, CarryOnFromEveryTurnAsTheyWereSaved) {
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        deal(seed);
        // Each restored battle is played on and saved again, so an error in one restore can also
        // surface in a later turn.
        for (int turn = 0; turn < 40 && !m_arena->result; ++turn) {
            // The battle saves itself straight after announcing the next fighter of a round.
            std::vector<std::string> saved;
            notifications().observe(m_arena.get(), msg::kCheckRole, [&] { saved = describeBattle(); });
            while (saved.empty() && !m_arena->result) ASSERT_TRUE(playTurn());
            // The observer belongs to the present arena and is removed before openArena() sets up
            // another.
            notifications().remove(m_arena.get(), msg::kCheckRole);
            if (m_arena->result) break;
            // A death at the start of the turn is saved in its turn.
            if (control().getControlActor()->getIsDead()) continue;

            openArena();
            scheduler().setTimeScale(kFastForward);
            // The fighters are restored before the queue that puts them in order. The comparison
            // then comes before startFirstTurn(), which would change the state again.
            control().restoreUncompletedBattle();
            control().restoreActiveQueue();
            ASSERT_EQ(describeBattle(), saved);
            m_arena->startFirstTurn();
        }
    }
}

}  // namespace
