/*
 * Combines rectangles and 2D affine transforms. A transform maps x to a * x + c * y + tx and y to
 * b * x + d * y + ty, and the products and inverses below rely on that layout.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {

// Negative extents become zero: intersecting x ranges 0..10 and 20..30 gives x 20 and width 0.
Rect between(Vec2 low, Vec2 high) {
    return {low.x, low.y, std::max(0.0f, high.x - low.x), std::max(0.0f, high.y - low.y)};
}

}  // namespace

Rect Rect::united(const Rect& other) const {
    return between({std::min(minX(), other.minX()), std::min(minY(), other.minY())},
                   {std::max(maxX(), other.maxX()), std::max(maxY(), other.maxY())});
}

Rect Rect::intersected(const Rect& other) const {
    return between({std::max(minX(), other.minX()), std::max(minY(), other.minY())},
                   {std::min(maxX(), other.maxX()), std::min(maxY(), other.maxY())});
}

Transform Transform::compose(Vec2 position, float degrees, Vec2 scale) {
    if (degrees == 0) return {scale.x, 0, 0, scale.y, position.x, position.y};
    // The minus makes positive degrees turn clockwise when y points up: 90 takes (1, 0) to (0,
    // -1).
    const float radians = -degrees * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, position.x, position.y};
}

Rect Transform::apply(const Rect& rect) const {
    const Vec2 corner = apply(rect.origin);
    const Vec2 across{a * rect.size.width, b * rect.size.width};
    const Vec2 up{c * rect.size.height, d * rect.size.height};
    // The box around the turned rectangle: each edge that runs negative moves the corner back.
    // Size 4 by 2 at the origin, turned by 90, gives y -4, width 2, height 4.
    return {corner.x + std::min(across.x, 0.0f) + std::min(up.x, 0.0f),
            corner.y + std::min(across.y, 0.0f) + std::min(up.y, 0.0f), std::abs(across.x) + std::abs(up.x),
            std::abs(across.y) + std::abs(up.y)};
}

// `inner` is applied first, then this transform.
Transform Transform::operator*(const Transform& inner) const {
    const Vec2 moved = apply(Vec2{inner.tx, inner.ty});
    return {a * inner.a + c * inner.b,
            b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,
            moved.x,
            moved.y};
}

Transform Transform::inverse() const {
    constexpr float kCollapsed = 1e-12f;
    const float determinant = a * d - b * c;
    // A collapsed transform, such as one of zero scale, has no inverse; only its shift is undone,
    // which avoids dividing by zero.
    if (std::abs(determinant) < kCollapsed) return {1, 0, 0, 1, -tx, -ty};
    const float k = 1 / determinant;
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
}

}  // namespace engine
