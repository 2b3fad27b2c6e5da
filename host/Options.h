#pragma once

#include <optional>

// An App made anywhere needs the option formatter and the config reader whole, or Clang leaves their tables out.
#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include "host/Game.h"

namespace host {

// The options that every program running the game takes: --data-dir, --size, --language, --seed and --developer.
void addGameOptions(CLI::App& app, GameOptions& options);

// Parses the command line. Gives the exit code when the program should stop: after --help, or after one line of
// complaint.
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace host
