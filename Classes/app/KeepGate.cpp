#include "app/KeepGate.h"

#include <algorithm>
#include <cmath>

#include "battle/actor/ActorArmature.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/ParticleManager.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace keep_gate {
namespace {

constexpr int kTorchZOrder = 10;
constexpr int kSkyZOrder = -1;
constexpr float kPaintedWidth = 1720;
constexpr float kPaintedHeight = 768;
// The four heroes who stand beside the gate, the outermost at the painting's sides.
constexpr const char* kHeroes[] = {"priest", "crusader", "assassin", "hunter"};
constexpr float kHeroMargin = 12;
// The heroes' soles stay this far above the window's bottom.
constexpr float kHeroFooting = 2;
// What a smaller painting leaves of the window above and below it is the night sky and the ground, in their own
// colours.
constexpr Color kSky{6, 8, 15};
constexpr Color kGround{19, 21, 28};

void createTorch(Armature& gate, const char* boneName) {
    ParticleSystem* torch = ParticleManager::sharedInstance()->getParticleWithType(ParticleType::Torch);
    if (!torch) return;
    if (const Bone* bone = gate.getBone(boneName)) torch->setPosition(bone->getPosition());
    gate.addChild(torch, kTorchZOrder);
}

// Visits the box of every picture of the four heroes, at the painting's own size.
template <typename Visit>
void forEachHeroBox(const Armature& gate, Visit visit) {
    for (const char* name : kHeroes) {
        const Bone* hero = gate.getBone(name);
        if (!hero) continue;
        for (const Sprite* display : hero->getDisplays()) visit(display->getWorldBox());
    }
}

// How far from the painting's middle the heroes reach at its own size.
float heroesReach(const Armature& gate) {
    const float middle = gate.convertToWorldSpace({}).x;
    float reach = 0;
    forEachHeroBox(gate, [&](const Rect& box) { reach = std::max({reach, middle - box.minX(), box.maxX() - middle}); });
    return reach;
}

// How far below the painting's middle the heroes' feet reach at its own size.
float heroesDepth(const Armature& gate) {
    const float middle = gate.convertToWorldSpace({}).y;
    float depth = 0;
    forEachHeroBox(gate, [&](const Rect& box) { depth = std::max(depth, middle - box.minY()); });
    return depth;
}

// Wide windows show the whole width of the painting, as long as the heroes still stand on the window's bottom; a
// window narrower than the heroes stand apart shows them all, smaller.
float fitScale(const Armature& gate) {
    const float reach = heroesReach(gate);
    const float depth = heroesDepth(gate);
    float scale = std::max(1.0f, winSize().width / kPaintedWidth);
    if (depth > 0) scale = std::min(scale, std::max(1.0f, (winSize().height / 2 - kHeroFooting) / depth));
    return reach > 0 ? std::min(scale, (winSize().width / 2 - kHeroMargin) / reach) : scale;
}

void addBands(Armature& gate, float scale) {
    const float band = std::ceil((winSize().height / scale - kPaintedHeight) / 2);
    if (band > 0) {
        const Size size{winSize().width / scale, band};
        ColorLayer* sky = ColorLayer::create(kSky, size);
        sky->setPosition(-size.width / 2, kPaintedHeight / 2);
        gate.addChild(sky, kSkyZOrder);
        ColorLayer* ground = ColorLayer::create(kGround, size);
        ground->setPosition(-size.width / 2, -kPaintedHeight / 2 - band);
        gate.addChild(ground, kSkyZOrder);
    }
    // A window wider than the painting, whose heroes would not stand whole were it widened, has night at its sides.
    const float side = std::ceil((winSize().width / scale - kPaintedWidth) / 2);
    if (side <= 0) return;
    const Size size{side, std::max(winSize().height / scale, kPaintedHeight)};
    for (const float left : {-kPaintedWidth / 2 - side, kPaintedWidth / 2}) {
        ColorLayer* night = ColorLayer::create(kSky, size);
        night->setPosition(left, -size.height / 2);
        gate.addChild(night, kSkyZOrder);
    }
}

}  // namespace

Armature* create(const char* movement) {
    Armature* gate = ActionCreator::createArmature(kAnimation);
    if (!gate) return nullptr;
    gate->setAnchorPoint(anchor::kCenter);
    const float scale = fitScale(*gate);
    gate->setPosition(winSize().center());
    gate->setScale(scale);
    addBands(*gate, scale);
    gate->play(movement);
    createTorch(*gate, "leftlight");
    createTorch(*gate, "rightlight");
    return gate;
}

}  // namespace keep_gate
