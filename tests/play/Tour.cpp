/*
 * Collects tours as they are constructed and runs each in a child process, where its driver is
 * created and its problems are printed.
 */
#include "tests/play/Tour.h"

#include <iostream>

#include "tests/play/Process.h"
#include "tests/support/TempFolder.h"

namespace play {
namespace {

std::vector<const Tour*>& registry() {
    static std::vector<const Tour*> tours;
    return tours;
}

}  // namespace

Tour::Tour(std::string tourName, std::function<void(Driver&)> stops, std::function<void(DriverOptions&)> setUp)
    : name(std::move(tourName)), walk(std::move(stops)), prepare(std::move(setUp)) {
    // Keeps the address, so a tour must stay where it was constructed.
    registry().push_back(this);
}

const std::vector<const Tour*>& Tour::all() {
    return registry();
}

bool Tour::run(DriverOptions options) const {
    // Outlives the child's run. `prepare` comes after the folder is set, so it can put files there
    // before the driver exists.
    const TempFolder dataDir;
    options.dataDir = dataDir.path();
    if (prepare) prepare(options);
    return succeedsInChildProcess([&] {
        Driver driver(options);
        walk(driver);
        return printProblems(driver, name);
    });
}

bool printProblems(Driver& driver, const std::string& heading) {
    const std::vector<std::string> problems = driver.takeProblems();
    for (const std::string& problem : problems) std::cerr << heading << ": " << problem << '\n';
    return problems.empty();
}

}  // namespace play
