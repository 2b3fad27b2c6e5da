#pragma once

#include <span>

#include "engine/render/SpriteFrame.h"
#include "engine/text/Font.h"
#include "engine/text/TextStyle.h"

namespace engine {

class Renderer;

// A stretch of text in one style, or a picture.
struct TextRun {
    std::string text;
    TextStyle style;
    RefPtr<SpriteFrame> picture{};
    float pictureScale = 1;
};

// Runs broken into lines. Positions count from the top left corner, so every y is negative.
struct TextLayout {
    struct Item {
        std::size_t run;
        char32_t character;
        Glyph glyph;
        float width;
        Vec2 pen{};  // on the baseline; for a picture, its left edge on the middle of the line
    };

    // Wraps at `width` and aligns in it, unless it is 0.
    TextLayout(std::vector<TextRun> textRuns, float width, Align align);

    // Draws with the top left corner at `corner` of the node's space.
    void draw(Renderer& renderer, const Transform& toWorld, Vec2 corner, Color tint) const;
    // Makes every glyph that drawing would need, at the density of the frames drawn so far.
    void prepareGlyphs() const;
    // The box from the first to the last mark on any line and over all the lines, with the top left at `corner`.
    Rect inkBox(Vec2 corner) const;

    std::vector<TextRun> runs;
    std::vector<Item> items;
    Size size;

private:
    void shape();
    std::size_t findLineEnd(std::size_t first, float width, const std::vector<char>& breaks) const;
    std::size_t forcedLineEnd(std::size_t first, std::size_t end) const;
    float placeLine(std::span<Item> line, float left);
};

}  // namespace engine
