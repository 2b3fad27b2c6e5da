#pragma once

#include <optional>

#include <CLI/App.hpp>

#include "host/Game.h"

namespace host {

// The options that every program running the game takes: --data-dir, --size, --language, --seed and --developer.
void addGameOptions(CLI::App& app, GameOptions& options);

// Parses the command line. Gives the exit code when the program should stop: after --help, or after one line of
// complaint.
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace host
