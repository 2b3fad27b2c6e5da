#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Json;

// Where a bone or node stands at one moment.
struct Pose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float opacity = 1;
    int display = 0;

    Pose blendedTowards(const Pose& other, float share) const;
    // This pose, given in the parent's space, in the space that the parent itself is given in.
    Pose under(const Pose& parent) const;
};

// How one bone or node departs from its rest pose over time.
class Track {
public:
    explicit Track(const Json& json);

    Pose sample(const Pose& rest, float time) const;

private:
    enum Channel { kX, kY, kRotation, kScaleX, kScaleY, kOpacity, kDisplay, kChannelCount };
    struct Key {
        float time;
        float value;
        bool eased;
    };

    float valueAt(Channel channel, float time, float neutral) const;

    std::array<std::vector<Key>, kChannelCount> m_channels;
};

// A movement of an armature, or a clip of a layout's timeline.
struct Clip {
    explicit Clip(const Json& json);

    float duration;
    float blendSeconds;
    bool loops;
    std::map<std::string, Track> tracks;
};

}  // namespace engine
