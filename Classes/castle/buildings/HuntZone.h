#pragma once

#include <span>
#include <vector>

#include "model/HeroTypes.h"

// One of the hunting ground's zones: who may go, for how long, and what is to be found there.
struct HuntZone {
    struct Find {
        int unitId = 0;
        int count = 1;

        bool operator==(const Find&) const = default;
    };
    struct Chance {
        int unitId = 0;
        float probability = 0;
    };

    static std::span<const HuntZone> all();

    std::vector<int> possibleFinds() const;
    // Never empty while the zone has a food.
    std::vector<Find> generateReward() const;

    // A catch that found no room in the bag or the warehouse waits here, saved, until the player collects it.
    std::vector<Find> waitingCatch() const;
    void keepCatch(const std::vector<Find>& finds) const;
    static bool isAnyCatchWaiting();

    AppointStatus status = AppointStandby;
    const char* catchKey = "";
    int levelRequirement = 0;
    int dayCost = 0;
    int foodQuality = 0;
    std::vector<Chance> keys{};
    int materialRolls = 0;
    float emberProbability = 0;
};
