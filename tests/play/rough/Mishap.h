#pragma once

#include <string>

namespace play {

// DiskReturns fills the disk as FullDisk does, and the caller gives it back a while later. PowerCut kills as Kill
// does, and the caller then takes away what had not been synced.
enum class Mishap { None, Kill, FullDisk, ReadOnlyDisk, DiskReturns, PowerCut };

// From now on counts the changes that this process makes to the files of `folder` and of the folders in it: each
// creation, write, renaming and removal. Right after the change numbered `moment` the mishap strikes, so a moment is
// the same in every run.
void watchDisk(const std::string& folder, Mishap mishap = Mishap::None, int moment = 0);
int diskChanges();
bool hasStruck();
// What the change numbered `change` (from 1) did: the kind of file and of change, such as "journal removed". Moments
// are drawn by these, so that a rare change such as the one that commits a step is struck as often as a common one.
std::string changeLabel(int change);

// Undoes what FullDisk did to this process and ReadOnlyDisk to the folder. The owner of a folder may always open it
// again, even after ReadOnlyDisk has taken its privileges away.
void mendDisk(const std::string& folder);

}  // namespace play
