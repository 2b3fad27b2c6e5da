#pragma once

#include <optional>
#include <vector>

#include "engine/Engine.h"

/// The flight of a floating number or word.
class DamageLabel {
public:
    DamageLabel() = delete;

    /// The label, already on its parent and at the size it pops from, rests for a moment, rises, and is gone after
    /// `duration` in all. A fighter near the window's edge has its words moved in, so that they read whole.
    /// Furniture along the window's top (world boxes in `ceiling`) is not risen into: a label whose way up meets one
    /// fades out as it comes near it, still on its way, so that the labels under it keep their distance.
    static void launch(engine::Node* label, float duration, float rise, const std::vector<engine::Rect>& ceiling = {});

    /// As `launch`, and first set down under the words and figures that already rise there (world boxes in `risen`)
    /// as far as it must to be drawn clear of them all. One that starts later never catches up with one above it, so
    /// the two stay apart all the way up.
    static void launchUnder(engine::Node* label, float duration, float rise, const std::vector<engine::Rect>& risen,
                            const std::vector<engine::Rect>& ceiling = {});

    /// How far `box` may rise, up to `rise`, before it comes within `gap` of a box of `ceiling` over it: one that
    /// shares some of its width and does not lie wholly under it. Never less than 0.
    static float riseUnder(const engine::Rect& box, float rise, const std::vector<engine::Rect>& ceiling, float gap);

    /// The world box of a label with everything drawn below it, if it draws anything.
    static std::optional<engine::Rect> drawnBoxOf(const engine::Node& label);

    /// How far down `box` must go to lie clear of every box of `taken`, by `gap` on either side and above and below:
    /// the least of no drop at all and the drops that put it just under one of them that leaves it clear of them all.
    static float dropClearOf(const engine::Rect& box, const std::vector<engine::Rect>& taken, engine::Size gap);

    /// Whether `label`, on its parent and not launched yet, would be drawn over `earlier`, a label that rises there.
    static bool wouldCover(const engine::Node& label, const engine::Node& earlier);

    /// How far to move a box sideways so that it lies inside [0, width] with `margin` to spare; a box wider than
    /// that room is centred in it.
    static float shiftInside(float minX, float maxX, float width, float margin);
};
