/*
 * Works out what a run costs in days and health and what it pays in experience, as plain functions
 * without state. The quest panel uses baseExperience() as well, so a change there also moves the
 * figure promised before the run.
 */
#include "dungeon/entry/SettlementRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/ids/Traits.h"
#include "model/HeroData.h"
#include "player/PlayerTypes.h"

namespace settlement {
namespace {

constexpr float kFloorsPerDay = 3;
constexpr float kLongestClimb = 30;

// A started half day counts as a whole one.
int roundedDays(float days) {
    return static_cast<int>(std::trunc(days + 0.5f));
}

}  // namespace

enumSettleType outcomeOf(enumMissionState state) {
    switch (state) {
        case enumMissionState::Won: return SETTLE_WIN;
        case enumMissionState::GaveUp: return SETTLE_GIVE_UP;
        case enumMissionState::Retreated: return SETTLE_RETREAT;
        default: return SETTLE_ALL_DEAD;
    }
}

int endlessDayCost(int floorsClimbed) {
    if (floorsClimbed == 0) return 0;
    // One floor still costs a day, 8 floors cost 3, and from 90 floors on it stays at 30.
    return roundedDays(std::clamp(static_cast<float>(floorsClimbed) / kFloorsPerDay, 1.0f, kLongestClimb));
}

int dayCost(int levelDays, int exploredCells, int mapArea) {
    if (mapArea <= 0) return 0;
    // Exploring 30 of 40 cells in a 5-day level gives 3.75, so 4 days. The share stops at 1.
    const float explored = std::min(static_cast<float>(exploredCells) / static_cast<float>(mapArea), 1.0f);
    return roundedDays(static_cast<float>(levelDays) * explored);
}

int baseExperience(int originExp, float plusFactor, bool endless) {
    const int scaled = static_cast<int>(static_cast<float>(originExp) * plusFactor);
    return endless ? std::max(originExp, scaled) : scaled;
}

int grantedExperience(int base, int blessings, double traitFactor) {
    return static_cast<int>(base * (1 + blessings) * traitFactor);
}

double experienceTraitFactor(const HeroData& hero) {
    constexpr std::pair<int, double> kFactors[] = {
        {trait::kAncientLore3, 3.4}, {trait::kAncientLore2, 2.6}, {trait::kAncientLore1, 1.8}};
    // Runs from the strongest trait down and stops at the first one held, so the factors do not
    // add up.
    for (const auto& [traitId, factor] : kFactors) {
        if (hero.getCharactorById(traitId)) return factor;
    }
    return 1;
}

int levelAfterGaining(const HeroData& hero, int amount) {
    // Searches downwards from the top level for one whose total is covered by the new experience,
    // stopping at the present level, so a hero cannot lose a level here.
    int reached = kMaxHeroLevel;
    while (reached > hero.getLevel() && hero.getExp() + amount < HeroData::getLvNeedExp(reached)) --reached;
    return std::max(reached, hero.getLevel());
}

double shownMultiplier(int blessings, double traitFactor) {
    return (1 + blessings) * traitFactor;
}

float hpAfterGivingUp(float hp, float maxHp) {
    // With a maximum of 200 the loss is 80: 100 points leave 20, and 80 or fewer leave 1.
    const float loss = maxHp * kGiveUpHpLossPercent / 100;
    return hp > loss ? hp - loss : 1;
}

}  // namespace settlement
