#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/Engine.h"

// For a control that spends or uses something at every tap and stays on the screen, such as a food in the bag or the
// Buy of an item box: a tap that comes within a moment of the last one let through is taken for the second half of a
// hurried double tap, and does nothing. The moment counts the window's steps, so double speed does not shorten it.
//
// It also serves a control that comes up where another one was: held as it comes, it lets no tap through for the
// moment, since such a tap was aimed at what stood there before.
class TapGuard {
public:
    static constexpr float kSeconds = 0.25f;  // as long as the drop box waits for its double tap

    TapGuard() = default;
    explicit TapGuard(float seconds) : m_steps(stepsOf(seconds)) {}

    // True for a fresh tap, which starts the moment anew.
    bool letThrough() {
        if (isHolding()) return false;
        m_lastTap = now();
        return true;
    }

    // Starts the moment now, as a tap let through would.
    void hold() { m_lastTap = now(); }
    bool isHolding() const { return m_lastTap && now() - *m_lastTap < m_steps; }

private:
    static std::uint64_t now() { return engine::director().getStepCount(); }
    static std::uint64_t stepsOf(float seconds) {
        return static_cast<std::uint64_t>(std::lround(seconds / engine::Director::kStepSeconds));
    }

    std::uint64_t m_steps = stepsOf(kSeconds);
    std::optional<std::uint64_t> m_lastTap;
};
