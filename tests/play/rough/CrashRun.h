#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "engine/io/Files.h"
#include "storage/DBManager.h"
#include "tests/play/Driver.h"
#include "tests/play/rough/Mishap.h"

namespace play {

// Plays the episodes in turn, one for each seed from the options' on. An episode is rehearsed undisturbed, to learn
// what the player owns at each step, and then played again in a few rounds with the mishap at a random write. After
// each round the game must start on a sound save, hold what it held within a step of the mishap, and be playable.
// With `only`, the episode of that name alone.
bool runMishaps(DriverOptions options, Mishap mishap, int rounds, std::ostream& report, const std::string& only = "");

// A fault made on purpose: in how the game stores a step, or in what the game's own file writes sync.
struct Breakage {
    DBManager::Breakage inSteps = DBManager::Breakage::None;
    engine::files::Breakage inFiles = engine::files::Breakage::None;
};
// The faults by their names on the command line.
const std::map<std::string, Breakage>& breakages();
// With a fault made on purpose, the rounds stop at the first that fails, and succeed only if one does. The two that
// leave writes unsynced are seen only with `Mishap::PowerCut`; one that tells the server of a payment's delivery
// before the save holds it, only with `Mishap::ReadOnlyDisk`. With `only`, the episode of that name alone.
bool catchBreakage(DriverOptions options, const Breakage& breakage, Mishap mishap, int rounds, std::ostream& report,
                   const std::string& only = "");

}  // namespace play
