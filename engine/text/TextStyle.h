#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class Align { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font{};  // a file or a system name alike: both are aliases of the package's faces
    float size = 20;
    Color color{};
    float outline = 0;
    Color outlineColor = colors::kBlack;
    float kerning = 0;  // added between characters
    // Laid under the text and its outline, moved by the offset (y up); none while the colour is clear.
    Color shadowColor = colors::kClear;
    Vec2 shadowOffset{};
};

}  // namespace engine
