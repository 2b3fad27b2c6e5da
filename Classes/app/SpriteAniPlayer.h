/*
 * Declares the calls that show effects on a node and send icons between two points. The building
 * blocks take the effect's name, frame count and delay from the caller, while the named effects
 * take only what differs from one use to the next, such as place, duration, radius or rotation.
 * The flying icons take a start and an end instead of a single position.
 */
#pragma once

#include <string>

#include "engine/scene/Node.h"

class SpriteAni;

// Named frame-by-frame effects, and icons that fly across the screen. An effect whose pictures are missing does
// nothing.
class SpriteAniPlayer {
public:
    using Node = engine::Node;
    using Vec2 = engine::Vec2;

    // A marker and not an angle: 0 is a real rotation, so it could not also mean "leave the
    // rotation alone".
    static constexpr float kKeepRotation = -9999;

    static SpriteAniPlayer* getInstance();
    // The effect's name serves as both folder and file prefix, so "smoke" gives "smoke/smoke".
    static std::string getAniPath(const std::string& effect) { return effect + "/" + effect; }

    // ---- Building blocks ----
    // Beside the node and just above it; position (0, 0) stands for the node's own.
    void playAniOnceOnParent(const std::string& effect, Node* node, Vec2 position, int frames, float delay);
    // Hands the animation back to the caller, which the other two building blocks do not. Here the
    // position comes after the frame count and delay, not before them.
    SpriteAni* playAniOnceOnUnit(const std::string& effect, Node* node, int frames, float delay, Vec2 position,
                                 float rotation = kKeepRotation, float scale = 1);
    // `radius` 0 keeps the pictures' own size.
    void playAniByTimeOnUnit(const std::string& effect, Node* node, Vec2 position, int frames, float delay,
                             float seconds, float radius, int zOrder = 0);

    // ---- Effects ----
    void playExplosiongAir(Node* node, Vec2 position);
    void playSkillTargetOnUnit(Node* node, Vec2 position);
    void playSkillWarningOnUnit(Node* node, Vec2 position, float seconds, float radius);
    void playHitSmoke(Node* node, Vec2 position);
    void playBlizzard(Node* node, Vec2 position);
    void playAreaTreatment(Node* node, Vec2 position, float seconds, float radius);
    void playFire(Node* node, Vec2 position, float seconds);
    void playFireball(Node* node, Vec2 position);
    void playIceball(Node* node, Vec2 position);
    void playKnifeGlare(Node* node, Vec2 position, float rotation);
    void playHolyShield(Node* node, Vec2 position, float seconds, float radius);
    void playBarrack(Node* node, Vec2 position, float seconds, float zOrder);
    void playAutoHeal(Node* node, Vec2 position);
    void playPoison(Node* node, Vec2 position, float rotation, engine::Color color);
    void playGroupGlare(Node* node, Vec2 position, float rotation);
    void playMonsterGlare(Node* node, Vec2 position, float rotation);
    void playDeadEffect(Node* node, Vec2 position);
    void playMoveFlag(Node* node, Vec2 position);
    void playCrossFireDes(Node* node, Vec2 position);

    // ---- Flying icons ----
    void playFlowergoldEffect(Node* node, Vec2 from, Vec2 to, int amount);
    void playHolyWaterEffect(Node* node, Vec2 from, Vec2 to);
    void playEquipmentEffect(Node* node, Vec2 from, Vec2 to, const std::string& frame);
    // Forwards to playEquipmentEffect(), so a change there reaches the callers of both.
    void playEquipmentEffect2(Node* node, Vec2 from, Vec2 to, const std::string& frame) {
        playEquipmentEffect(node, from, to, frame);
    }

private:
    // Adds a colour and a scale, which the public glare calls do not offer.
    void playGlare(Node* node, Vec2 position, float rotation, engine::Color color, float scale);
};
