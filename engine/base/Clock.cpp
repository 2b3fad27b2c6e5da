/*
 * Every reading comes from nowMillis(), so a source set with setSource() governs the seconds and
 * the local time too.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine::clock {
namespace {

std::function<std::int64_t()> g_source;

}  // namespace

std::int64_t nowMillis() {
    using namespace std::chrono;
    return g_source ? g_source() : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t nowSeconds() {
    // Whole seconds, with the rest cut off: 1999 ms gives 1.
    return nowMillis() / 1000;
}

std::tm localTime() {
    const auto seconds = static_cast<std::time_t>(nowSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void setSource(std::function<std::int64_t()> source) {
    g_source = std::move(source);
}

}  // namespace engine::clock
