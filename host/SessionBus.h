#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host {

// As the window opens, SDL asks the session's message bus for the screensaver and the input method. Where the session
// has no bus and the bus's launcher is not installed, the bus library still forks to start one, which cannot succeed,
// and a fork first takes every one of the allocator's locks, which the start's threads are taking all the while. So
// there the bus is named as absent, before any thread starts; a session that has a bus, or can start one, is left as it
// is.
void nameAnAbsentSessionBus();

// The bus address that says there is none, or nothing where a bus is there or can be started.
std::optional<std::string> absentSessionBus(const char* address, const char* runtimeFolder,
                                            const std::function<bool(const std::string&)>& exists);

}  // namespace host
