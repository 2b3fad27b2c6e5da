#pragma once

// A hero's unit id is its career plus its quality digit.
namespace career {
inline constexpr int kCrusader = 10000;
inline constexpr int kAssassin = 10100;
inline constexpr int kPriest = 10200;
inline constexpr int kGunner = 10300;
inline constexpr int kAlchemist = 10400;
inline constexpr int kWitchHunter = 10500;
inline constexpr int kKnight = 10600;
inline constexpr int kWyrmcaller = 10700;
inline constexpr int kSeer = 10800;

constexpr int of(int unitId) {
    return unitId - unitId % 100;
}

// Healers turn part of their attack into healing power.
constexpr bool isHealer(int unitId) {
    const int career = of(unitId);
    return career == kPriest || career == kAlchemist || career == kKnight || career == kSeer;
}
}  // namespace career
