/*
 * Tallies the places that a set of skills can be used from and the enemy places they reach, then
 * draws a mark wherever a tally is above zero. Each addSlot call prunes the launch tally at once,
 * so the order in which skills are added can change the outcome, while the target tally only
 * grows.
 */
#include "castle/heroes/StanceDiagram.h"

#include <algorithm>

#include "battle/skill/SkillData.h"
#include "config/Records.h"
#include "config/TextUtil.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kPlacesKept = 2;

void count(StanceDiagram::Counts& counts, int slot) {
    if (slot >= 0 && slot < battle::kSlotCount) ++counts[slot];
}

void drawMarkers(const Node& root, const char* nameFormat, const char* picture, const StanceDiagram::Counts& counts) {
    for (int slot = 0; slot < battle::kSlotCount; ++slot) {
        Node* marker = root.require(formatText(nameFormat, slot));
        marker->removeAllChildren();
        if (counts[slot] == 0) continue;
        Sprite* mark = kit::sprite(picture);
        mark->setPosition(marker->getContentSize().center());
        marker->addChild(mark);
    }
}

}  // namespace

void StanceDiagram::addSlot(const SkillData& skill, bool favourBack) {
    for (const int slot : skill.launchSlot) count(m_launch, slot);
    keepBestPlaces(favourBack);

    if (!skill.getConfig() || skill.getStyle() > SkillStyle::Ranged) return;
    // Left to itself, an attack goes for the first place that it can reach.
    const bool reachesAll =
        skill.getTargetType() == enumTargetType::AllEnemies || !text::isNone(skill.getConfig()->prefer);
    for (const int slot : skill.targetSlot) {
        count(m_target, slot);
        if (!reachesAll) break;
    }
}

// Only places that tie for the highest count survive, so a lower count is cleared even if one
// place alone leads. With counts {1, 2, 2, 2}, places 1 and 2 stay; with favourBack the walk
// starts at the rear and 3 and 2 stay.
void StanceDiagram::keepBestPlaces(bool favourBack) {
    const int best = std::ranges::max(m_launch);
    for (int i = 0, kept = 0; i < battle::kSlotCount; ++i) {
        int& skills = m_launch[favourBack ? battle::kBackSlot - i : i];
        if (skills != best || ++kept > kPlacesKept) skills = 0;
    }
}

void StanceDiagram::updateLaunchAndTarget2(const Node& root) const {
    drawMarkers(root, "zhanwei_%d", "zhanwei_2.png", m_launch);
    drawMarkers(root, "mubiao_%d", "zhanwei_4.png", m_target);
}
