#include <cstdlib>
#include <iostream>

#include "storage/DBManager.h"
#include "tests/fuzz/Targets.h"
#include "tests/play/Journeys.h"
#include "tests/support/TempFolder.h"

// brannoch-fuzz --TARGET CORPUS_DIR [libFuzzer's options]. libFuzzer passes over what begins with two dashes.
namespace {

const fuzz::Target* g_target = nullptr;
play::Driver* g_driver = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (const fuzz::Target& target : fuzz::targets()) {
        if (*argc > 2 && (*argv)[1] == std::string("--") + target.name) g_target = &target;
    }
    if (!g_target) {
        std::cerr << "usage: brannoch-fuzz --TARGET CORPUS_DIR [-max_total_time=600], with one of these targets:\n";
        for (const fuzz::Target& target : fuzz::targets()) std::cerr << "  --" << target.name << '\n';
        std::exit(EXIT_FAILURE);
    }

    static const TempFolder save;
    play::DriverOptions options;
    options.dataDir = save.path();
    g_driver = new play::Driver(options);
    play::enterCastle(*g_driver, 10);
    // The save stores each step on a thread of its own, with the cipher library. The run ends with exit(), which tears
    // that library down, so the step under way is finished first. Registered now, it runs before the library's own
    // clean-up, which was set up as the save was opened.
    std::atexit([] { DBManager::getInstance()->finishStoring(); });

    const std::filesystem::path corpus = (*argv)[2];
    std::error_code isOneInput;
    std::filesystem::create_directories(corpus, isOneInput);
    for (int number = 0; const std::string& seed : g_target->prepare(*g_driver)) {
        if (!isOneInput) std::ofstream(corpus / ("seed" + std::to_string(number++)), std::ios::binary) << seed;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_target->feed(*g_driver, std::string(data, data + size));
    g_driver->takeProblems();
    return 0;
}
