#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class Face;

// One character of a font, from the first face of its fallback chain that has it.
struct Glyph {
    Face* face = nullptr;  // null when no face could be loaded
    unsigned index = 0;
    float advance = 0;  // for a size of 1
};

struct GlyphPicture {
    Texture* texture = nullptr;  // null for a blank
    Rect source;                 // in the texture
    Rect box;                    // in pixels from the pen on the baseline
};

Glyph findGlyph(const std::string& font, char32_t character);
// The language of the texts to come, which may put a face of its script before the fallback faces.
void setFontLanguage(const std::string& language);

// The glyph at a size in pixels, widened by `outline` pixels on every side, from the shared atlas.
const GlyphPicture& glyphPicture(const Glyph& glyph, float size, float outline);
// How many glyph pictures have been made so far, for the benchmarks.
std::size_t glyphPicturesMade();

}  // namespace engine
