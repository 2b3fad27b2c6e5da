/*
 * Simulates particles from a property list's settings and draws them as quads of one picture.
 * load() reads the settings as spreads, which emit() rolls for each particle at its birth.
 * update() moves the living, drops the dead and then emits what the rate has made due, in that
 * order. draw() works out size, turn and colour from a particle's age, so none of these is stored.
 */
#include "engine/particle/ParticleSystem.h"

#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Value.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kMostParticles = 2000;
// Keeps the divisions by a life, in load() and draw(), away from zero.
constexpr float kShortestLife = 0.01f;

// Anything but four numbers gives the fallback; channels are clamped to 0 to 255 and lose their
// fractions.
Color readColor(const Value& value, Color fallback) {
    std::vector<float> parts = value.asNumbers();
    if (parts.size() != 4) return fallback;
    const auto channel = [&](std::size_t index) { return static_cast<int>(std::clamp(parts[index], 0.0f, 255.0f)); };
    return {channel(0), channel(1), channel(2), channel(3)};
}

// Calls `mix` for each channel: emit() passes a middle and its variance, draw() a start and an
// end. The clamp keeps a wide variance in range.
template <class Mix>
Color mixChannels(Color a, Color b, Mix mix) {
    const auto channel = [&](float x, float y) { return static_cast<int>(std::clamp(mix(x, y), 0.0f, 255.0f)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace

// With middle 90 and variance 10, a draw of 0.25 gives 90 + 10 * -0.5 = 85.
float ParticleSystem::Spread::roll() const {
    return middle + variance * (2 * random::cosmetic() - 1);
}

ParticleSystem* ParticleSystem::create(const std::string& path) {
    auto* system = new ParticleSystem();
    return adopt(system, system->load(path));
}

bool ParticleSystem::load(const std::string& path) {
    const Value list = loadPropertyList(path);
    if (list.isEmpty()) return false;
    m_frame = frames().findOrLoad(list["image"].text);
    if (!m_frame) {
        logLine("no picture for the particles of " + path);
        return false;
    }
    const auto spread = [&](const std::string& key, float fallback) {
        return Spread{list[key].asFloat(fallback), list[key + "Variance"].asFloat()};
    };
    m_life = spread("life", 1);
    m_angle = spread("angle", 90);
    m_speed = spread("speed", 0);
    m_sourceX = spread("sourceX", 0);
    m_sourceY = spread("sourceY", 0);
    // The size falls back to the picture's width and the end size to the start size, so m_frame
    // must be set first and these two keep their order.
    m_startSize = spread("startSize", m_frame->size.width);
    m_endSize = spread("endSize", m_startSize.middle);
    m_spin = spread("spin", 0);
    m_startColor = readColor(list["startColor"], colors::kWhite);
    m_startColorVariance = readColor(list["startColorVariance"], colors::kClear);
    // Without an end colour, particles fade out in their start colour, which must be read before
    // this.
    m_endColor = readColor(list["endColor"], m_startColor.withAlpha(0));
    m_endColorVariance = readColor(list["endColorVariance"], colors::kClear);
    m_gravity = {list["gravityX"].asFloat(), list["gravityY"].asFloat()};
    m_blend = list["blend"].text == "normal" ? Blend::Normal : Blend::Add;
    m_maxParticles = static_cast<std::size_t>(std::clamp(list["maxParticles"].asInt(), 1, kMostParticles));
    // The default rate fills the system once per middle life: 100 particles living 2 seconds make
    // 50 a second.
    m_rate = list["rate"].asFloat(static_cast<float>(m_maxParticles) / std::max(m_life.middle, kShortestLife));
    m_duration = list["duration"].asFloat(-1);
    return true;
}

void ParticleSystem::onEnter() {
    scheduleUpdate();
    Node::onEnter();
}

void ParticleSystem::emit() {
    const auto vary = [](float middle, float variance) { return Spread{middle, variance}.roll(); };
    const float radians = m_angle.roll() * std::numbers::pi_v<float> / 180;
    // A Free particle remembers where the emitter's origin is in the world now, for draw() to undo
    // later movement.
    m_particles.push_back({
        .birthplace = m_positionType == PositionType::Free ? convertToWorldSpace({}) : Vec2{},
        .position = {m_sourceX.roll(), m_sourceY.roll()},
        .velocity = Vec2{std::cos(radians), std::sin(radians)} * m_speed.roll(),
        .startColor = mixChannels(m_startColor, m_startColorVariance, vary),
        .endColor = mixChannels(m_endColor, m_endColorVariance, vary),
        .startSize = m_startSize.roll(),
        .endSize = m_endSize.roll(),
        .spin = m_spin.roll(),
        .life = std::max(m_life.roll(), kShortestLife),
    });
}

void ParticleSystem::update(float dt) {
    for (Particle& particle : m_particles) {
        particle.age += dt;
        particle.velocity += m_gravity * dt;
        particle.position += particle.velocity * dt;
    }
    // Goes before emitting, to make room for new particles, and keeps every age below its life, so
    // that draw() blends within 0 to 1.
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.life; });

    if (m_emitting) {
        // The fraction carries over: at 10 a second and steps of 0.25, 2.5 are due, two are
        // emitted, and the next step has 3. The cap at the free room stops a backlog from building
        // up while the system is full.
        m_owed = std::min(m_owed + m_rate * dt, static_cast<float>(m_maxParticles - m_particles.size()));
        for (; m_owed >= 1; --m_owed) emit();
        m_elapsed += dt;
        m_emitting = m_duration < 0 || m_elapsed < m_duration;
    }
    // Stays last, since leaving the parent may end this object's life.
    if (!m_emitting && m_particles.empty() && m_autoRemove) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Transform& toWorld) {
    const Vec2 here = toWorld.apply(Vec2{});
    const Size frame = m_frame->size;
    // The trimmed part of the frame, placed around the full frame's centre with y turned upwards.
    // In a 64 by 64 frame, a 40 by 20 part at offset (10, 4) starts at (10 - 32, 32 - 4 - 20) =
    // (-22, 8).
    const Rect kept{
        {m_frame->offset.x - frame.width / 2, frame.height / 2 - m_frame->offset.y - m_frame->rect.size.height},
        m_frame->rect.size};
    for (const Particle& particle : m_particles) {
        const float t = particle.age / particle.life;
        const float scale = std::lerp(particle.startSize, particle.endSize, t) / frame.width;
        Transform placed =
            toWorld * Transform::compose(particle.position, particle.spin * particle.age, {scale, scale});
        // Shifts the quad in the world by the way back to the birthplace: born at x 100 with the
        // emitter now at 130, it moves by -30. The emitter's present turn and scale still apply.
        if (m_positionType == PositionType::Free)
            placed = Transform::compose(particle.birthplace - here, 0, {1, 1}) * placed;
        const Color color = mixChannels(particle.startColor, particle.endColor,
                                        [t](float from, float to) { return std::lerp(from, to, t); });
        renderer.drawQuad({m_frame->texture, nullptr, m_blend}, placed, kept, m_frame->rect,
                          color * getDisplayedColor());
    }
}

}  // namespace engine
