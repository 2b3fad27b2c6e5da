/*
 * Reads keyframed movements and samples them as poses. A track keeps one sorted list of keys per
 * channel, and sample() lays their values over a rest pose: position and rotation are added, scale
 * and opacity multiplied, and the display replaced.
 */
#include "engine/animation/Clip.h"

#include <algorithm>

#include "engine/io/Json.h"

namespace engine {

// The display switches at once. Rotation is mixed as a plain number, so halfway from 350 to 10 is
// 180.
Pose Pose::blendedTowards(const Pose& other, float share) const {
    return {position + (other.position - position) * share, std::lerp(rotation, other.rotation, share),
            scale + (other.scale - scale) * share, std::lerp(opacity, other.opacity, share), other.display};
}

Pose Pose::under(const Pose& parent) const {
    // A mirrored parent turns its children the other way: under scale (-1, 1) and rotation 30, a
    // child's 20 gives 10. Mirroring on both axes cancels out.
    const bool mirrored = parent.scale.x * parent.scale.y < 0;
    return {Transform::compose(parent.position, parent.rotation, parent.scale).apply(position),
            parent.rotation + (mirrored ? -rotation : rotation),
            {scale.x * parent.scale.x, scale.y * parent.scale.y},
            opacity * parent.opacity,
            display};
}

Track::Track(const Json& json) {
    // Indexed by Channel, so the order has to match that enum.
    constexpr std::array<const char*, kChannelCount> kNames{"x",      "y",       "rotation", "scaleX",
                                                            "scaleY", "opacity", "display"};
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        std::vector<Key>& keys = m_channels[channel];
        for (const Json& key : json[kNames[channel]].elements())
            keys.push_back({key.at(0).number(), key.at(1).number(), key.at(2).integer() != 0});
        // Stable, so two keys at one time form a jump: the curve runs towards the first, and from
        // that time on the second holds.
        std::ranges::stable_sort(keys, {}, &Key::time);
    }
}

float Track::valueAt(Channel channel, float time, float neutral) const {
    const std::vector<Key>& keys = m_channels[channel];
    if (keys.empty()) return neutral;
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return next->value;
    const Key& last = *std::prev(next);
    if (next == keys.end() || channel == kDisplay) return last.value;
    // upper_bound made `next` strictly later than `last`, so this never divides by zero. From 0 at
    // time 0 to 10 at time 2, time 0.5 gives t = 0.25 and so 2.5, or 1.5625 when the earlier key
    // is eased.
    const float t = (time - last.time) / (next->time - last.time);
    return std::lerp(last.value, next->value, last.eased ? t * t * (3 - 2 * t) : t);
}

Pose Track::sample(const Pose& rest, float time) const {
    // The neutral values, 0 for sums and 1 for products, leave the rest pose as it is where a
    // channel has no keys.
    return {rest.position + Vec2{valueAt(kX, time, 0), valueAt(kY, time, 0)},
            rest.rotation + valueAt(kRotation, time, 0),
            {rest.scale.x * valueAt(kScaleX, time, 1), rest.scale.y * valueAt(kScaleY, time, 1)},
            rest.opacity * valueAt(kOpacity, time, 1),
            static_cast<int>(valueAt(kDisplay, time, static_cast<float>(rest.display)))};
}

Clip::Clip(const Json& json)
    : duration(std::max(0.0f, json["duration"].number())),
      blendSeconds(json["blend"].number(0.1f)),
      loops(json["loop"].flag()) {
    for (const auto& [name, track] : json["tracks"].members()) tracks.emplace(name, Track(track));
}

}  // namespace engine
