#pragma once

#include <functional>

namespace engine {

// Runs `work` on a loader thread and then `done` on the main thread in a later step. `work` must not touch counted
// objects.
void runInBackground(std::function<void()> work, std::function<void()> done);

// A stepped run does the work at once instead, so that the step in which `done` runs never depends on the machine.
void setBackgroundThreadsEnabled(bool enabled);

// Waits for the work in hand and drops the rest.
void stopBackgroundThreads();

}  // namespace engine
