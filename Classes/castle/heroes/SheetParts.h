#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/Engine.h"
#include "model/HeroTypes.h"

class CharactorData;
class MsgInfoBubble;

// What the hero sheet and the monster sheet have in common.
namespace sheet {

// A property's value label in both layouts, with its caption and the way its value is written.
struct StatRow {
    enum class Style { Rounded, Truncated, Hundredths, Percent };

    EnumBaseProperty property;
    const char* label;
    const char* caption;  // null for none
    Style style;

    std::string format(float value) const;
    // For the difference that a piece of equipment would make.
    std::string formatChange(float difference) const;
};
std::span<const StatRow> statRows();

// "9999", "12.3k", "123.4m".
std::string formatBattlePower(std::int64_t score);
// White for none and for an unknown one.
engine::Color qualityColor(int quality);

// Colours a value and puts an arrow beside it: up for green, down for red, none for any other colour.
void showUpOrDownArrow(engine::Text& label, engine::Color color);
void removeUpOrDownArrowImage(const engine::Node& label);

// Makes a list report presses, drags and releases, and pass its touches on.
void watchList(engine::ListView& list, engine::ListView::Handler onItem, engine::ListView::Handler onMove);
engine::Widget* makeTraitItem(CharactorData* trait, engine::Color color);
// Explains the trait that is being pressed in the list. Null when there is none.
MsgInfoBubble* showTraitBubble(engine::ListView& list);
void hideTraitBubble();

// Stands the unit's figure, breathing, on "node_armature_stand" in place of the last one with that tag, at the scale
// that `scaleFor` gives for its size. Null without an animation.
engine::Armature* showFigure(engine::Node& root, int unitId, int tag,
                             const std::function<float(engine::Size)>& scaleFor);

}  // namespace sheet
