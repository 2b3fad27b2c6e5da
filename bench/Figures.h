#pragma once

#include <string>
#include <vector>

// Clocks, memory and percentiles for the benchmarks.
namespace bench {

double wallMillis();
// What this thread has worked, whatever else the machine was doing.
double threadMillis();
// "VmRSS" or "VmHWM" of this process.
double memoryMegabytes(const std::string& field);

double percentile(std::vector<double> samples, int percent);

}  // namespace bench
