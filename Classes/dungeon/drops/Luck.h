#pragma once

// Luck has diminishing returns: it can raise a chance by `cap` per cent at the very most.
namespace luck {
inline constexpr float kCommonCap = 600;
inline constexpr float kUncommonCap = 500;
inline constexpr float kRareCap = 250;

// 1 without luck, and below 1 for bad luck.
constexpr float multiplier(float luck, float cap) {
    return luck * cap / (luck + cap) / 100 + 1;
}
}  // namespace luck
