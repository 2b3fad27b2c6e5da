/*
 * A colour of four 8-bit components whose operations work in int, divide by 255 and narrow the
 * result in the constructor.
 */
#pragma once

#include <cstdint>

namespace engine {

// Components wrap modulo 256. Where a colour tints a node, its alpha is ignored: opacity is set apart.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color() = default;
    // The casts keep the low eight bits: 256 becomes 0 and -1 becomes 255.
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(static_cast<std::uint8_t>(red)),
          g(static_cast<std::uint8_t>(green)),
          b(static_cast<std::uint8_t>(blue)),
          a(static_cast<std::uint8_t>(alpha)) {}

    constexpr bool operator==(const Color&) const = default;
    // 255 acts as one, so white changes nothing, and fractions are dropped: gray times gray is 166
    // * 166 / 255 = 108. Alpha is multiplied too.
    constexpr Color operator*(Color o) const { return {r * o.r / 255, g * o.g / 255, b * o.b / 255, a * o.a / 255}; }
    constexpr Color withAlpha(int alpha) const { return {r, g, b, alpha}; }
    // To be applied once only, since a second call would darken the colour again: 200 at alpha 128
    // becomes 100, then 50.
    constexpr Color premultiplied() const { return {r * a / 255, g * a / 255, b * a / 255, a}; }
};

namespace colors {
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kGray{166, 166, 166};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kOrange{255, 127, 0};
inline constexpr Color kMagenta{255, 0, 255};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

}  // namespace engine
