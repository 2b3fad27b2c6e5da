#include "tests/play/rough/Mishap.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace play {
namespace {

struct {
    int events = -1;
    int folder = -1;
    Mishap mishap = Mishap::None;
    int moment = 0;
    std::atomic<int> changes = 0;
    std::atomic<bool> struck = false;
} s_watch;

// Only the soft limit, so that the disk can be given back.
void fillDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void lockDisk() {
    fchmod(s_watch.folder, S_IRUSR | S_IXUSR);
    // Or root would write all the same.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> none{};
    syscall(SYS_capset, &header, none.data());
}

void strike() {
    s_watch.struck = true;
    switch (s_watch.mishap) {
        case Mishap::None: break;
        case Mishap::Kill: std::raise(SIGKILL); break;
        case Mishap::FullDisk:
        case Mishap::DiskReturns: fillDisk(); break;
        case Mishap::ReadOnlyDisk: lockDisk(); break;
    }
}

// The signal arrives as the system call that made the change returns.
void onChange(int /*signal*/) {
    const int callersError = errno;
    std::array<char, 4096> events;
    if (read(s_watch.events, events.data(), events.size()) > 0 && ++s_watch.changes == s_watch.moment) strike();
    errno = callersError;
}

}  // namespace

void watchDisk(const std::string& folder, Mishap mishap, int moment) {
    s_watch.mishap = mishap;
    s_watch.moment = moment;
    s_watch.folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    s_watch.events = inotify_init1(IN_NONBLOCK);
    std::signal(SIGIO, onChange);
    constexpr std::uint32_t kChanges = IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE;
    bool watching = inotify_add_watch(s_watch.events, folder.c_str(), kChanges) >= 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_directory())
            watching = watching && inotify_add_watch(s_watch.events, entry.path().c_str(), kChanges) >= 0;
    }
    watching = watching && fcntl(s_watch.events, F_SETOWN, getpid()) == 0 &&
               fcntl(s_watch.events, F_SETFL, O_NONBLOCK | O_ASYNC) == 0;
    if (!watching) std::abort();
    if (moment == 0) strike();
}

int diskChanges() {
    return s_watch.changes;
}

bool hasStruck() {
    return s_watch.struck;
}

void mendDisk(const std::string& folder) {
    chmod(folder.c_str(), S_IRWXU);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace play
