#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// The one finger, in world coordinates.
struct Touch {
    Vec2 location;
    Vec2 previous;
    Vec2 start;
    Node* target = nullptr;  // the node whose listener is being called
    unsigned serial = 0;     // tells one touch from the next

    Vec2 delta() const { return location - previous; }
};

enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// Listeners hear touches while their node is on stage, visible or not: front-most node first, and on one node in the
// order they were added. `began` claims the touch by returning true; only claimers hear the rest of it.
struct TouchListener {
    std::function<bool(const Touch&)> began{};
    std::function<void(const Touch&)> moved{};
    std::function<void(const Touch&)> ended{};
    std::function<void(const Touch&)> cancelled{};
    bool swallow = false;  // a claimed touch goes no further
    int priority = 0;      // negative: before all that have 0, wherever the node is; positive: after them
};

enum class Key { Back = 6, Backspace = 7, Enter = 10 };

}  // namespace engine
