#pragma once

#include "engine/scene/Sprite.h"

// A sprite that plays a run of numbered pictures and then removes itself.
class SpriteAni : public engine::Sprite {
public:
    struct Animation {
        engine::RefVector<engine::SpriteFrame> frames;
        float delay = 0;
        unsigned loops = 1;
        bool restores = false;
    };

    static constexpr int kActionTag = 13131;

    static SpriteAni* create(const std::string& file);  // null when it cannot be loaded

    // The frames are `prefix`, a number of at least `digits` digits and ".png". Missing ones are left out.
    void initAni(const std::string& prefix, int count, float delay, unsigned loops, bool restore, int start,
                 int digits);
    const Animation& getAnimation() const { return m_animation; }
    const std::string& getSpriteFileName() const { return m_spriteFileName; }
    void restoreToOriginalFrame() { setPicture(m_spriteFileName); }

    void stopAni(bool restore);
    void playAni(engine::Action* action, bool restore);
    // These three do nothing while the sprite is still playing.
    void playAni(bool restore, bool reverse);
    void playAniByTime(bool restore, bool reverse, float seconds);
    void playAni(engine::Vec2 first, engine::Vec2 second, float delay, bool restore);  // flies to one, then the other

private:
    bool isPlaying() const;
    engine::Action* animate(bool reverse) const;

    Animation m_animation;
    std::string m_spriteFileName;
};
