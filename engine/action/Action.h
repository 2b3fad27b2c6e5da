#pragma once

#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;
struct SpriteFrame;

// A change to a node over time. An action runs on one node at a time: make a new one for each. Even one of length 0
// waits for the next step, and then applies its end value. Derive from it and override update() for a new kind.
class Action : public Object {
public:
    explicit Action(float duration = 0) : m_duration(duration) {}

    float getDuration() const { return m_duration; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Node* getTarget() const { return m_target; }  // null unless it is running
    virtual bool isDone() const { return m_done; }

    // Overrides of start() and stop() call the base. stop() comes at the end and also when the action is removed.
    virtual void start(Node* target);
    virtual void stop() { m_target = nullptr; }
    // Exactly once a step, with the fraction of the duration that has passed; the last call has 1.
    virtual void update(float /*fraction*/) {}
    // Moves on by `dt` and returns the time that was left over at the end.
    virtual float advance(float dt);

protected:
    void finish() { m_done = true; }

private:
    Node* m_target = nullptr;
    float m_duration;
    float m_elapsed = 0;
    int m_tag = -1;
    bool m_done = false;
};

// All of these return an auto-released action. Moves and jumps on one node add up.
namespace act {

Action* moveTo(float seconds, Vec2 position);
Action* moveBy(float seconds, Vec2 offset);
Action* jumpTo(float seconds, Vec2 position, float height, int jumps);
Action* jumpBy(float seconds, Vec2 offset, float height, int jumps);
Action* scaleTo(float seconds, float scale);
Action* scaleTo(float seconds, float x, float y);
Action* scaleBy(float seconds, float factor);
Action* scaleBy(float seconds, float x, float y);
Action* rotateTo(float seconds, float degrees);  // the short way round
Action* rotateBy(float seconds, float degrees);
Action* fadeTo(float seconds, int opacity);
Action* fadeIn(float seconds);
Action* fadeOut(float seconds);
Action* tintTo(float seconds, Color color);
// Shows each frame for `delay` seconds on a sprite, and with `restore` puts its own frame back afterwards.
Action* animate(RefVector<SpriteFrame> frames, float delay, bool restore = false);

Action* delay(float seconds);
Action* call(std::function<void()> callback);
Action* show();
Action* hide();
Action* removeSelf();

// Null entries are skipped. Once a sequence is stopped, none of its remaining calls is made.
Action* sequence(const std::vector<Action*>& actions);
Action* spawn(const std::vector<Action*>& actions);
Action* repeat(Action* action, unsigned times);
Action* repeatForever(Action* action);

template <class... More>
Action* sequence(Action* first, More... more) {
    return sequence(std::vector<Action*>{first, more...});
}
template <class... More>
Action* spawn(Action* first, More... more) {
    return spawn(std::vector<Action*>{first, more...});
}
inline Action* callAfter(float seconds, std::function<void()> callback) {
    return sequence(delay(seconds), call(std::move(callback)));
}

Action* easeIn(Action* action, float rate);  // t to the power of rate
Action* easeExponentialOut(Action* action);
Action* easeElasticOut(Action* action, float period = 0.3f);

}  // namespace act
}  // namespace engine
