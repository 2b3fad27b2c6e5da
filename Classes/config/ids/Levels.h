#pragma once

#include <array>

// Groups of the level table that the code knows by number.
namespace level {
inline constexpr int kMaxDiscovery = 108;
inline constexpr int kLastHinted = 3;  // the story levels up to this one point at the way home
inline constexpr std::array kJails{1001, 1002, 1003, 1004};
inline constexpr int kHiddenRoom = 2001;
inline constexpr std::array kEndless{3001, 3002, 3003};  // normal, nightmare, hell
}  // namespace level
