#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

// Colour inside a line of text. A text is cut into segments, and a segment written "[words](colour)" is coloured.
namespace markup {

struct Run {
    std::string text;
    engine::Color color{};

    bool operator==(const Run&) const = default;
};

// Help texts: "Kill |[10](255_0_0)| wolves".
std::vector<Run> parse(std::string_view text);
// Toasts, where a colour is an item's quality: "Gained :[Sword](4)". Neither ":" nor "@" is ever shown.
std::vector<Run> parseToast(std::string_view text);
// A help text without its colours.
std::string plainText(std::string_view text);

// On one line, until it is given a size to wrap in.
engine::RichText* richText(const std::vector<Run>& runs, int fontSize);

}  // namespace markup
