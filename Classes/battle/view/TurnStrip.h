#pragma once

#include <array>
#include <map>
#include <vector>

#include "battle/actor/RoundActor.h"
#include "engine/Engine.h"

/// The heads of the fighters that have yet to act in this round, four at a time. Each icon's user object is its
/// fighter.
class TurnStrip {
public:
    /// `panel` holds "slot_0", where icons leave, "slot_1" to "slot_4", and "slot_5", where they enter.
    void attach(engine::Node* panel);

    void rebuild(const std::vector<RoundActor*>& queue);
    /// The first icon, and those of the dead, leave; the rest move up.
    void advance();
    void markDead(const RoundActor* actor);
    void clear();

    /// Null while the strip is empty.
    engine::Sprite* front() const { return m_shownIcons.empty() ? nullptr : m_shownIcons.front().get(); }
    engine::Sprite* tryTouchHeadIcon(engine::Vec2 worldPoint) const;
    /// The shown icon of a fighter, or null.
    engine::Sprite* iconOf(const RoundActor* actor) const;
    void pointAt(const engine::Sprite& icon);
    void setHeadIconSelectAtFocus();

private:
    void loadHeadIcon();
    void startMoveHeadlIcon(float seconds);
    void placeMarkerUnder(engine::Vec2 position);
    void keepHeadsApart();
    void takeBackPush(engine::Sprite* icon);

    engine::Node* m_panel = nullptr;
    engine::Sprite* m_marker = nullptr;
    std::array<engine::Vec2, 6> m_slotPositions;
    engine::RefVector<engine::Sprite> m_queueIcons;
    engine::RefVector<engine::Sprite> m_shownIcons;
    // How far each shown head is held behind the one before it, beyond where its slide has it.
    std::map<const engine::Sprite*, float> m_pushes;
};
