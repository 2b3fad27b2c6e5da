/*
 * Draws health as a front bar over a coloured trail, both kept as whole percentages. updateValue
 * moves one end at once, and a timer then walks the other end towards it, one point per tick,
 * until they meet. The sync message or startNow starts that timer, and reset drops any catch-up
 * under way.
 */
#include "battle/view/HpBar.h"

#include <algorithm>

#include "app/Messages.h"

using namespace engine;

namespace {

constexpr char kSyncTimer[] = "syncTempBar";
constexpr float kSecondsPerPoint = 0.08f;

}  // namespace

HpBar* HpBar::create(float maxHp, float currentHp) {
    return make<HpBar>(maxHp, currentHp);
}

bool HpBar::init(float maxHp, float currentHp) {
    const auto addBar = [this](const char* picture, int zOrder) {
        ProgressBar* bar = ProgressBar::create(picture);
        addChild(bar, zOrder);
        return bar;
    };
    addChild(Sprite::createOrPlaceholder("hp_bar_bg.png"), 0);
    m_healTrail = addBar("hp_bar_green.png", 1);
    m_damageTrail = addBar("hp_bar_yellow.png", 1);
    // Drawn above both trails, so that only the stretch of trail beyond the front is seen.
    m_mainBar = addBar("hp_bar.png", 2);

    reset(maxHp, currentHp);
    notifications().observe(this, msg::kStartSyncHpBar, [this] { startSyncHp(); });
    return true;
}

int HpBar::percentOf(float hp) const {
    // Fractions are cut off, so 199 of 200 shows as 99 and 1 of 200 as 0. A maximum of 0 or less
    // gives 0 instead of dividing.
    return m_maxHp > 0 ? static_cast<int>(std::clamp(hp / m_maxHp * 100, 0.f, 100.f)) : 0;
}

void HpBar::reset(float maxHp, float currentHp) {
    m_maxHp = maxHp;
    m_frontPercent = m_trailPercent = percentOf(currentHp);
    unschedule(kSyncTimer);
    redraw();
}

void HpBar::updateValue(float currentHp, bool heal, bool startNow) {
    const int percent = percentOf(currentHp);
    m_isHealing = heal;
    // A hit from 80 to 50 drops the front to 50 and leaves the trail at 80; a heal from 50 to 70
    // leaves the front at 50 and lifts the trail to 70. The min and max keep the front from
    // passing the trail.
    m_frontPercent = heal ? std::min(m_frontPercent, percent) : percent;
    m_trailPercent = heal ? percent : std::max(m_trailPercent, percent);
    redraw();
    if (startNow) startSyncHp();
}

void HpBar::startSyncHp() {
    if (m_frontPercent != m_trailPercent) schedule(kSyncTimer, kSecondsPerPoint, [this](float) { syncTempBar(); });
}

void HpBar::syncTempBar() {
    // Whole points moved by one always meet exactly, so equality is enough to stop. A gap of 30
    // takes about 2.4 seconds.
    if (m_frontPercent == m_trailPercent) return unschedule(kSyncTimer);
    if (m_isHealing) {
        ++m_frontPercent;
    } else {
        --m_trailPercent;
    }
    redraw();
}

void HpBar::redraw() {
    m_mainBar->setPercentage(static_cast<float>(m_frontPercent));
    m_healTrail->setPercentage(static_cast<float>(m_trailPercent));
    m_damageTrail->setPercentage(static_cast<float>(m_trailPercent));
    m_healTrail->setVisible(m_isHealing);
    m_damageTrail->setVisible(!m_isHealing);
}
