#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class Node;

// Drives one step: actions first, then per-frame updates, then timers, then calls posted from outside.
// Nodes reach it through their own schedule() and runAction().
class Scheduler {
public:
    // Scales the time that actions, updates, timers and animations see.
    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }

    // A timer is known by its owner and name. Setting a running one again keeps its count and takes the new interval
    // and callback. The callback gets the time since its last call and may cancel or set timers, its own included.
    void schedule(const Object* owner, std::string_view name, float interval, std::function<void(float)> callback);
    void scheduleOnce(const Object* owner, std::string_view name, float delay, std::function<void()> callback);
    void unschedule(const Object* owner, std::string_view name);
    void unscheduleAll(const Object* owner);
    bool isScheduled(const Object* owner, std::string_view name) const;
    void setPaused(const Object* owner, std::string_view name, bool paused);

    // Runs `call` on the main thread in a later step, even while the game is paused. Safe from any thread.
    void post(std::function<void()> call);

    void step(float seconds);
    void runPostedCalls();

private:
    friend class Node;

    struct Timer {
        const Object* owner;
        std::string name;
        std::function<void(float)> callback;
        float interval = 0;
        float elapsed = 0;
        bool repeats = false;
        bool paused = false;
    };

    Timer* find(const Object* owner, std::string_view name) const;
    void setTimer(const Object* owner, std::string_view name, float interval, bool repeats,
                  std::function<void(float)> callback);
    void stepTimers(float dt);

    float m_timeScale = 1;
    // Entries are nulled rather than erased, and swept after each step, so a callback may remove any of them.
    std::vector<Node*> m_acting;
    std::vector<Node*> m_updating;
    std::vector<std::unique_ptr<Timer>> m_timers;
};

Scheduler& scheduler();

}  // namespace engine
