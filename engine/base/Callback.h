#pragma once

#include <functional>
#include <utility>

namespace engine {

// Calls the handler kept in `slot` itself rather than a copy, so that a mutable handler keeps what it counts
// between calls. The handler may replace or clear its own slot meanwhile: it is held aside for the call and
// put back only if the slot is still empty afterwards.
template <class Signature, class... Args>
void callKept(std::function<Signature>& slot, Args&&... args) {
    if (!slot) return;
    std::function<Signature> held = std::exchange(slot, nullptr);
    held(std::forward<Args>(args)...);
    if (!slot) slot = std::move(held);
}

}  // namespace engine
