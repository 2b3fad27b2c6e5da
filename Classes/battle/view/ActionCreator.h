#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/actor/ActorArmature.h"
#include "engine/Engine.h"

class RoundActor;
struct actorConfigInfo;
enum class EnumOritation;

/// The game's stock animations. All of them can also be called without the instance.
class ActionCreator {
public:
    using Callback = std::function<void()>;

    static ActionCreator* sharedInstance();

    // ---- Once
    /// A small bounce, unless one is running.
    static void runDuangAction(engine::Node* node, float duration, float scale);
    static void runShrinkAction(engine::Node* node, float duration, float fromScale, float toScale);
    static void runScaleIn(engine::Node* node, float fromScale, float toScale, float duration);
    static void doScaleOut(engine::Node* node, bool remove);
    static void doFadeIn(engine::Node* node, float duration);
    static void doFadeOut(engine::Node* node, float duration, bool remove);
    static void runTintToDeath(engine::Node* node, float delay, float total, Callback done = {});
    /// Replaces a walk under way, whose callback then never runs.
    static void runMoveToLocation(engine::Node* node, engine::Vec2 target, float duration, Callback done = {});
    static void runHitBackAction(engine::Node* node, engine::Vec2 target, float duration, Callback done = {});
    static void stopHitBackAction(engine::Node* node);
    /// Slides in from beyond an edge of the screen. A zero size stands for the node's own.
    static void moveInFrom(engine::Node* node, EnumOritation edge, engine::Vec2 offset, float duration,
                           engine::Size size = {});
    static void moveOutTo(engine::Node* node, EnumOritation edge, float duration, engine::Size size = {});

    // ---- For ever
    static void runBreathAction(engine::Node* node);
    static void runFlotageAction(engine::Node* node, float duration);
    static void runBlinkAction(engine::Node* node, float period, int fromOpacity, int toOpacity);
    static void runExpandAction(engine::Node* node);
    static void runFlowAction(engine::Node* node);

    // ---- Skeletal effects. A path such as "anim/effect/blood" ends in the name of the animation and of its movement.
    static std::string animationName(const std::string& path);
    /// Loads the animation when needed. Null when there is none.
    static ActorArmature* createArmature(const std::string& path);
    static void removeArmature(const std::string& path);
    /// Plays once, replacing an effect with the same tag.
    static void runEffectOnBody(RoundActor* actor, const std::string& path, enumBoneLoation location, int tag);
    /// Returns the node's child with that tag, without starting anything, when there is one.
    static engine::Node* runBattleEffectOn(engine::Node* node, const std::string& path, engine::Vec2 position,
                                           bool removeWhenDone, int tag, int zOrder);
    static void clearBattleEffectOn(engine::Node* node, int tag);
    /// The effects that a fighter's skills show, and those that any battle may show (deaths, its banner, every buff's),
    /// so that they can be loaded before the battle rather than in its first blows.
    static std::vector<std::string> effectsOfSkills(const actorConfigInfo& unit);
    static std::vector<std::string> effectsOfAnyBattle();

    // ---- Particles
    static void playInVisibleEffect(engine::Node* node);
    static void playTorchEffect(engine::Node* node);
    static void removeEmitterByTag(engine::Node* node, int tag);

    /// Stands in for an effect's tag of 0.
    static constexpr int kEffectTag = 1001;
};
