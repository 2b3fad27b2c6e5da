/*
 * Moves a node about the position it had at start, which stop restores. Every update sets the
 * position from that origin, so offsets never add up, and other moves made meanwhile are
 * overwritten.
 */
#include "app/Shake.h"

#include "engine/Engine.h"

using namespace engine;

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
    return construct<Shake>(duration, Vec2{strengthX, strengthY});
}

void Shake::start(Node* target) {
    Action::start(target);
    m_origin = target->getPosition();
    m_remaining = getDuration();
}

void Shake::update(float fraction) {
    Vec2 offset;
    if (m_isRandom) {
        offset.x = fraction * m_strength.x * (1 - 2 * random::cosmetic());
        offset.y = fraction * m_strength.y * (1 - 2 * random::cosmetic());
    } else if (m_remaining > 0) {
        // With half the time left and a strength of 10, the offset is 5 to one side, then slightly
        // less to the other.
        offset = m_strength * (m_sign * m_remaining / getDuration());
        m_sign = -m_sign;
    }
    getTarget()->setPosition(m_origin + offset);
    // It dies down by the step, not by the clock, so it looks the same at double speed.
    m_remaining = std::max(0.0f, m_remaining - Director::kStepSeconds);
}

void Shake::stop() {
    if (getTarget()) getTarget()->setPosition(m_origin);
    Action::stop();
}
