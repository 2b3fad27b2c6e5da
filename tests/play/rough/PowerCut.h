#pragma once

#include <string>

// What a machine that loses its power keeps of a folder: each file as it was when it was last synced, and each
// folder's names as they were when the folder was last synced. Everything else the game wrote is lost.
namespace play::power {

// From now on, in this process, notes in `record` (a folder outside `folder`) what of `folder` would outlive a power
// cut, at every sync of a file or a folder in it.
void keepRecord(const std::string& folder, const std::string& record);

// Puts `folder` back as `record` says a power cut would have left it.
void restore(const std::string& folder, const std::string& record);

}  // namespace play::power
