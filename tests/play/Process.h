#pragma once

#include <functional>

namespace play {

// Runs `work` in a forked copy of this process. False when it returns false or crashes.
bool succeedsInChildProcess(const std::function<bool()>& work);

void printBacktraceOnCrash();

}  // namespace play
