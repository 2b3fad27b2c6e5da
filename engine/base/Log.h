#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Notes on what the program is doing. They go to the log sink, and nowhere when there is none.
void logLine(std::string_view line);
void setLogSink(std::function<void(std::string_view)> sink);

// Something that a finished game never does: a missing picture or widget, a broken assumption. Play goes on; the
// report is logged and handed to the problem sink, where tests turn it into a failure.
void reportProblem(const std::string& problem);
void setProblemSink(std::function<void(const std::string&)> sink);

}  // namespace engine
