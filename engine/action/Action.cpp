/*
 * Steps timed changes on a node, alone or combined. advance() adds time and passes the fraction
 * reached to update(); it returns the time that the action did not need, which a sequence gives to
 * its next part. Compounds drive their parts through advance() or, beneath an easing curve,
 * through update(), with fractions that may pass 1 or go back. A part's target tells whether it is
 * running, so parts are started before they are driven and stopped when done. The functions in act
 * read the node's state when an action starts, not when it is built.
 */
#include "engine/action/Action.h"

#include <numbers>

#include "engine/scene/Sprite.h"

namespace engine {

void Action::start(Node* target) {
    m_target = target;
    m_elapsed = 0;
    m_done = false;
}

// Returns the time beyond the end: with a duration of 0.5 and 0.49 elapsed, a step of 0.02 leaves
// 0.01.
float Action::advance(float dt) {
    // Sums of 1/60 fall a hair short of round times, which must not cost a step.
    constexpr float kTimeSlack = 1e-4f;
    m_elapsed += dt;
    m_done = m_elapsed + kTimeSlack >= m_duration;
    // The last update gets exactly 1, so the end value is met whatever the step size. A duration
    // of zero is done at once and never reaches the division.
    update(m_done ? 1 : m_elapsed / m_duration);
    return std::max(0.0f, m_elapsed - m_duration);
}

namespace {

// An action whose every update is made by a function, which `prepare` builds from the node as it is at the start.
class Tween final : public Action {
public:
    using Step = std::function<void(float)>;

    Tween(float seconds, std::function<Step(Node&)> prepare) : Action(seconds), m_prepare(std::move(prepare)) {}

    void start(Node* target) override {
        Action::start(target);
        // Prepared anew at each start, so a repeated action begins from the node as the last round
        // left it: a move by 10, three times over, ends 30 away.
        m_step = m_prepare(*target);
    }
    void update(float fraction) override { m_step(fraction); }

private:
    std::function<Step(Node&)> m_prepare;
    Step m_step;
};

Action* tween(float seconds, std::function<Tween::Step(Node&)> prepare) {
    return construct<Tween>(seconds, std::move(prepare));
}

Action* instant(std::function<void(Node&)> effect) {
    // The step refers to the effect kept inside m_prepare, which lives as long as the Tween. The
    // effect runs on every update, whatever the fraction.
    return tween(0, [effect = std::move(effect)](Node& node) { return [&effect, &node](float) { effect(node); }; });
}

// Follows `path` from the node's position. Whatever else moves the node meanwhile moves the path along with it.
Tween::Step follow(Node& node, std::function<Vec2(float)> path) {
    return [&node, path = std::move(path), origin = node.getPosition(), last = node.getPosition()](float t) mutable {
        // If the last step put the node at 110 and it is now at 115, the origin moves by 5 and the
        // path goes on from there.
        origin += node.getPosition() - last;
        last = origin + path(t);
        node.setPosition(last);
    };
}

Tween::Step jump(Node& node, Vec2 offset, float height, int jumps) {
    return follow(node, [=](float t) {
        // Each jump is a parabola, at full height when phase is 0.5 and on the ground at 0. With
        // two jumps, t = 0.25 is the first peak, and t = 1 wraps to phase 0, so the node lands
        // exactly on the offset. Zero jumps with zero height give a straight line.
        const float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
        return offset * t + Vec2{0, height * 4 * phase * (1 - phase)};
    });
}

Tween::Step scale(Node& node, Vec2 to) {
    return [&node, to, from = Vec2{node.getScaleX(), node.getScaleY()}](float t) {
        node.setScale(std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t));
    };
}

Tween::Step turn(Node& node, float degrees) {
    return [&node, degrees, from = node.getRotation()](float t) { node.setRotation(from + degrees * t); };
}

int blendChannel(int from, int to, float t) {
    return static_cast<int>(std::lround(std::lerp(static_cast<float>(from), static_cast<float>(to), t)));
}

// An action made of others, which stop with it.
class Compound : public Action {
public:
    Compound(RefVector<Action> parts, float duration) : Action(duration), m_parts(std::move(parts)) {}

    void stop() override {
        for (Action* part : m_parts) {
            // Parts that have not started or have already ended are passed over; an Animate that
            // ended earlier must not put its old frame back again.
            if (part->getTarget()) part->stop();
        }
        Action::stop();
    }

protected:
    RefVector<Action> m_parts;
};

// Its parts one after another, `rounds` times over.
class Sequence final : public Compound {
public:
    static constexpr unsigned kForever = ~0u;

    Sequence(RefVector<Action> parts, float duration, unsigned rounds)
        : Compound(std::move(parts), duration * static_cast<float>(rounds)), m_rounds(rounds) {}

    void start(Node* target) override {
        Action::start(target);
        m_next = 0;
        m_round = 0;
        m_eased = 0;
    }

    // Time left by one part flows into the next: with parts of 0.5 and 1.0, a first step of 0.6
    // ends the first and gives the second 0.1. An empty sequence finishes at once and returns the
    // whole step.
    float advance(float dt) override {
        // Several counted rounds may pass in one step while time is left: three rounds of an
        // instant action all run in a step of 0.016, as each hands on the full 0.016. A step of 0
        // gets one round per call, and so does an endless sequence whose duration is 0.
        const unsigned firstRound = m_round;
        while (m_round < m_rounds && !m_parts.empty()) {
            Action& part = *m_parts[m_next];
            if (!part.getTarget()) part.start(getTarget());
            dt = part.advance(dt);
            // What a part does may stop this very sequence, which shows as a lost target; no
            // further part may then be started.
            if (!getTarget() || !part.isDone()) return 0;
            // Stopped here so that the part is started afresh in the next round.
            part.stop();
            if (++m_next < m_parts.size()) continue;
            m_next = 0;
            if (m_rounds != kForever) ++m_round;
            // A round that takes no time would otherwise never hand the step back.
            if (m_round < m_rounds && (m_rounds == kForever ? getDuration() <= 0 : m_round > firstRound && dt <= 0))
                return 0;
        }
        finish();
        return dt;
    }

    // Under an easing curve time may seem to run backwards; a sequence then waits.
    void update(float fraction) override {
        // Turns a fraction into a step for advance(). With a duration of 2, fractions of 0.5, 0.4
        // and 0.6 become times of 1.0, 1.0 and 1.2, hence steps of 1.0, 0 and 0.2.
        const float time = std::max(m_eased, fraction * getDuration());
        advance(time - std::exchange(m_eased, time));
    }

private:
    std::size_t m_next = 0;
    unsigned m_round = 0;
    unsigned m_rounds;
    float m_eased = 0;
};

class Spawn final : public Compound {
public:
    using Compound::Compound;

    void start(Node* target) override {
        Action::start(target);
        for (Action* part : m_parts) part->start(target);
    }

    float advance(float dt) override {
        float leftOver = dt;
        bool allDone = true;
        for (Action* part : m_parts) {
            if (!part->getTarget()) continue;
            // The longest part decides what is left: parts of 0.5 and 0.3 given a step of 0.6
            // leave 0.1 and 0.3, so 0.1 is returned. A part still running leaves 0.
            leftOver = std::min(leftOver, part->advance(dt));
            if (!getTarget()) return 0;
            allDone = allDone && part->isDone();
            if (part->isDone()) part->stop();
        }
        if (allDone) finish();
        return leftOver;
    }

    void update(float fraction) override {
        for (Action* part : m_parts) {
            if (!part->getTarget()) continue;
            // Rescales to the part's own length: in a spawn of 2 seconds, fraction 0.1 is 0.2
            // seconds, which is 0.4 of a part lasting 0.5.
            const float own = part->getDuration() > 0 ? fraction * getDuration() / part->getDuration() : 1;
            // A shorter part is held to 1 and stopped, or an instant one would repeat its effect
            // on every update. The longest parts stay on to follow a curve past 1 and back.
            const bool endsEarly = own >= 1 && part->getDuration() < getDuration();
            part->update(endsEarly ? 1 : own);
            if (endsEarly && part->getTarget()) part->stop();
        }
    }
};

class Ease final : public Compound {
public:
    Ease(Action* inner, std::function<float(float)> curve)
        : Compound({inner}, inner->getDuration()), m_curve(std::move(curve)) {}

    void start(Node* target) override {
        Action::start(target);
        m_parts[0]->start(target);
    }
    // The inner action is only updated, never advanced, so the time counted is that of the Ease.
    // The end bypasses the curve because some stop short of 1: the exponential one reaches only
    // about 0.999.
    void update(float fraction) override { m_parts[0]->update(fraction >= 1 ? 1 : m_curve(fraction)); }

private:
    std::function<float(float)> m_curve;
};

class Animate final : public Action {
public:
    Animate(RefVector<SpriteFrame> frames, float delay, bool restore)
        : Action(delay * static_cast<float>(frames.size())), m_frames(std::move(frames)), m_restore(restore) {}

    void start(Node* target) override {
        Action::start(target);
        // On a node that is no sprite the action shows nothing but still takes its time.
        m_sprite = dynamic_cast<Sprite*>(target);
        if (m_sprite) m_original = m_sprite->getSpriteFrame();
    }
    void update(float fraction) override {
        if (!m_sprite || m_frames.empty()) return;
        // Four frames at fraction 0.5 give index 2; at 1 they give 4, which is held to 3 below.
        // Negative fractions are raised to 0 first, as they cannot be converted to an unsigned
        // index.
        const auto index = static_cast<std::size_t>(std::max(0.0f, fraction) * static_cast<float>(m_frames.size()));
        m_sprite->setSpriteFrame(m_frames[std::min(index, m_frames.size() - 1)]);
    }
    void stop() override {
        if (m_sprite && m_restore) m_sprite->setSpriteFrame(m_original);
        Action::stop();
    }

private:
    RefVector<SpriteFrame> m_frames;
    RefPtr<SpriteFrame> m_original;
    Sprite* m_sprite = nullptr;
    bool m_restore;
};

// Lets callers pass null for a step they do not want; ease() and repeat() hand a null on for the
// same reason.
RefVector<Action> withoutNulls(const std::vector<Action*>& actions) {
    RefVector<Action> kept(actions.begin(), actions.end());
    std::erase(kept, nullptr);
    return kept;
}

Action* ease(Action* action, std::function<float(float)> curve) {
    return action ? construct<Ease>(action, std::move(curve)) : nullptr;
}

}  // namespace

namespace act {

Action* moveTo(float seconds, Vec2 position) {
    return tween(seconds, [=](Node& node) { return jump(node, position - node.getPosition(), 0, 0); });
}

Action* moveBy(float seconds, Vec2 offset) {
    return jumpBy(seconds, offset, 0, 0);
}

Action* jumpTo(float seconds, Vec2 position, float height, int jumps) {
    return tween(seconds, [=](Node& node) { return jump(node, position - node.getPosition(), height, jumps); });
}

Action* jumpBy(float seconds, Vec2 offset, float height, int jumps) {
    return tween(seconds, [=](Node& node) { return jump(node, offset, height, jumps); });
}

Action* scaleTo(float seconds, float scale) {
    return scaleTo(seconds, scale, scale);
}

Action* scaleTo(float seconds, float x, float y) {
    return tween(seconds, [=](Node& node) { return scale(node, {x, y}); });
}

Action* scaleBy(float seconds, float factor) {
    return scaleBy(seconds, factor, factor);
}

Action* scaleBy(float seconds, float x, float y) {
    return tween(seconds, [=](Node& node) { return scale(node, {node.getScaleX() * x, node.getScaleY() * y}); });
}

Action* rotateTo(float seconds, float degrees) {
    // Takes the shorter way round: from 350 to 10 the remainder of -340 is 20, so the node turns
    // on to 370 instead of back by 340.
    return tween(seconds, [=](Node& node) { return turn(node, std::remainder(degrees - node.getRotation(), 360.0f)); });
}

Action* rotateBy(float seconds, float degrees) {
    return tween(seconds, [=](Node& node) { return turn(node, degrees); });
}

Action* fadeTo(float seconds, int opacity) {
    return tween(seconds, [=](Node& node) {
        return [&node, opacity, from = node.getOpacity()](float t) { node.setOpacity(blendChannel(from, opacity, t)); };
    });
}

Action* fadeIn(float seconds) {
    return fadeTo(seconds, 255);
}

Action* fadeOut(float seconds) {
    return fadeTo(seconds, 0);
}

Action* tintTo(float seconds, Color color) {
    return tween(seconds, [=](Node& node) {
        return [&node, color, from = node.getColor()](float t) {
            node.setColor(
                {blendChannel(from.r, color.r, t), blendChannel(from.g, color.g, t), blendChannel(from.b, color.b, t)});
        };
    });
}

Action* animate(RefVector<SpriteFrame> frames, float delay, bool restore) {
    return construct<Animate>(std::move(frames), delay, restore);
}

Action* delay(float seconds) {
    return construct<Action>(seconds);
}

Action* call(std::function<void()> callback) {
    return instant([callback = std::move(callback)](Node&) {
        if (callback) callback();
    });
}

Action* show() {
    return instant([](Node& node) { node.setVisible(true); });
}

Action* hide() {
    return instant([](Node& node) { node.setVisible(false); });
}

Action* removeSelf() {
    return instant([](Node& node) { node.removeFromParent(); });
}

Action* sequence(const std::vector<Action*>& actions) {
    RefVector<Action> parts = withoutNulls(actions);
    float duration = 0;
    // When advanced directly, a sequence goes by the ends of its parts; this sum serves update()
    // and any action that encloses it.
    for (const Action* part : parts) duration += part->getDuration();
    return construct<Sequence>(std::move(parts), duration, 1u);
}

Action* spawn(const std::vector<Action*>& actions) {
    RefVector<Action> parts = withoutNulls(actions);
    float duration = 0;
    for (const Action* part : parts) duration = std::max(duration, part->getDuration());
    return construct<Spawn>(std::move(parts), duration);
}

// Zero times gives an action that finishes on its first step without starting its part.
Action* repeat(Action* action, unsigned times) {
    return action ? construct<Sequence>(RefVector<Action>{action}, action->getDuration(), times) : nullptr;
}

Action* repeatForever(Action* action) {
    return repeat(action, Sequence::kForever);
}

Action* easeIn(Action* action, float rate) {
    return ease(action, [rate](float t) { return std::pow(t, rate); });
}

Action* easeExponentialOut(Action* action) {
    return ease(action, [](float t) { return 1 - std::exp2(-10 * t); });
}

// Overshoots and swings back: with a period of 0.3, t = 0.15 gives about 1.35. Actions placed
// under it must cope with fractions above 1.
Action* easeElasticOut(Action* action, float period) {
    return ease(action, [period](float t) {
        return 1 - std::exp2(-10 * t) * std::cos(2 * std::numbers::pi_v<float> * t / period);
    });
}

}  // namespace act
}  // namespace engine
