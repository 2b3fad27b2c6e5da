/*
 * Computes the experience curve and the price curves by level, and the price factor by quality.
 * Experience is summed once into a table, while prices are worked out at each call.
 */
#include "player/LevelTables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/HeroTypes.h"
#include "model/ItemTypes.h"

namespace {

using ExperienceTable = std::array<int, kMaxHeroLevel + 1>;

// The curve flattens twice, so that the late levels stay within reach.
float experienceExponent(int level) {
    if (level <= 15) return 2.7f;
    return level <= 25 ? 2.63f : 2.6f;
}

ExperienceTable buildExperienceTable() {
    // Levels 0 to 3 are set by hand, and each later level adds its step to the total before it.
    // Level 4 adds 3^2.7 * 4 + 160, cut to 237, and so needs 277.
    ExperienceTable table{0, 0, 5, 40};
    for (int level = 4; level <= kMaxHeroLevel; ++level) {
        const double step = std::pow(level - 1.0, static_cast<double>(experienceExponent(level))) * level + 40 * level;
        table[level] = table[level - 1] + static_cast<int>(step);
    }
    return table;
}

float basePrice(int level, float growth) {
    if (level <= 0) return 200;
    // Levels 1 and 2 cost 400 and 1600. From level 3 the growth takes over: at 1.2, level 3 costs
    // about 1600 * 1.44 = 2304.
    if (level <= 2) return static_cast<float>(400 * level * level);
    return static_cast<float>(1600 * std::pow(static_cast<double>(growth), level - 1));
}

}  // namespace

int experienceTable(int level) {
    static const ExperienceTable kTable = buildExperienceTable();
    return kTable[std::clamp(level, 0, kMaxHeroLevel)];
}

float levelPriceTable(int level) {
    return basePrice(std::min(level, kMaxEquipmentLevel), 1.2f);
}

float revivePriceTable(int level) {
    return basePrice(std::min(level, kMaxHeroLevel), 1.06f);
}

float qualityPriceFactor(int quality) {
    constexpr std::array kFactors = {1.0f, 1.2f, 3.0f, 8.0f, 16.0f, 32.0f};
    return kFactors[std::clamp<int>(quality, IQNormal, IQGodlike)];
}
