#include "host/Ending.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string_view>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace host {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
// From the moment the game is told to end, or its display goes, it has this long. What has not been stored by then is
// left as a power cut would leave it, which the save is made to survive; a GL driver's exit handler that waits for a
// lock that will never come free is cut short.
constexpr unsigned kSecondsToEnd = 2;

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
std::function<void()> g_store;  // on the main thread only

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

void endCutShort(int) {
    _exit(EXIT_FAILURE);
}

int endWithoutDisplay(Display*) {
    if (!inGame()) _exit(EXIT_FAILURE);
    alarm(kSecondsToEnd);
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        // Another thread spoke to the display: the main loop ends the game, and this one waits for the end.
        g_displayLost = true;
        for (;;) pause();
    }
    if (!g_displayLost.exchange(true) && g_store) g_store();
    engine::logLine("the display is gone, and the game with it");
    _exit(EXIT_FAILURE);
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
    pthread_atfork(nullptr, nullptr, enterChild);
}

void watchDisplay() {
    // The window library has opened the display's library by now; nothing here opens another.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto* setHandler = reinterpret_cast<SetHandler>(dlsym(library, "XSetIOErrorHandler")))
        setHandler(endWithoutDisplay);
    dlclose(library);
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
