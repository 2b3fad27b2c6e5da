/*
 * Looks up and reads files, and changes them so that the result survives a power cut. Paths, hooks
 * and test switches sit in one shared Folders, which has no lock of its own; only the refusal flag
 * is atomic. Each changing call first checks that flag, then runs the beforeChange hook, and asks
 * the seam before the disk calls it covers. write() is built from writeDurably() and rename(), and
 * rename() ends by syncing the folder.
 */
#include "engine/io/Files.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/RefPtr.h"

namespace engine::files {
namespace {

struct Folders {
    std::string packageRoot;
    std::vector<std::string> searchPaths{""};
    std::string writable;
    DiskSeam seam;
    std::function<void()> beforeChange;
    Breakage breakage = Breakage::None;
    std::function<void(const std::string&)> unreadable;  // set once, before the loaders' threads start
};

// Never destroyed, so threads still running at exit can go on using it.
Folders& folders() {
    static auto* instance = new Folders();
    return *instance;
}

// An empty folder stays empty: adding a separator would turn it into "/", the root of the disk.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && !folder.ends_with('/')) folder += '/';
    return folder;
}

// The error_code form does not throw for a path that cannot be examined; it reads as no file.
// Folders do not count either.
bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Atomic, so that a refusal on one thread is seen by changes begun on others.
std::atomic<bool>& refused() {
    static std::atomic<bool> instance = false;
    return instance;
}

void beforeChange() {
    if (folders().beforeChange) folders().beforeChange();
}

bool allows(DiskCall call, const std::string& path) {
    return !folders().seam || folders().seam(call, path);
}

// A bare name such as "a.json" has no parent, and gives "." so that syncFolder() has something to
// open.
std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The system may take fewer bytes than offered: of 10 with 4 taken, the next round offers the
// other 6. An interrupted call is repeated, and a call that takes nothing counts as failure, which
// keeps the loop from running forever.
bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Without it a power cut may keep the new name and lose the bytes behind it.
bool writeDurably(const std::string& path, std::string_view bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    // The order matters: the sync comes only after every byte is written. UnsyncedWrite skips the
    // sync itself and still reports success.
    const bool written = allows(DiskCall::Write, path) && writeAll(file, bytes) && allows(DiskCall::Sync, path) &&
                         (folders().breakage == Breakage::UnsyncedWrite || ::fsync(file) == 0);
    // close() stands first so that the descriptor is released even after a failed write; its own
    // error fails the call too.
    return ::close(file) == 0 && written;
}

// Without it a power cut may undo a renaming that the game has gone on from.
bool syncFolder(const std::string& folder) {
    // Asked before the breakage is looked at, so the seam sees this call even when the sync is
    // then skipped.
    if (!allows(DiskCall::SyncFolder, folder)) return false;
    if (folders().breakage == Breakage::UnsyncedRename) return true;
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return false;
    const bool synced = ::fsync(handle) == 0;
    return ::close(handle) == 0 && synced;
}

}  // namespace

void refuseChanges() {
    refused() = true;
}

bool changesRefused() {
    return refused();
}

void setDiskSeam(DiskSeam seam) {
    folders().seam = std::move(seam);
}

void setBeforeChange(std::function<void()> wait) {
    folders().beforeChange = std::move(wait);
}

void setBreakage(Breakage breakage) {
    folders().breakage = breakage;
}

void setPackageRoot(std::string folder) {
    folders().packageRoot = withSeparator(std::move(folder));
}

std::string pathInPackage(std::string_view path) {
    std::string full = fullPath(path);
    const std::string& root = folders().packageRoot;
    // With the root "/app/", "/app/res/a.json" becomes "res/a.json". A file found outside the root
    // keeps its full path, and a missing one stays empty.
    if (!root.empty() && full.starts_with(root)) full.erase(0, root.size());
    return full;
}

void addSearchPath(const std::string& folder) {
    // Compared with the separator in place, so "res" and "res/" count as one folder.
    if (!contains(folders().searchPaths, withSeparator(folder))) folders().searchPaths.push_back(withSeparator(folder));
}

std::string fullPath(std::string_view path) {
    if (path.starts_with('/')) return isFile(std::string(path)) ? std::string(path) : std::string();
    // The first match wins, so a folder added earlier hides files of the same name in later ones.
    for (const std::string& folder : folders().searchPaths) {
        std::string candidate = folders().packageRoot + folder + std::string(path);
        if (isFile(candidate)) return candidate;
    }
    return {};
}

bool exists(std::string_view path) {
    return !fullPath(path).empty();
}

void reportUnreadable(std::string_view path) {
    // A file that is not there at all is a name that the code made up, not a damaged one.
    if (folders().unreadable && exists(path)) folders().unreadable(std::string(path));
}

void setUnreadableSink(std::function<void(const std::string& path)> sink) {
    folders().unreadable = std::move(sink);
}

std::optional<std::string> read(std::string_view path) {
    // Opened at its end, so that tellg() gives the size to allocate. An empty file reads as an
    // empty string, not as null.
    std::ifstream file(fullPath(path), std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
    if (!file.seekg(0).read(bytes.data(), std::ssize(bytes))) return std::nullopt;
    return bytes;
}

const std::string& writablePath() {
    return folders().writable;
}

void setWritablePath(std::string folder) {
    folders().writable = withSeparator(std::move(folder));
}

bool write(const std::string& path, std::string_view bytes) {
    if (changesRefused()) return false;
    beforeChange();
    // Beside the target, so the renaming stays within one folder and replaces the old file in a
    // single step.
    const std::string draft = path + ".new";
    if (writeDurably(draft, bytes) && rename(draft, path)) return true;
    // Clears away a partial draft. If only the folder sync failed, the draft already bears the
    // target's name and nothing is left here to remove.
    remove(draft);
    return false;
}

bool rename(const std::string& from, const std::string& to) {
    if (changesRefused()) return false;
    beforeChange();
    return allows(DiskCall::Rename, to) && std::rename(from.c_str(), to.c_str()) == 0 && syncFolder(folderOf(to));
}

bool remove(const std::string& path) {
    if (changesRefused()) return false;
    beforeChange();
    return isFile(path) && allows(DiskCall::Remove, path) && std::remove(path.c_str()) == 0;
}

}  // namespace engine::files

namespace engine::files {

// Existing contents of `path` are cut off at the open, and a failure deletes the file.
bool reserve(const std::string& path, std::uint64_t bytes) {
    if (changesRefused()) return false;
    beforeChange();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    // posix_fallocate() claims real blocks, unlike a mere change of length, and returns its error
    // instead of setting errno.
    const bool taken = allows(DiskCall::Write, path) && ::posix_fallocate(file, 0, static_cast<off_t>(bytes)) == 0 &&
                       allows(DiskCall::Sync, path) && ::fsync(file) == 0;
    ::close(file);
    if (!taken) std::remove(path.c_str());
    return taken;
}

std::uint64_t freeSpace(const std::string& folder) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    return error ? 0 : space.available;
}

}  // namespace engine::files
