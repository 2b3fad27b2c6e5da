/*
 * Runs a numbered picture animation on a sprite under one action tag. After create, initAni has to
 * load the pictures; the playAni forms then wrap them in a sequence that ends by removing the
 * sprite from its parent. A caller should not count on its pointer after that.
 */
#include "app/SpriteAni.h"

#include <fmt/format.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr float kLegSeconds = 0.5f;
constexpr float kPauseBetweenLegs = 0.05f;

}  // namespace

SpriteAni* SpriteAni::create(const std::string& file) {
    SpriteFrame* frame = frames().findOrLoad(file);
    if (!frame) return nullptr;
    auto* sprite = make<SpriteAni>();
    sprite->setSpriteFrame(frame);
    sprite->m_spriteFileName = file;
    return sprite;
}

void SpriteAni::initAni(const std::string& prefix, int count, float delay, unsigned loops, bool restore, int start,
                        int digits) {
    // Stops every action on the sprite, not just the tagged one.
    stopAllActions();
    m_animation = {{}, delay, loops, restore};
    for (int number = start; number < start + count; ++number) {
        // Prefix "run_", number 3 and 2 digits give "run_03.png". The minimum of 1 keeps a
        // negative width from reaching fmt, which would throw.
        SpriteFrame* frame = frames().findOrLoad(fmt::format("{}{:0{}}.png", prefix, number, std::max(digits, 1)));
        if (frame) m_animation.frames.emplace_back(frame);
    }
}

void SpriteAni::stopAni(bool restore) {
    stopActionByTag(kActionTag);
    if (restore) restoreToOriginalFrame();
}

void SpriteAni::playAni(Action* action, bool restore) {
    // The old run goes first, so the tag that isPlaying looks for names one action.
    stopAni(restore);
    runAction(action, kActionTag);
}

void SpriteAni::playAni(bool restore, bool reverse) {
    if (!isPlaying()) playAni(act::sequence(animate(reverse), act::hide(), act::removeSelf()), restore);
}

void SpriteAni::playAniByTime(bool restore, bool reverse, float seconds) {
    // Tested here as well as in playAni, or a refused call would still schedule the removal.
    if (isPlaying()) return;
    playAni(restore, reverse);
    scheduleOnce("timeOut", seconds, [this] { removeFromParent(); });
}

void SpriteAni::playAni(Vec2 first, Vec2 second, float delay, bool restore) {
    if (isPlaying()) return;
    // Builds new actions on each call, so the two legs share none.
    const auto leg = [this](Vec2 target) {
        return act::spawn(act::repeat(animate(false), 2), act::moveTo(kLegSeconds, target));
    };
    playAni(act::sequence(act::delay(delay), act::show(), leg(first), act::delay(kPauseBetweenLegs), leg(second),
                          act::hide(), act::removeSelf()),
            restore);
}

bool SpriteAni::isPlaying() const {
    const Action* action = getActionByTag(kActionTag);
    return action && !action->isDone();
}

Action* SpriteAni::animate(bool reverse) const {
    RefVector<SpriteFrame> pictures = m_animation.frames;
    // An empty animation still gives an action, so the sequence goes on to hide and remove the
    // sprite.
    if (pictures.empty()) return act::delay(0);
    // pictures is a copy; the stored order stays forward for the next run.
    if (reverse) std::ranges::reverse(pictures);
    return act::repeat(act::animate(std::move(pictures), m_animation.delay, m_animation.restores), m_animation.loops);
}
