#pragma once

#include "engine/action/Action.h"

// Shakes a node about where it stands, from side to side and ever less or else at random, and then puts it back.
class Shake final : public engine::Action {
public:
    static Shake* create(float duration, float strength) { return createWithStrength(duration, strength, strength); }
    static Shake* createWithStrength(float duration, float strengthX, float strengthY);
    Shake(float duration, engine::Vec2 strength) : Action(duration), m_strength(strength) {}

    bool getIsRandomShake() const { return m_isRandom; }
    void setIsRandomShake(bool random) { m_isRandom = random; }

    void start(engine::Node* target) override;
    void update(float fraction) override;
    void stop() override;

private:
    engine::Vec2 m_strength;
    engine::Vec2 m_origin;
    float m_remaining = 0;
    float m_sign = 1;
    bool m_isRandom = false;
};
