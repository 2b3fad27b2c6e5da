/*
 * Steps node actions, node updates and named timers, all on the same scaled time. Timers sit in
 * one list and are found by owner and name; cancelling one only clears its owner, and the sweep at
 * the end of stepTimers removes it. Other threads come in through post, which fills a locked
 * inbox. step does not empty that inbox: runPostedCalls does, on the thread that calls it.
 */
#include "engine/base/Scheduler.h"

#include <mutex>

#include "engine/base/Callback.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Sums of 1/60 fall a hair short of round times, which must not cost a step.
constexpr float kTimeSlack = 1e-4f;

struct Inbox {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};

Inbox& inbox() {
    static auto* instance = new Inbox();
    return *instance;
}

// Nodes that join the list meanwhile wait for the next step.
template <class Step>
void stepNodes(const std::vector<Node*>& nodes, Step step) {
    for (std::size_t i = 0, count = nodes.size(); i < count; ++i) {
        if (!nodes[i] || !nodes[i]->isRunning()) continue;
        // An action or update may drop the last other reference to its node, which must live until
        // the step returns.
        const RefPtr<Node> node = nodes[i];
        step(*node);
    }
}

}  // namespace

Scheduler::Timer* Scheduler::find(const Object* owner, std::string_view name) const {
    for (const auto& timer : m_timers) {
        // A cancelled timer has lost its owner and no longer matches, so setting the same name
        // before the sweep adds a fresh one.
        if (timer->owner == owner && timer->name == name) return timer.get();
    }
    return nullptr;
}

void Scheduler::setTimer(const Object* owner, std::string_view name, float interval, bool repeats,
                         std::function<void(float)> callback) {
    // Without this flag the owner's destructor would skip unscheduleAll and leave timers pointing
    // at freed memory.
    owner->m_hasSubscriptions = true;
    Timer* timer = find(owner, name);
    if (!timer) timer = m_timers.emplace_back(std::make_unique<Timer>(Timer{owner, std::string(name)})).get();
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeats = repeats;
}

void Scheduler::schedule(const Object* owner, std::string_view name, float interval,
                         std::function<void(float)> callback) {
    setTimer(owner, name, interval, true, std::move(callback));
}

void Scheduler::scheduleOnce(const Object* owner, std::string_view name, float delay, std::function<void()> callback) {
    setTimer(owner, name, delay, false, [callback = std::move(callback)](float) { callback(); });
}

void Scheduler::unschedule(const Object* owner, std::string_view name) {
    if (Timer* timer = find(owner, name)) timer->owner = nullptr;
}

void Scheduler::unscheduleAll(const Object* owner) {
    if (!owner->m_hasSubscriptions) return;
    for (const auto& timer : m_timers) {
        if (timer->owner == owner) timer->owner = nullptr;
    }
}

bool Scheduler::isScheduled(const Object* owner, std::string_view name) const {
    return find(owner, name) != nullptr;
}

void Scheduler::setPaused(const Object* owner, std::string_view name, bool paused) {
    // The count stands still while paused, and setting the timer again does not clear the flag.
    if (Timer* timer = find(owner, name)) timer->paused = paused;
}

void Scheduler::post(std::function<void()> call) {
    const std::lock_guard lock(inbox().mutex);
    inbox().calls.push_back(std::move(call));
}

void Scheduler::runPostedCalls() {
    std::vector<std::function<void()>> calls;
    {
        const std::lock_guard lock(inbox().mutex);
        // Taken under the lock but run outside it, so a call may post another, which then waits
        // for the next run.
        calls.swap(inbox().calls);
    }
    for (const auto& call : calls) call();
}

void Scheduler::step(float seconds) {
    const float dt = seconds * m_timeScale;
    stepNodes(m_acting, [dt](Node& node) { node.stepActions(dt); });
    stepNodes(m_updating, [dt](Node& node) { node.update(dt); });
    stepTimers(dt);
    std::erase(m_acting, nullptr);
    std::erase(m_updating, nullptr);
}

void Scheduler::stepTimers(float dt) {
    for (std::size_t i = 0, count = m_timers.size(); i < count; ++i) {
        // Each timer has its own allocation, so this reference holds when a callback adds timers
        // and the vector grows.
        Timer& timer = *m_timers[i];
        if (!timer.owner || timer.paused || !timer.owner->isTicking()) continue;
        timer.elapsed += dt;
        // With an interval of 1, an elapsed 0.99995 fires, as the slack lifts it to 1.00005, while
        // 0.9998 waits.
        if (timer.elapsed + kTimeSlack < timer.interval) continue;

        const RefPtr<const Object> keepAlive = timer.owner;
        // Cleared before the call, so a one-shot that schedules its own name again gets a new
        // timer that survives the sweep.
        if (!timer.repeats) timer.owner = nullptr;
        // The overshoot is handed over, not carried on: an interval of 0.5 in steps of 0.2 fires
        // with 0.6 and counts from 0 again.
        callKept(timer.callback, std::exchange(timer.elapsed, 0));
    }

    // A callback's captures may own objects whose death looks at the list, so they die after it is in order.
    std::vector<std::unique_ptr<Timer>> ended;
    for (auto& timer : m_timers) {
        if (!timer->owner) ended.push_back(std::move(timer));
    }
    std::erase(m_timers, nullptr);
}

Scheduler& scheduler() {
    static auto* instance = new Scheduler();
    return *instance;
}

}  // namespace engine
