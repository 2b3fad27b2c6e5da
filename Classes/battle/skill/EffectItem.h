#pragma once

#include <string>
#include <vector>

/// One entry of a skill's effect text, "key(value)[round]".
struct EffectItem {
    std::string key;
    float value = 0;
    int round = 0;
    std::vector<float> numbers;  // in place of the value when the parentheses hold several numbers joined by "_"
};
