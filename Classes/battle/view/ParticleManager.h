#pragma once

#include "engine/Engine.h"

enum class ParticleType { Blink = 0, Torch = 1, Smoke = 2, BloodCloud = 3 };

/// Makes the game's particle effects.
class ParticleManager {
public:
    static ParticleManager* sharedInstance();

    /// Its particles stay behind when the emitter moves, and it stays in its parent when it has finished.
    engine::ParticleSystem* getParticleWithType(ParticleType type) const;
};
