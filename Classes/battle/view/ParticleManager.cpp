/*
 * Hands out a new emitter for a particle type from one shared, stateless instance, set up so that
 * the receiver decides when to remove it.
 */
#include "battle/view/ParticleManager.h"

using namespace engine;

ParticleManager* ParticleManager::sharedInstance() {
    static ParticleManager instance;
    return &instance;
}

ParticleSystem* ParticleManager::getParticleWithType(ParticleType type) const {
    // Indexed by the value of ParticleType, so the order here must follow the enum.
    static constexpr const char* kFiles[] = {"particle/p_blink.plist", "particle/torch.plist", "particle/smoke_1.plist",
                                             "particle/bloodClound.plist"};
    const auto index = static_cast<std::size_t>(type);
    // A value outside the list yields null, which the caller must be ready for.
    ParticleSystem* emitter = index < std::size(kFiles) ? ParticleSystem::create(kFiles[index]) : nullptr;
    if (emitter) {
        emitter->setPositionType(ParticleSystem::PositionType::Free);
        emitter->setAutoRemoveOnFinish(false);
    }
    return emitter;
}
