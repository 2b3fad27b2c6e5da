#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

class SkillData;
struct EffectItem;

// One line of a skill's description.
struct SkillLine {
    std::string text;
    engine::Color color;
    // What the next level adds to the line's figure, ready to show; empty when it adds nothing.
    std::string increase;
    // Drawn as rising. Set with every increase, and in the detail box's comparison also for an effect whose figure
    // is not compared.
    bool marked = !increase.empty();
};

// Words a skill for the detail box and for the training ground, which only lay the lines out.
namespace skill_text {

inline constexpr int kFontSize = 24;
inline constexpr engine::Color kCooldownBlue{33, 132, 225};

// A word of the skill texts, such as "target_effect".
std::string words(const std::string& key);

// The detail box's lines from the target header down to the cool-down.
std::vector<SkillLine> describe(SkillData& skill);

// The training ground's whole column. `attack` is the owning hero's attack. A skill that is learnt and can still
// rise is compared with its next level, which fills in the increases.
std::vector<SkillLine> describeForTraining(SkillData& skill, float attack);

// The detail box's lines for one effect list, each compared with the entry at the same place of `next`, if any.
std::vector<SkillLine> describeEffects(SkillData& skill, const std::vector<EffectItem>& effects,
                                       const std::vector<EffectItem>& next);

}  // namespace skill_text
