#include <benchmark/benchmark.h>

#include "bench/StartUp.h"
#include "tests/play/Process.h"

// Counters are in milliseconds unless their names say otherwise. BRANNOCH_BENCH_UNDRAWN=1 runs the game without GL.
int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == bench::kFirstFrameOption)
        return bench::showFirstFrame(argv[2], argc == 4 && bench::isOfflineWord(argv[3]));
    play::printBacktraceOnCrash();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    return EXIT_SUCCESS;
}
