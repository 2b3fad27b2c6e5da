#include "host/Ending.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>
#include <utility>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace host {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
// From the moment the game is told to end, or its display goes, it has this long. What has not been stored by then is
// left as a power cut would leave it, which the save is made to survive; a GL driver's exit handler that waits for a
// lock that will never come free is cut short.
constexpr unsigned kSecondsToEnd = 2;
// What the GL driver does when its display goes while the window opens: it reads the answers that never came.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGABRT};

// Written by the game and by the children that it forks, and read by both.
struct Shared {
    std::atomic<pid_t> box{0};  // the child that shows a box, once it runs
    std::atomic<int> asked{0};  // the signal that asked the game to end
};

Shared* g_shared = nullptr;
pid_t g_game = 0;
pthread_t g_mainThread{};
std::atomic<bool> g_boxUp{false};
bool g_boxNeedsUtf8 = false;  // whether the locale of the environment cannot write the box's words
std::atomic<bool> g_displayLost{false};
std::atomic<bool> g_hungUp{false};  // the display's server closed the connection, whoever has noticed yet
std::function<void()> g_store;      // on the main thread only
sockaddr_un g_displaySocket{};      // of a display on this machine; no path where $DISPLAY names another
struct sigaction g_beforeFaults[std::size(kFaultSignals)];

bool inGame() {
    return getpid() == g_game;
}

// The first signal asks the main loop to end the game, starts the time it has for that and ends a box that is up; a
// second one ends the game at once. A forked child that shows a box holds nothing of the game's: it ends at once.
void endSignalled(int signal) {
    if (!inGame() || g_shared->asked.exchange(signal) != 0) _exit(128 + signal);
    alarm(kSecondsToEnd);
    if (const pid_t box = g_shared->box.load(); box > 0) kill(box, SIGKILL);
}

// Whatever the log shows, the player learns why the game went. Only a plain write is safe where this is said.
void sayTheDisplayWent() {
    constexpr std::string_view kLine = "brannoch: the display is gone, and the game with it\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine.data(), kLine.size());
}

void endCutShort(int) {
    if (g_displayLost || g_hungUp) sayTheDisplayWent();
    _exit(EXIT_FAILURE);
}

int endWithoutDisplay(Display*) {
    if (!inGame()) _exit(EXIT_FAILURE);
    alarm(kSecondsToEnd);
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        // Another thread spoke to the display: the main thread ends the game, or the alarm does, and this one waits.
        g_displayLost = true;
        for (;;) pause();
    }
    g_displayLost = true;
    static std::atomic<bool> stored{false};
    if (!stored.exchange(true) && g_store) g_store();
    sayTheDisplayWent();
    _exit(EXIT_FAILURE);
}

// ":0", ":0.1" and "unix:0" are display 0 on this machine, which listens at a socket of a known name.
void findDisplaySocket() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return;
    std::string_view name = display;
    if (name.starts_with("unix:")) name.remove_prefix(4);
    if (!name.starts_with(':')) return;
    name = name.substr(1, name.find('.') == std::string_view::npos ? name.npos : name.find('.') - 1);
    if (name.empty() || name.size() > 8 || name.find_first_not_of("0123456789") != name.npos) return;
    constexpr std::string_view kFolder = "/tmp/.X11-unix/X";
    g_displaySocket.sun_family = AF_UNIX;
    std::memcpy(g_displaySocket.sun_path, kFolder.data(), kFolder.size());
    std::memcpy(g_displaySocket.sun_path + kFolder.size(), name.data(), name.size());
}

// Only what a signal handler may call: whether the display's server no longer takes a connection.
bool isDisplayGone() {
    if (g_displayLost || g_hungUp) return true;
    if (g_displaySocket.sun_path[0] == '\0') return false;
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const int callersError = errno;
    const bool refused =
        connect(probe, reinterpret_cast<const sockaddr*>(&g_displaySocket), sizeof g_displaySocket) != 0 &&
        (errno == ECONNREFUSED || errno == ENOENT);
    close(probe);
    errno = callersError;
    return refused;
}

// The connection that the window library opened to the display: a socket whose other end is the display's.
int findDisplayConnection() {
    constexpr std::string_view kDisplaySockets = "/.X11-unix/X";
    const int highest = static_cast<int>(std::min<long>(sysconf(_SC_OPEN_MAX), 4096));
    for (int descriptor = 0; descriptor < highest; ++descriptor) {
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        const std::size_t named =
            length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        // An abstract name begins with a zero.
        if (std::string_view(peer.sun_path, named).find(kDisplaySockets) != std::string_view::npos) return descriptor;
    }
    return -1;
}

// A fault after the display went is the loss of the display. Any other is left to what handled faults before, or
// to the system, as the faulting instruction runs again or abort() raises its signal again.
void endFaulted(int signal) {
    if (isDisplayGone()) {
        sayTheDisplayWent();
        _exit(EXIT_FAILURE);
    }
    for (std::size_t index = 0; index < std::size(kFaultSignals); ++index) {
        if (kFaultSignals[index] == signal) sigaction(signal, &g_beforeFaults[index], nullptr);
    }
}

// The display's library would end the program through exit(), whose handlers pull the crypto library and the GL
// driver from under the threads that still use them. It comes in with the window library, so this opens nothing.
void answerTheDisplaysLoss() {
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto* setHandler = reinterpret_cast<SetHandler>(dlsym(library, "XSetIOErrorHandler")))
        setHandler(endWithoutDisplay);
    dlclose(library);
}

// In a child forked while a box is up, which is the box's. Whatever else the game forks goes its own way.
void enterChild() {
    if (!g_boxUp) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    g_shared->box = getpid();
    if (getppid() != g_game || g_shared->asked != 0) _exit(EXIT_FAILURE);
    // Run before every handler registered earlier, the GL driver's among them, and in place of them.
    on_exit([](int status, void*) { _exit(status); }, nullptr);
    // The box takes its characters from the environment's locale, and where that has no UTF-8 (none is set, or "C")
    // its words would stop at the first letter that is not ASCII.
    if (g_boxNeedsUtf8) setenv("LC_ALL", "C.UTF-8", 1);
}

bool speaksUtf8() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
    if (!locale) return false;
    const bool utf8 = std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8";
    freelocale(locale);
    return utf8;
}

}  // namespace

void installEndings() {
    g_game = getpid();
    g_mainThread = pthread_self();
    void* page = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    g_shared = page == MAP_FAILED ? new Shared() : new (page) Shared();
    struct sigaction action {};
    action.sa_handler = endSignalled;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
    action.sa_handler = endCutShort;
    sigaction(SIGALRM, &action, nullptr);
    // A write to a display that has just gone would end the game by the signal; ignored, the write fails and the
    // display's library calls its handler of a lost display, which ends the game as a loss of the display.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
    pthread_atfork(nullptr, nullptr, enterChild);
    // Before the first connection to the display, which the window may lose while it is still being opened.
    answerTheDisplaysLoss();
    findDisplaySocket();
    action.sa_handler = endFaulted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (std::size_t index = 0; index < std::size(kFaultSignals); ++index)
        sigaction(kFaultSignals[index], &action, &g_beforeFaults[index]);
}

void watchDisplay() {
    answerTheDisplaysLoss();
    static bool watching = false;
    if (std::exchange(watching, true)) return;
    const int connection = findDisplayConnection();
    if (connection < 0) return;
    // The display's library hears of the loss only from a thread that reads its connection, and the GL driver's
    // threads can wait there for each other for ever once it is gone. This thread only waits for the hang-up, and
    // then gives the game the time it has to end before it ends it.
    std::thread([connection] {
        pollfd hangUp{.fd = connection, .events = 0, .revents = 0};
        while (poll(&hangUp, 1, -1) < 0 && errno == EINTR) {
        }
        if ((hangUp.revents & (POLLHUP | POLLERR)) == 0) return;
        g_hungUp = true;
        alarm(kSecondsToEnd);
    }).detach();
}

void setStoreOnLoss(std::function<void()> store) {
    g_store = std::move(store);
}

bool isEndAsked() {
    return (g_shared && g_shared->asked != 0) || g_displayLost;
}

BoxInChild::BoxInChild() {
    g_boxNeedsUtf8 = !speaksUtf8();
    g_boxUp = true;
}

BoxInChild::~BoxInChild() {
    g_boxUp = false;
    if (g_shared) g_shared->box = 0;
}

}  // namespace host
