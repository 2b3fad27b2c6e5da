/*
 * Spares the process a futile attempt to start a session bus, by putting an address that connects
 * to nothing into the environment when no bus is found.
 */
#include "host/SessionBus.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host {
namespace {

constexpr char kLauncher[] = "/usr/bin/dbus-launch";
constexpr char kNoBus[] = "disabled:";

}  // namespace

std::optional<std::string> absentSessionBus(const char* address, const char* runtimeFolder,
                                            const std::function<bool(const std::string&)>& exists) {
    // Only a missing variable counts as no address; an empty one is left alone.
    if (address) return std::nullopt;
    // Where the bus library looks when no address is given, before it tries to start one.
    if (runtimeFolder && *runtimeFolder && exists(std::string(runtimeFolder) + "/bus")) return std::nullopt;
    if (exists(kLauncher)) return std::nullopt;
    return kNoBus;
}

void nameAnAbsentSessionBus() {
    const auto exists = [](const std::string& path) {
        std::error_code error;
        // With an error code given, a path that cannot be examined counts as absent instead of
        // throwing.
        return std::filesystem::exists(path, error);
    };
    const auto none = absentSessionBus(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"), exists);
    if (none) setenv("DBUS_SESSION_BUS_ADDRESS", none->c_str(), 0);
}

}  // namespace host
