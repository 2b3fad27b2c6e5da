/*
 * Keeps the two process-wide sinks; a problem goes through the log first and then to its own sink.
 */
#include "engine/base/Log.h"

#include <mutex>

namespace engine {
namespace {

struct Sinks {
    std::mutex logMutex;  // background loaders log too
    std::function<void(std::string_view)> log;
    std::function<void(const std::string&)> problem;
};

Sinks& sinks() {
    static auto* instance = new Sinks();
    return *instance;
}

}  // namespace

void logLine(std::string_view line) {
    // Held while the sink runs, so lines from several threads come out one at a time; the sink
    // must not call logLine itself.
    const std::lock_guard lock(sinks().logMutex);
    if (sinks().log) sinks().log(line);
}

void setLogSink(std::function<void(std::string_view)> sink) {
    const std::lock_guard lock(sinks().logMutex);
    sinks().log = std::move(sink);
}

void reportProblem(const std::string& problem) {
    logLine(problem);
    if (sinks().problem) sinks().problem(problem);
}

void setProblemSink(std::function<void(const std::string&)> sink) {
    sinks().problem = std::move(sink);
}

}  // namespace engine
