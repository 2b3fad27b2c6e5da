#include "tests/play/rough/Mishap.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "storage/DBManager.h"

namespace play {
namespace {

constexpr int kLabelledChanges = 1 << 16;

// Written in a signal handler, so nothing in it allocates.
struct Label {
    std::uint32_t mask = 0;
    std::array<char, 64> name{};
};

struct {
    int events = -1;
    pid_t mainThread = 0;
    int folder = -1;
    Mishap mishap = Mishap::None;
    int moment = 0;
    std::atomic<int> changes = 0;
    std::atomic<bool> struck = false;
    std::array<Label, kLabelledChanges> labels;
} s_watch;

// Only the soft limit, so that the disk can be given back.
void fillDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Or root would write all the same. Each thread holds its own privileges, and those it starts take them from it.
void dropPrivileges(int /*signal*/ = 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> none{};
    syscall(SYS_capset, &header, none.data());
}

void lockDisk() {
    fchmod(s_watch.folder, S_IRUSR | S_IXUSR);
    dropPrivileges();
    // The main thread makes no change while another stores a step, and takes this signal before it makes one.
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    if (self != s_watch.mainThread) syscall(SYS_tgkill, getpid(), s_watch.mainThread, SIGUSR2);
}

// The signal of a change goes to the thread that makes it, so that it arrives as the change is made.
void signalChangesTo(pid_t thread) {
    f_owner_ex owner{.type = F_OWNER_TID, .pid = thread};
    fcntl(s_watch.events, F_SETOWN_EX, &owner);
}

void strike() {
    s_watch.struck = true;
    switch (s_watch.mishap) {
        case Mishap::None: break;
        case Mishap::Kill:
        case Mishap::PowerCut: std::raise(SIGKILL); break;
        case Mishap::FullDisk:
        case Mishap::DiskReturns: fillDisk(); break;
        case Mishap::ReadOnlyDisk: lockDisk(); break;
    }
}

// The signal arrives as the system call that made the change returns.
void onChange(int /*signal*/) {
    const int callersError = errno;
    alignas(inotify_event) std::array<char, 4096> events;
    if (read(s_watch.events, events.data(), events.size()) > 0) {
        const int change = ++s_watch.changes;
        if (change < kLabelledChanges) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data());
            Label& label = s_watch.labels[change];
            label.mask = event->mask;
            if (event->len > 0) std::strncpy(label.name.data(), event->name, label.name.size() - 1);
        }
        if (change == s_watch.moment) strike();
    }
    errno = callersError;
}

}  // namespace

void watchDisk(const std::string& folder, Mishap mishap, int moment) {
    s_watch.mishap = mishap;
    s_watch.moment = moment;
    s_watch.folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    s_watch.events = inotify_init1(IN_NONBLOCK);
    s_watch.mainThread = static_cast<pid_t>(syscall(SYS_gettid));
    std::signal(SIGIO, onChange);
    std::signal(SIGUSR2, dropPrivileges);
    constexpr std::uint32_t kChanges = IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE;
    bool watching = inotify_add_watch(s_watch.events, folder.c_str(), kChanges) >= 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_directory())
            watching = watching && inotify_add_watch(s_watch.events, entry.path().c_str(), kChanges) >= 0;
    }
    const f_owner_ex owner{.type = F_OWNER_TID, .pid = s_watch.mainThread};
    watching = watching && fcntl(s_watch.events, F_SETOWN_EX, &owner) == 0 &&
               fcntl(s_watch.events, F_SETFL, O_NONBLOCK | O_ASYNC) == 0;
    if (!watching) std::abort();
    DBManager::getInstance()->setStoringThreadWatch([](bool isStoring) {
        signalChangesTo(isStoring ? static_cast<pid_t>(syscall(SYS_gettid)) : s_watch.mainThread);
    });
    if (moment == 0) strike();
}

int diskChanges() {
    return s_watch.changes;
}

bool hasStruck() {
    return s_watch.struck;
}

std::string changeLabel(int change) {
    if (change <= 0 || change >= std::min<int>(kLabelledChanges, s_watch.changes + 1)) return "unknown";
    const Label& label = s_watch.labels[change];
    std::string name(label.name.data());
    for (const char* kind : {"-journal", ".staged", ".new"}) {
        if (name.ends_with(kind)) name = kind + 1;
    }
    if (name.starts_with("save-")) name = "a cloud save";
    const std::uint32_t mask = label.mask;
    return name + ((mask & IN_CREATE)     ? " made"
                   : (mask & IN_MOVED_TO) ? " put in place"
                   : (mask & IN_DELETE)   ? " removed"
                                          : " written");
}

void mendDisk(const std::string& folder) {
    chmod(folder.c_str(), S_IRWXU);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace play
