/*
 * Queues jobs for a few loader threads, which run each job's `work` and post its `done` to the
 * scheduler. Threads start with the first job that needs them; with threads disabled, `work` runs
 * inside the call, but `done` is still posted.
 */
#include "engine/base/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Scheduler.h"

namespace engine {
namespace {

constexpr std::size_t kThreadCount = 3;

struct Job {
    std::function<void()> work;
    std::function<void()> done;
};

struct Loaders {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<Job> jobs;
    std::vector<std::jthread> threads;
    bool enabled = true;

    void serve(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        // The wait also ends on a stop request, and the second check then leaves queued jobs
        // untaken.
        while (wake.wait(lock, stop, [this] { return !jobs.empty(); }) && !stop.stop_requested()) {
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Unlocked while working, so that other loaders can take jobs and callers can add
            // them.
            lock.unlock();
            job.work();
            scheduler().post(std::move(job.done));
            lock.lock();
        }
    }
};

Loaders& loaders() {
    // Never deleted, so no destructor runs for it at exit.
    static auto* instance = new Loaders();
    return *instance;
}

}  // namespace

void runInBackground(std::function<void()> work, std::function<void()> done) {
    Loaders& pool = loaders();
    if (!pool.enabled) {
        work();
        scheduler().post(std::move(done));
        return;
    }
    while (pool.threads.size() < kThreadCount) {
        pool.threads.emplace_back([&pool](const std::stop_token& stop) { pool.serve(stop); });
    }
    const std::lock_guard lock(pool.mutex);
    pool.jobs.push_back({std::move(work), std::move(done)});
    pool.wake.notify_one();
}

void setBackgroundThreadsEnabled(bool enabled) {
    loaders().enabled = enabled;
}

void stopBackgroundThreads() {
    // Destroying a jthread requests its stop and joins it, so no loader is left when the queue is
    // cleared without the mutex.
    loaders().threads.clear();
    loaders().jobs.clear();
}

}  // namespace engine
