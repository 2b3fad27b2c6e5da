#pragma once

#include <array>

#include "battle/BattleTypes.h"

class SkillData;
namespace engine {
class Node;
}

// Sums up a fighter's skills: the places from which most of them can be used, and the enemy places that they reach.
class StanceDiagram {
public:
    using Counts = std::array<int, battle::kSlotCount>;

    // After each skill only the two best places are kept. Ties go to the front ones, or with `favourBack` to the rear.
    void addSlot(const SkillData& skill, bool favourBack);
    // Fills the markers "zhanwei_0" to "zhanwei_3" and "mubiao_0" to "mubiao_3" below `root`.
    void updateLaunchAndTarget2(const engine::Node& root) const;

    const Counts& launchCounts() const { return m_launch; }
    const Counts& targetCounts() const { return m_target; }

private:
    void keepBestPlaces(bool favourBack);

    Counts m_launch{};
    Counts m_target{};
};
