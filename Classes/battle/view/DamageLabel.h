#pragma once

#include "engine/Engine.h"

/// The flight of a floating number or word.
class DamageLabel {
public:
    DamageLabel() = delete;

    /// The label, already on its parent and at the size it pops from, rests for a moment, rises, and is gone after
    /// `duration` in all. A fighter near the window's edge has its words moved in, so that they read whole.
    static void launch(engine::Node* label, float duration, float rise);

    /// Whether `label`, on its parent and not launched yet, would be drawn over `earlier`, a label that rises there.
    static bool wouldCover(const engine::Node& label, const engine::Node& earlier);

    /// How far to move a box sideways so that it lies inside [0, width] with `margin` to spare; a box wider than
    /// that room is centred in it.
    static float shiftInside(float minX, float maxX, float width, float margin);
};
