#pragma once

#include <string>
#include <string_view>

namespace bench {

inline constexpr char kFirstFrameOption[] = "--first-frame";

// What the start-up benchmark runs off-screen in a fresh process: the game started as the real program starts it, with
// or without its local server. It prints "shown" once the title is on screen, then goes on for three seconds and
// prints its peak memory in megabytes.
int showFirstFrame(const std::string& dataDir, bool offline);
bool isOfflineWord(std::string_view word);

}  // namespace bench
