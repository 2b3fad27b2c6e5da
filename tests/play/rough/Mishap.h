#pragma once

#include <string>

namespace play {

enum class Mishap { None, Kill, FullDisk, ReadOnlyDisk };

// From now on counts the changes that this process makes to the files of `folder`: each creation, write, renaming and
// removal. Right after the change numbered `moment` the mishap strikes, so a moment is the same in every run.
void watchDisk(const std::string& folder, Mishap mishap = Mishap::None, int moment = 0);
int diskChanges();

// Undoes what FullDisk did to this process and ReadOnlyDisk to the folder. The owner of a folder may always open it
// again, even after ReadOnlyDisk has taken its privileges away.
void mendDisk(const std::string& folder);

}  // namespace play
