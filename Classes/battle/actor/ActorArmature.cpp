/*
 * Plays a fighter's movements and finds the points on its skeleton where effects belong. playAni()
 * turns a type into a movement name and brings the body back to breathing after an attack. The
 * position methods look bones up by name and fall back on others where a skeleton lacks them. Tint
 * and hue both go through getDisplays().
 */
#include "battle/actor/ActorArmature.h"

#include "app/HueHelper.h"
#include "battle/BattleServices.h"
#include "battle/view/ParticleManager.h"

using namespace engine;

namespace {

constexpr float kCrownAboveHeadBone = 30;

const char* movementOf(EnumAnimationType type) {
    switch (type) {
        case EnumAnimationType::Move: return "move";
        case EnumAnimationType::Attack: return "attack";
        case EnumAnimationType::Death: return "death";
        // BreathOnce shares this movement with Breath, but playAni() does not loop it.
        default: return "breath";
    }
}

}  // namespace

ActorArmature* ActorArmature::create(const std::string& name) {
    auto* armature = new ActorArmature();
    return adopt(armature, armature->initWithName(name));
}

void ActorArmature::playAni(EnumAnimationType type) {
    const std::string movement = movementOf(type);
    // A repeated request does not restart the movement. Since names are compared, BreathOnce
    // during Breath also changes nothing, not even m_currentType.
    if (getCurrentMovement() == movement || !hasMovement(movement)) return;

    m_currentType = type;
    const bool loops = type == EnumAnimationType::Breath || type == EnumAnimationType::Move;
    play(movement, loops ? Loop::Forever : Loop::Once);
    if (type != EnumAnimationType::Attack) return;

    onComplete([this](const std::string&) {
        // Another movement may have begun before this runs; without the check, a dying body could
        // go back to breathing.
        if (m_currentType == EnumAnimationType::Attack) playAni(EnumAnimationType::Breath);
    });
}

bool ActorArmature::isAniExist(const std::string& movement) const {
    return hasMovement(movement);
}

void ActorArmature::getLocationPos(Vec2& head, Vec2& breast, Vec2& foot) const {
    const auto positionOf = [this](const char* name) {
        const Bone* bone = getBone(name);
        return bone ? bone->getPosition() : Vec2();
    };

    if (!getBone("breast")) battle::report("got no breast bone");
    breast = positionOf("breast");

    // Without a "foot" bone the point lies midway between the feet: x of -20 and 30 gives 5. The
    // height is 0 in either case.
    foot = {getBone("foot") ? positionOf("foot").x : (positionOf("left_foot").x + positionOf("right_foot").x) / 2, 0};
    // An x of exactly 0 is taken as "no foot bones", and the breast's x stands in.
    if (foot.x == 0) foot.x = breast.x;

    // Without a head bone, half the body's height is added to the breast: 80 with a height of 200
    // gives 180.
    head = getBone("head") ? positionOf("head") + Vec2(0, kCrownAboveHeadBone)
                           : breast + Vec2(0, getContentSize().height / 2);
}

Vec2 ActorArmature::getLocPos(enumBoneLoation location) const {
    Vec2 head;
    Vec2 breast;
    Vec2 foot;
    getLocationPos(head, breast, foot);
    switch (location) {
        case enumBoneLoation::Head: return head;
        case enumBoneLoation::Breast: return breast;
        case enumBoneLoation::Foot: return foot;
    }
    // Reached only by a number outside the enum, which a cast from a table column can produce.
    return {};
}

std::vector<Sprite*> ActorArmature::getDisplays() const {
    std::vector<Sprite*> pictures;
    for (const Bone* bone : getBones()) {
        pictures.insert(pictures.end(), bone->getDisplays().begin(), bone->getDisplays().end());
    }
    return pictures;
}

void ActorArmature::setColorWithoutChild(Color color) {
    m_bodyColor = color;
    for (Sprite* picture : getDisplays()) picture->setColor(color);
}

void ActorArmature::setHue(unsigned ownerKey, float hue) {
    for (Sprite* picture : getDisplays()) HueHelper::getInstance()->setHue(ownerKey, picture, hue, true);
}

void ActorArmature::addEffectOn(const std::string& boneName) {
    if (Bone* bone = getBone(boneName)) {
        bone->addChild(ParticleManager::sharedInstance()->getParticleWithType(ParticleType::BloodCloud));
    }
}
