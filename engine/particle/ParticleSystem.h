#pragma once

#include "engine/render/Program.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// An emitter described by a property list (docs/formats.md).
class ParticleSystem : public Node {
public:
    enum class PositionType {
        Free,      // particles stay where they were born in the world
        Relative,  // they move with the emitter
    };

    static ParticleSystem* create(const std::string& path);  // null when missing or malformed

    void setPositionType(PositionType type) { m_positionType = type; }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    void setStartColor(Color color) { m_startColor = color; }
    void setEndColor(Color color) { m_endColor = color; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    struct Spread {
        float middle = 0;
        float variance = 0;
        float roll() const;
    };
    struct Particle {
        Vec2 birthplace;  // of the emitter, in the world
        Vec2 position;
        Vec2 velocity;
        Color startColor;
        Color endColor;
        float startSize;
        float endSize;
        float spin;
        float life;
        float age = 0;
    };

    bool load(const std::string& path);
    void emit();

    RefPtr<SpriteFrame> m_frame;
    Blend m_blend = Blend::Add;
    Spread m_life, m_angle, m_speed, m_sourceX, m_sourceY, m_startSize, m_endSize, m_spin;
    Color m_startColor, m_startColorVariance, m_endColor, m_endColorVariance;
    Vec2 m_gravity;
    std::size_t m_maxParticles = 0;
    float m_rate = 0;
    float m_duration = -1;

    std::vector<Particle> m_particles;
    PositionType m_positionType = PositionType::Free;
    float m_elapsed = 0;
    float m_owed = 0;  // the fraction of a particle that is due
    bool m_emitting = true;
    bool m_autoRemove = false;
};

}  // namespace engine
