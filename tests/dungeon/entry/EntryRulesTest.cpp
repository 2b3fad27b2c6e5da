/*
 * Checks the level-entry and settlement rules as plain function calls, with no game scene started.
 * The level tests build bare records through levelOf and compare each verdict or key cost with a
 * table row, while the settlement tests pass numbers straight in. The rows sit at the edges where
 * a result changes, so a shifted threshold or rounding rule fails here.
 */
#include <gtest/gtest.h>

#include "config/Records.h"
#include "dungeon/entry/LevelRules.h"
#include "dungeon/entry/SettlementRules.h"

using namespace level_rules;

namespace {

// Sets three fields only; the default unlock level of 1 is already met by a discoveryLevel of 1.
baseLevelInfo levelOf(int id, int dungeon, int unlockLevel = 1) {
    baseLevelInfo level;
    level.groupid = id;
    level.dungeonid = dungeon;
    level.unlock_lv = unlockLevel;
    return level;
}

TEST(LevelRules, Access) {
    // Level 109 stays locked at discovery 108 although its unlock level is 1, so that field alone
    // does not decide. A run in 3002 blocks 3001 but leaves 1001 Played.
    const std::tuple<baseLevelInfo, Progress, Access> cases[] = {
        {levelOf(12, 1, 12), {.discoveryLevel = 11}, Access::Locked},
        {levelOf(12, 1, 12), {.discoveryLevel = 12}, Access::New},
        {levelOf(109, 3), {.discoveryLevel = 108}, Access::Locked},
        {levelOf(1001, 4), {.discoveryLevel = 1, .isCompleted = true, .runningEndlessLevel = 3001}, Access::Played},
        {levelOf(3001, 4), {.discoveryLevel = 1, .runningEndlessLevel = 3002}, Access::OtherEndlessRunning},
        {levelOf(3002, 4), {.discoveryLevel = 1, .runningEndlessLevel = 3002}, Access::EndlessRunning},
        {levelOf(3002, 4),
         {.discoveryLevel = 1, .runningEndlessLevel = 3002, .isEndlessFinished = true},
         Access::EndlessFinished},
    };
    for (const auto& [level, progress, expected] : cases)
        EXPECT_EQ(accessTo(level, progress), expected) << level.groupid;
    EXPECT_FALSE(canBeUnlocked(levelOf(1001, 4, 120)));
    EXPECT_STREQ(siteOf(levelOf(3001, 4))->name, "tower");
}

TEST(LevelRules, Keys) {
    using enum enumDifficultMode;
    // The dungeon counts as well as the id: 1001 costs a key in dungeon 4 and nothing in dungeon
    // 2.
    const std::tuple<baseLevelInfo, enumDifficultMode, KeyCost> cases[] = {
        {levelOf(1001, 4), Normal, {50, 1}}, {levelOf(1102, 4), Nightmare, {51, 3}}, {levelOf(3003, 4), Hell, {54, 5}},
        {levelOf(1000, 4), Normal, {}},      {levelOf(1005, 4), Normal, {}},         {levelOf(1001, 2), Normal, {}},
    };
    for (const auto& [level, difficulty, expected] : cases)
        EXPECT_EQ(getKeyIdAndCount(level, difficulty), expected) << level.groupid;
}

TEST(SettlementRules, Days) {
    // The full cost of 5 is scaled by the explored share and rounded to nearest: 50 of 100 gives
    // 2.5, so 3, and 49 gives 2.45, so 2. Exploring 130 of 100 is capped at 5, and a zero area
    // costs nothing.
    for (const auto& [explored, area, days] :
         {std::tuple{40, 100, 2}, {50, 100, 3}, {49, 100, 2}, {90, 100, 5}, {130, 100, 5}, {0, 0, 0}, {7, 0, 0}}) {
        EXPECT_EQ(settlement::dayCost(5, explored, area), days) << explored << " of " << area;
    }
    // Not simply 0.3 a floor rounded: 8 floors would give 2.4 but cost 3, while 4 floors would
    // give 1.2 and cost 1.
    for (const auto& [floors, days] : {std::pair{0, 0}, {1, 1}, {2, 1}, {4, 1}, {5, 2}, {8, 3}, {100, 30}})
        EXPECT_EQ(settlement::endlessDayCost(floors), days);
}

TEST(SettlementRules, ExperienceAndWounds) {
    EXPECT_EQ(settlement::baseExperience(100, 0, false), 0);
    EXPECT_EQ(settlement::baseExperience(100, 0, true), 100);
    // The bonus of 1 adds to a base of one: (1 + 1) * 3.4 = 6.8, and 100 * 6.8 = 680.
    EXPECT_EQ(settlement::grantedExperience(100, 1, 3.4), 680);
    EXPECT_DOUBLE_EQ(settlement::shownMultiplier(1, 3.4), 6.8) << "what the line shows is what is granted";
    EXPECT_FLOAT_EQ(settlement::hpAfterGivingUp(50, 100), 10);
    // Losing 40 as in the case above would leave 0, but the result is held at 1.
    EXPECT_FLOAT_EQ(settlement::hpAfterGivingUp(40, 100), 1);
}

}  // namespace
