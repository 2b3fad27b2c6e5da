#pragma once

#include <string>

#include "engine/base/Color.h"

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
};

}  // namespace engine
