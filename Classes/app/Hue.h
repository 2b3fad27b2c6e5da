#pragma once

#include "engine/scene/Sprite.h"

// Recolours a sprite by turning its colours about the grey axis. It holds the sprite, so that its helper can tell when
// nothing else does any more; the sprite keeps its colours when the Hue is gone.
class Hue final : public engine::Object {
public:
    static Hue* create(engine::Sprite* sprite) { return engine::construct<Hue>(sprite); }
    explicit Hue(engine::Sprite* sprite) : m_sprite(sprite) {}

    static engine::Mat3 rotationAboutGrey(float radians);

    void setHue(float radians);
    float getAlpha() const;
    const engine::Sprite* getSprite() const { return m_sprite; }
    bool isSpriteUnused() const { return m_sprite->getReferenceCount() == 1; }

private:
    engine::RefPtr<engine::Sprite> m_sprite;
};
