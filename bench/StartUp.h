#pragma once

#include <string>

namespace bench {

inline constexpr char kFirstFrameOption[] = "--first-frame";

// What the start-up benchmarks run in a fresh process: opens a window, shows one frame, and prints the memory in use.
// With a data folder the frame is the game's title, started as the real program starts it; without, it is empty.
int showFirstFrame(const std::string& dataDir);

}  // namespace bench
