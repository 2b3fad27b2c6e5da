#pragma once

enum class enumMissionState : int;

enum enumSettleType : int { SETTLE_WIN = 0, SETTLE_ALL_DEAD = 1, SETTLE_GIVE_UP = 2, SETTLE_RETREAT = 3 };

// What a finished run costs and earns.
namespace settlement {

inline constexpr int kGiveUpHpLossPercent = 40;

enumSettleType outcomeOf(enumMissionState state);

int endlessDayCost(int floorsClimbed);
// The level's days, by the share of it that was explored.
int dayCost(int levelDays, int exploredCells, int mapArea);

// An endless run never pays less than its base.
int baseExperience(int originExp, float plusFactor, bool endless);
// `traitFactor` is that of the hero's experience trait, 1 without one.
int grantedExperience(int base, int blessings, double traitFactor);
// What the screen shows: the factor that grantedExperience() applies.
double shownMultiplier(int blessings, double traitFactor);
float hpAfterGivingUp(float hp, float maxHp);

}  // namespace settlement
