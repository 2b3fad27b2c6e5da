#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// The game's one wall clock. Unlike the scheduler's time it is never scaled or paused.
namespace engine::clock {

std::int64_t nowMillis();  // since 1970
std::int64_t nowSeconds();
std::tm localTime();

// A stepped run supplies its own milliseconds; an empty source brings the system clock back.
void setSource(std::function<std::int64_t()> source);

}  // namespace engine::clock
