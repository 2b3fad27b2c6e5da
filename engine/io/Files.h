#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A relative path is looked for under the package root and then under each search path; an absolute one is used as it
// is.
namespace engine::files {

void setPackageRoot(std::string folder);
void addSearchPath(const std::string& folder);     // relative to the package root
std::string fullPath(std::string_view path);       // empty when there is no such file
std::string pathInPackage(std::string_view path);  // fullPath() below the package root, as "res/data/audio.json"
bool exists(std::string_view path);
std::optional<std::string> read(std::string_view path);

// The player's own folder, ending in a separator.
const std::string& writablePath();
void setWritablePath(std::string folder);

// These take absolute paths. write() goes through a file beside the target, so the target is always whole, and
// returns once the new bytes and the renaming are on the disk: a power cut leaves the old file or the new one.
bool write(const std::string& path, std::string_view bytes);
bool rename(const std::string& from, const std::string& to);  // replaces `to`, and is on the disk when it returns
bool remove(const std::string& path);
// Takes `bytes` of the disk for a file of that size, as it is written through. False, and no file, when the disk has
// not the room.
bool reserve(const std::string& path, std::uint64_t bytes);
// What the disk that holds `folder` can still take; 0 when that cannot be told.
std::uint64_t freeSpace(const std::string& folder);

// For a file of the package that is there but would not load: tells the sink set, if any, from any thread.
void reportUnreadable(std::string_view path);
void setUnreadableSink(std::function<void(const std::string& path)> sink);

// From then on, for the rest of the process, write(), rename(), remove() and reserve() fail and change nothing: a
// program that has refused to start leaves every file as it found it, whatever is asked of it afterwards.
void refuseChanges();
bool changesRefused();

// Called as write(), rename() and remove() begin, on the thread that calls them, so that a write of the game's own
// that is under way elsewhere can land first and the disk sees them in the order the game made them.
void setBeforeChange(std::function<void()> wait);

// What reaches the disk, one call at a time, in order. `Sync` makes a file's bytes durable and `SyncFolder` the
// names in a folder.
enum class DiskCall { Write, Sync, Rename, SyncFolder, Remove };
// Sees each call before it is made, with the path it is made on; false fails the call as the disk would. For tests of
// faults and power cuts; empty lets every call through.
using DiskSeam = std::function<bool(DiskCall call, const std::string& path)>;
void setDiskSeam(DiskSeam seam);

// A disk that says it synced and did not, for the kill check to prove that it sees what a power cut then loses: the
// bytes of each write, or the names in a folder after each renaming. The game never sets one.
enum class Breakage { None, UnsyncedWrite, UnsyncedRename };
void setBreakage(Breakage breakage);

}  // namespace engine::files
