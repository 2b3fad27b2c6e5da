#pragma once

#include "engine/Engine.h"

/// The flight of a floating number or word.
class DamageLabel {
public:
    DamageLabel() = delete;

    /// The label rests for a moment, rises, and is gone after `duration` in all.
    static void launch(engine::Node* label, float duration, float rise) {
        namespace act = engine::act;
        constexpr float kRest = 0.2f;
        label->runAction(act::sequence(act::delay(kRest), act::moveBy(duration - kRest, {0, rise}), act::removeSelf()));
    }
};
