#include "app/KeepGate.h"

#include "battle/actor/ActorArmature.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/ParticleManager.h"

using namespace engine;

namespace keep_gate {
namespace {

constexpr int kTorchZOrder = 10;
constexpr float kPaintedWidth = 1720;

void createTorch(Armature& gate, const char* boneName) {
    ParticleSystem* torch = ParticleManager::sharedInstance()->getParticleWithType(ParticleType::Torch);
    if (!torch) return;
    if (const Bone* bone = gate.getBone(boneName)) torch->setPosition(bone->getPosition());
    gate.addChild(torch, kTorchZOrder);
}

}  // namespace

Armature* create(const char* movement) {
    Armature* gate = ActionCreator::createArmature(kAnimation);
    if (!gate) return nullptr;
    gate->setAnchorPoint(anchor::kCenter);
    gate->setPosition(winSize().center());
    gate->setScale(std::max(1.0f, winSize().width / kPaintedWidth));
    gate->play(movement);
    createTorch(*gate, "leftlight");
    createTorch(*gate, "rightlight");
    return gate;
}

}  // namespace keep_gate
