#include "tests/play/Process.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace play {
namespace {

// Not safe in a signal handler by the letter, but the process is lost anyway and the lines are worth the risk.
void reportCrash(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), frames.size());
    Dl_info program{};
    dladdr(reinterpret_cast<void*>(&reportCrash), &program);

    std::string command = fmt::format("addr2line -Cfps -e /proc/{}/exe", getpid());
    for (int i = 1; i < count; ++i) {
        Dl_info frame{};
        if (!dladdr(frames[i], &frame) || frame.dli_fbase != program.dli_fbase) continue;
        command += fmt::format(" {:#x}", static_cast<char*>(frames[i]) - static_cast<char*>(program.dli_fbase) - 1);
    }
    std::fflush(stdout);
    fmt::print(stderr, "crashed with signal {}:\n", signalNumber);
    [[maybe_unused]] const int status = std::system((command + " | grep -v '^[a-z ]*std::' | cut -c1-200 >&2").c_str());
    std::raise(signalNumber);
}

}  // namespace

bool succeedsInChildProcess(const std::function<bool()>& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) endChildProcess(work());
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

void endChildProcess(bool succeeded) {
    std::fflush(nullptr);
    _exit(succeeded ? EXIT_SUCCESS : EXIT_FAILURE);
}

void printBacktraceOnCrash() {
#ifndef __SANITIZE_ADDRESS__
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(signalNumber, reportCrash);
#endif
}

void* mapSharedMemory(std::size_t size) {
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) std::abort();
    return memory;
}

void unmapSharedMemory(void* memory, std::size_t size) {
    munmap(memory, size);
}

}  // namespace play

// SDL and the GL driver, which is unloaded by the time leaks are counted, lose a few bytes that are not ours to free.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libSDL2\nleak:<unknown module>\n";
}
