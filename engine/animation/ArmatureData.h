#pragma once

#include "engine/animation/Clip.h"
#include "engine/render/Program.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// What all armatures of one file share.
struct ArmatureData {
    struct Display {
        RefPtr<SpriteFrame> frame;
        Vec2 pivot;       // in points as shown
        float scale = 1;  // a soft picture may be kept smaller on its sheet than it is shown
    };
    struct BoneData {
        std::string name;
        int parent;  // an earlier bone, or -1
        int zOrder;
        Blend blend;
        Pose rest;
        std::vector<Display> displays{};
    };

    std::string name;
    std::optional<Rect> bounds;
    std::vector<BoneData> bones;
    std::map<std::string, Clip, std::less<>> movements;
};

}  // namespace engine
