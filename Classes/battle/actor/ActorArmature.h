#pragma once

#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Engine.h"

class RoundActor;

/// The skeletal animation of a fighter's body, or of an effect.
class ActorArmature : public engine::Armature {
public:
    /// Null when no animation of that name is loaded.
    static ActorArmature* create(const std::string& name);

    RoundActor* getOwner() const { return m_owner; }
    void setOwner(RoundActor* owner) { m_owner = owner; }

    /// Starts a movement, unless it is already playing or the body has none of that name.
    void playAni(EnumAnimationType type);
    bool isAniExist(const std::string& movement) const;

    /// Points on the body, in its own space.
    void getLocationPos(engine::Vec2& head, engine::Vec2& breast, engine::Vec2& foot) const;
    engine::Vec2 getLocPos(enumBoneLoation location) const;

    /// Tints the bones and leaves attached effects as they are.
    void setColorWithoutChild(engine::Color color);
    engine::Color getBodyColor() const { return m_bodyColor; }
    /// Every picture of every bone.
    std::vector<engine::Sprite*> getDisplays() const;
    void setHue(unsigned ownerKey, float hue);
    void addEffectOn(const std::string& boneName);

private:
    RoundActor* m_owner = nullptr;
    engine::Color m_bodyColor;
    EnumAnimationType m_currentType = EnumAnimationType::Breath;
};
