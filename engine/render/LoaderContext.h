#pragma once

#include <functional>
#include <thread>

namespace engine {

// A second GL context that shares its objects with the window's, for threads that put pictures on the card or compile
// programs while the main thread goes on with its own work. There is at most one; a host that cannot make one leaves
// all such work to the main thread.

// Makes the loader's context current on the calling thread (true) or releases it from that thread (false).
using MakeLoaderCurrent = std::function<bool(bool current)>;

// Empty to withdraw it, which waits for whoever is using it to finish.
void setLoaderContext(MakeLoaderCurrent makeCurrent);

// Settles the loader on a thread of its own: `open` makes its context there and says how to make it current, or gives
// nothing where it cannot be made. Whoever asks for the loader meanwhile waits for that. The thread is returned, to be
// joined before what `open` uses goes.
std::thread openLoaderContextAside(std::function<MakeLoaderCurrent()> open);

// Runs `work` on the calling thread with the loader's context current, one thread at a time, and returns once GL has
// finished it, so that the window's context may use what it made. False, with nothing run, when there is none.
bool withLoaderContext(const std::function<void()>& work);
// The same, but false at once when another thread has it.
bool withIdleLoaderContext(const std::function<void()>& work);

}  // namespace engine
