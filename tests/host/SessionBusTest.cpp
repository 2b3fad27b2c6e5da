/*
 * Checks when host::absentSessionBus() declares that there is no session bus, with a set of paths
 * in place of the file system. A given address, a bus in the runtime folder or an installed
 * dbus-launch each suffice to prevent it.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host/SessionBus.h"

namespace {

struct Session {
    const char* address;
    const char* runtimeFolder;
    std::set<std::string> files;
    bool namedAbsent;
};

TEST(SessionBus, IsNamedAbsentOnlyWhereThereIsNoneAndNoneCanBeStarted) {
    // An empty runtime folder counts as none: in the sixth case "/bus" exists, which an empty
    // folder joined to "/bus" would find, yet absence is expected.
    const Session sessions[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000", {"/run/user/1000/bus"}, false},
        {"unix:path=/tmp/elsewhere", nullptr, {}, false},  // an address is taken as it is, even one that is not there
        {nullptr, "/run/user/1000", {"/run/user/1000/bus"}, false},
        {nullptr, nullptr, {"/usr/bin/dbus-launch"}, false},
        {nullptr, "/run/user/1000", {}, true},
        {nullptr, "", {"/bus"}, true},
        {nullptr, nullptr, {}, true},
    };
    for (const Session& session : sessions) {
        const auto exists = [&session](const std::string& path) { return session.files.contains(path); };
        const auto named = host::absentSessionBus(session.address, session.runtimeFolder, exists);
        EXPECT_EQ(named.has_value(), session.namedAbsent)
            << (session.address ? session.address : "no address") << ", "
            << (session.runtimeFolder ? session.runtimeFolder : "no runtime folder");
        if (named) {
            EXPECT_EQ(*named, "disabled:");
        }
    }
}

}  // namespace
