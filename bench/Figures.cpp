/*
 * Reads the system clocks and the process status file, and turns their figures into milliseconds
 * and megabytes.
 */
#include "bench/Figures.h"

#include <algorithm>
#include <ctime>
#include <fstream>

namespace bench {
namespace {

double millisOf(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

}  // namespace

double wallMillis() {
    return millisOf(CLOCK_MONOTONIC);
}

double threadMillis() {
    return millisOf(CLOCK_THREAD_CPUTIME_ID);
}

double memoryMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        // The name is followed by its size in kilobytes; a field that is not found gives 0.
        if (word == field + ':') status >> kilobytes;
    }
    return kilobytes / 1024;
}

double percentile(std::vector<double> samples, int percent) {
    if (samples.empty()) return 0;
    std::ranges::sort(samples);
    // The rank is rounded down: 600 samples at 99 percent give 599 * 99 / 100 = index 593.
    return samples[(samples.size() - 1) * static_cast<std::size_t>(percent) / 100];
}

}  // namespace bench
