#pragma once

#include <cstdint>
#include <optional>

#include "engine/Engine.h"

// For a control that spends or uses something at every tap and stays on the screen, such as a food in the bag or the
// Buy of an item box: a tap that comes within a moment of the last one let through is taken for the second half of a
// hurried double tap, and does nothing. The moment counts the window's steps, so double speed does not shorten it.
class TapGuard {
public:
    static constexpr float kSeconds = 0.25f;  // as long as the drop box waits for its double tap

    // True for a fresh tap, which starts the moment anew.
    bool letThrough() {
        const std::uint64_t now = engine::director().getStepCount();
        if (m_lastTap && now - *m_lastTap < kSteps) return false;
        m_lastTap = now;
        return true;
    }

private:
    static constexpr auto kSteps = static_cast<std::uint64_t>(kSeconds / engine::Director::kStepSeconds + 0.5f);

    std::optional<std::uint64_t> m_lastTap;
};
