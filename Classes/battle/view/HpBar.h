#pragma once

#include "engine/Engine.h"

/// A fighter's health. The part just lost shows yellow and the part just gained green, until the bar is told to catch
/// up, which it does a percentage point at a time.
class HpBar : public engine::Node {
public:
    static HpBar* create(float maxHp, float currentHp);
    using Node::init;
    bool init(float maxHp, float currentHp);

    /// Shows these values at once, with no trail.
    void reset(float maxHp, float currentHp);
    /// Without `startNow`, the trail waits for `msg::kStartSyncHpBar`.
    void updateValue(float currentHp, bool heal, bool startNow);
    void startSyncHp();

    int getFrontPercent() const { return m_frontPercent; }
    int getTrailPercent() const { return m_trailPercent; }

private:
    int percentOf(float hp) const;
    void syncTempBar();
    void redraw();

    float m_maxHp = 1;
    int m_frontPercent = 0;
    int m_trailPercent = 0;  // never below the front
    bool m_isHealing = false;
    engine::ProgressBar* m_mainBar = nullptr;
    engine::ProgressBar* m_healTrail = nullptr;
    engine::ProgressBar* m_damageTrail = nullptr;
};
