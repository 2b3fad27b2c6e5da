#pragma once

#include <algorithm>
#include <limits>

#include "engine/Engine.h"

// Small steps that the rules of heroes, items and the profile share.
namespace rules {

// One draw of the die: true with that probability.
inline bool chance(double probability) {
    return engine::random::unitDouble() < probability;
}

// Cuts toward zero. The prices of the highest levels outgrow an int, and stop at its end.
inline int truncate(double value) {
    constexpr double kLimit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// Lets an object outlive its last holder until the frame ends, for the screens that still point at it.
inline void keepUntilFrameEnds(const engine::Object* object) {
    object->retain();
    object->autorelease();
}

}  // namespace rules
