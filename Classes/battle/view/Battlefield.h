#pragma once

#include <string>
#include <vector>

#include "battle/actor/RoundActor.h"
#include "engine/Engine.h"

/// The close-up of one skill. It lifts the acting fighter and its targets out of the ranks, zooms in, plays the blow,
/// puts them back and ends the turn. On the way it dispatches `event::kCloseup` at the hit, the return and the end.
class Battlefield : public engine::Layer {
public:
    /// Null when the fighter has no selected skill with a row.
    static Battlefield* create(RoundActor* actor);
    using Layer::init;
    bool init(RoundActor* actor);
    void cleanup() override;

    /// Passes through the three moments and ends the turn without showing anything.
    static void skip(RoundActor& actor);

    void setIsMiss(bool miss) { m_isMiss = miss; }
    void setIsFightback(bool fightback) { m_isFightback = fightback; }
    void startAnim(const engine::RefVector<RoundActor>& targets);

    /// Saves the battle as it looks now, less the skill's name, and loads that picture. Null when it cannot be taken.
    engine::Texture* captureScreen();
    /// Deletes the picture and its file.
    void clearCapture();
    /// Shakes a node as a blow does; nothing for a miss or a skill that is no attack.
    void shakeOnHit(engine::Node& node) const;

private:
    enum class Kind { Self, Allies, AlliesWithActor, Attack };

    /// A fighter on the stage, and its place in the tree that it came from.
    struct StagePlacement {
        engine::RefPtr<RoundActor> actor;
        engine::RefPtr<engine::Node> parent;
        int zOrder = 0;
        int tag = 0;
    };

    Kind getTargetType() const;
    void lift(RoundActor& actor, int zOrder, int tag);
    void createEffect(RoundActor& actor) const;
    std::vector<float> calcRolePositions() const;

    void prepareAnims();
    void placeForAttack();
    void placeAllies();
    void excuteAnims(float seconds);
    void playAttackAnims(float seconds, bool fightback);
    void strikeBack();
    void restoreAnims();
    void finishAnim();
    void restoreActors();

    void drift(RoundActor& actor, float seconds, bool shake = false) const;
    float getMoveOffset(const RoundActor& actor) const;
    void rotateCamera(float degrees, float seconds);
    void playArmatureEffect(const RoundActor& actor) const;

    engine::RefPtr<RoundActor> m_currentActor;
    engine::RefPtr<SkillData> m_skill;
    engine::RefVector<RoundActor> m_targets;
    std::vector<StagePlacement> m_placements;
    std::string m_capturePath;
    Kind m_kind = Kind::Self;
    bool m_attackFromLeft = true;
    bool m_isMiss = false;
    bool m_isFightback = false;
};
