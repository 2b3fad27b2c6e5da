#pragma once

enum class enumMissionState : int;
class HeroData;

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
// The factor of the best experience trait that the hero holds, 1 without one.
double experienceTraitFactor(const HeroData& hero);
// The level that the hero reaches once `amount` is added, as `HeroData::gainExp` climbs.
int levelAfterGaining(const HeroData& hero, int amount);
// What the screen shows: the factor that grantedExperience() applies.
double shownMultiplier(int blessings, double traitFactor);
float hpAfterGivingUp(float hp, float maxHp);

}  // namespace settlement
