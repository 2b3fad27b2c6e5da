#pragma once

#include <string>

#include "engine/Engine.h"

/// The bare text button of the developer panels, anchored at the middle of its left edge.
class ButtonCustom : public engine::Button {
public:
    static ButtonCustom* createWithText(const std::string& text, int fontSize);
};
