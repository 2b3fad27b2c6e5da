/*
 * Shows short-lived effects on the map by creating a SpriteAni, hanging it on a node and starting
 * it. The named effects choose pictures, timing and size, and go through three building blocks:
 * one pass beside a node, one pass as its child, or a loop for a set time. Those share addEffect,
 * which gives null when there is nothing to show. Sprites remove themselves, so nothing here has
 * to clean up after them. Flying icons either use SpriteAni's two-leg flight or a plain move.
 */
#include "app/SpriteAniPlayer.h"

#include <limits>

#include "app/SpriteAni.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr char kReticle[] = "Halloween_hero_vhelsing_sniper_";
constexpr int kOnUnitZOrder = 999;
constexpr int kFlyingZOrder = 99999;
constexpr float kFlightSeconds = 1;
constexpr float kEquipmentIconWidth = 72;

constexpr int kGoldPerCoin = 100;
constexpr int kFewestCoins = 3;
constexpr int kMostCoins = 15;
constexpr float kCoinScatter = 160;
constexpr float kCoinInterval = 0.05f;

// Adds the sprite but does not start it; the caller does that. Null comes back without a parent or
// when the first picture, numbered 1, cannot be loaded, so each caller tests the result.
SpriteAni* addEffect(const std::string& effect, Node* parent, int zOrder, Vec2 position, int frames, float delay,
                     unsigned loops = 1) {
    const std::string prefix = SpriteAniPlayer::getAniPath(effect);
    SpriteAni* sprite = parent ? SpriteAni::create(prefix + "1.png") : nullptr;
    if (!sprite) return nullptr;
    sprite->initAni(prefix, frames, delay, loops, true, 1, 1);
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

// The icon is placed by its left edge, so both points mean that edge and not the middle. Neither
// the icon nor the parent may be null.
void fly(Sprite* icon, Node* parent, Vec2 from, Vec2 to) {
    icon->setAnchorPoint(anchor::kLeft);
    icon->setPosition(from);
    parent->addChild(icon, kFlyingZOrder);
    icon->runAction(act::sequence(act::moveTo(kFlightSeconds, to), act::removeSelf()));
}

}  // namespace

SpriteAniPlayer* SpriteAniPlayer::getInstance() {
    static SpriteAniPlayer instance;
    return &instance;
}

// ---- Building blocks ----

void SpriteAniPlayer::playAniOnceOnParent(const std::string& effect, Node* node, Vec2 position, int frames,
                                          float delay) {
    // A zero position stands for the node's own place, so the parent's exact origin cannot be
    // asked for. Other positions are in the parent's coordinates.
    const Vec2 place = position == Vec2{} ? node->getPosition() : position;
    // The effect is a sibling drawn one step above the node, so it does not follow the node's
    // later moves. A node without a parent shows nothing.
    SpriteAni* sprite = addEffect(effect, node->getParent(), node->getLocalZOrder() + 1, place, frames, delay);
    if (sprite) sprite->playAni(true, false);
}

SpriteAni* SpriteAniPlayer::playAniOnceOnUnit(const std::string& effect, Node* node, int frames, float delay,
                                              Vec2 position, float rotation, float scale) {
    SpriteAni* sprite = addEffect(effect, node, kOnUnitZOrder, position, frames, delay);
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    // kKeepRotation is a marker and not an angle, so it must not reach setRotation.
    if (rotation != kKeepRotation) sprite->setRotation(rotation);
    sprite->playAni(true, false);
    // The sprite is already playing; callers use the pointer at once, to tint it.
    return sprite;
}

void SpriteAniPlayer::playAniByTimeOnUnit(const std::string& effect, Node* node, Vec2 position, int frames, float delay,
                                          float seconds, float radius, int zOrder) {
    // The loop count is as good as endless, so the timer in playAniByTime is what ends the effect.
    SpriteAni* sprite = addEffect(effect, node, zOrder, position, frames, delay, std::numeric_limits<unsigned>::max());
    if (!sprite) return;
    // Makes the picture as wide as the circle: a radius of 100 on a picture 50 wide gives a scale
    // of 4. Radius 0 keeps the picture's own size.
    if (radius != 0) sprite->setScale(2 * radius / sprite->getContentSize().width);
    sprite->playAniByTime(false, false, seconds);
}

// ---- Effects ----

void SpriteAniPlayer::playExplosiongAir(Node* node, Vec2 position) {
    playAniOnceOnParent("explosion_air_", node, position, 10, 0.05f);
}

void SpriteAniPlayer::playSkillTargetOnUnit(Node* node, Vec2 position) {
    playAniOnceOnUnit(kReticle, node, 13, 0.05f, position);
}

void SpriteAniPlayer::playSkillWarningOnUnit(Node* node, Vec2 position, float seconds, float radius) {
    // The same pictures as playSkillTargetOnUnit, but looping for the given time and fitted to the
    // radius.
    playAniByTimeOnUnit(kReticle, node, position, 13, 0.05f, seconds, radius);
}

void SpriteAniPlayer::playHitSmoke(Node* node, Vec2 position) {
    playAniOnceOnParent("fx_bullet_smoke_", node, position, 6, 0.05f);
}

void SpriteAniPlayer::playBlizzard(Node* node, Vec2 position) {
    // Hung on the parent, so it stays where it was cast when the node moves, and the position is
    // in the parent's coordinates.
    playAniByTimeOnUnit("EarthquakeTower_HitSmoke_water_", node->getParent(), position, 6, 0.15f, 5, 100);
}

void SpriteAniPlayer::playAreaTreatment(Node* node, Vec2 position, float seconds, float radius) {
    playAniByTimeOnUnit("area_heal_", node, position, 14, 0.07f, seconds, radius);
}

void SpriteAniPlayer::playFire(Node* node, Vec2 position, float seconds) {
    playAniByTimeOnUnit("Stage12_Dragon_fireBurn_", node, position, 5, 0.185f, seconds, 32);
}

void SpriteAniPlayer::playFireball(Node* node, Vec2 position) {
    playAniOnceOnParent("fireball_", node, position, 12, 0.12f);
}

void SpriteAniPlayer::playIceball(Node* node, Vec2 position) {
    playAniOnceOnUnit("freeze_creepFlying_", node, 19, 0.12f, position);
}

void SpriteAniPlayer::playKnifeGlare(Node* node, Vec2 position, float rotation) {
    playGlare(node, position, rotation, {255, 194, 15}, 1);
}

void SpriteAniPlayer::playHolyShield(Node* node, Vec2 position, float seconds, float radius) {
    // Drawn wider than the radius passed in: 40 becomes 60, so the picture is 120 across.
    playAniByTimeOnUnit("buffing_magic_small_", node, position, 22, 0.1f, seconds, radius * 1.5f);
}

void SpriteAniPlayer::playBarrack(Node* node, Vec2 position, float seconds, float zOrder) {
    // Raised by 50 and always 360 across. The cast drops the fraction of zOrder, so 7.9 becomes 7.
    playAniByTimeOnUnit("hero_barracks_buff_", node, position + Vec2{0, 50}, 26, 0.1f, seconds, 180.0f,
                        static_cast<int>(zOrder));
}

void SpriteAniPlayer::playAutoHeal(Node* node, Vec2 position) {
    playAniOnceOnUnit("hero_priest_healFx_", node, 25, 0.04f, position);
}

void SpriteAniPlayer::playPoison(Node* node, Vec2 position, float rotation, Color color) {
    if (SpriteAni* cloud = playAniOnceOnUnit("poison_", node, 8, 0.1f, position, rotation, 0.4f))
        cloud->setColor(color);
}

void SpriteAniPlayer::playGroupGlare(Node* node, Vec2 position, float rotation) {
    playGlare(node, position, rotation, {93, 30, 16}, 2);
}

void SpriteAniPlayer::playMonsterGlare(Node* node, Vec2 position, float rotation) {
    playGlare(node, position, rotation, {161, 185, 217}, 1);
}

void SpriteAniPlayer::playDeadEffect(Node* node, Vec2 position) {
    // kKeepRotation is passed only to reach the scale after it.
    playAniOnceOnUnit("voodoo_skull_exlposion_", node, 7, 0.12f, position, kKeepRotation, 1.5f);
}

void SpriteAniPlayer::playMoveFlag(Node* node, Vec2 position) {
    playAniOnceOnUnit("rally_feedback_", node, 20, 0.1f, position);
}

void SpriteAniPlayer::playCrossFireDes(Node* node, Vec2 position) {
    // Radius 0 leaves the picture at its own size for the 360 seconds.
    playAniByTimeOnUnit("NecromancerDeathKnight_Aura_", node, position, 30, 0.1f, 360, 0);
}

void SpriteAniPlayer::playGlare(Node* node, Vec2 position, float rotation, Color color, float scale) {
    SpriteAni* glare = playAniOnceOnUnit("knifeGlare_", node, 7, 0.12f, position, rotation, scale);
    if (glare) glare->setColor(color);
}

// ---- Flying icons ----

void SpriteAniPlayer::playFlowergoldEffect(Node* node, Vec2 from, Vec2 to, int amount) {
    // One coin for each 100 gold, from 3 to 15: 250 gives 3, 900 gives 9 and 5000 gives 15.
    const int coins = std::clamp(amount / kGoldPerCoin, kFewestCoins, kMostCoins);
    for (int i = 0; i < coins; ++i) {
        SpriteAni* coin = addEffect("gold", node, kFlyingZOrder, from, 6, 0.1f);
        // The coins share their pictures, so when one cannot be made the rest are not tried.
        if (!coin) return;
        // Hidden until its turn; the flight shows it after its delay. Coins leave 0.05 seconds
        // apart, so the fifteenth waits 0.7 seconds.
        coin->setVisible(false);
        const Vec2 scatter = Vec2{random::cosmetic(), random::cosmetic()} * kCoinScatter;
        // First leg to a scattered point near the start, second to the target, 25 to the right of
        // the point given.
        coin->playAni(from + scatter, to + Vec2{25, 0}, static_cast<float>(i) * kCoinInterval, true);
    }
}

void SpriteAniPlayer::playHolyWaterEffect(Node* node, Vec2 from, Vec2 to) {
    fly(Sprite::createOrPlaceholder("water_icon.png"), node, from, to);
}

void SpriteAniPlayer::playEquipmentEffect(Node* node, Vec2 from, Vec2 to, const std::string& frame) {
    Sprite* icon = Sprite::createWithFrame(engine::frames().find(frame));
    if (!icon) return;
    // Brings icons of different sizes to a width of 72: one that is 144 wide is halved.
    icon->setScale(kEquipmentIconWidth / icon->getContentSize().width);
    fly(icon, node, from, to);
}
