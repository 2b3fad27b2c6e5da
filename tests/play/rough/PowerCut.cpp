#include "tests/play/rough/PowerCut.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace play::power {
namespace {

// The record holds "contents/IDENTITY", each file's bytes as of its last sync, and "folders/NAME", each folder's names
// and the identity of the file under each as of the folder's last sync. An identity is the inode and its birth time,
// for a new file soon takes the inode of one removed: SQLite's journal does at every step, and an old journal's bytes
// handed to the new one would roll the save back to a state it never had. NAME is "top" for the watched folder, and
// "top|" and the path below it, with '|' for '/', for the folders in it.
struct {
    std::mutex mutex;
    fs::path folder;
    fs::path record;
} s_watch;

std::string folderKey(const fs::path& relative) {
    std::string key = relative.empty() || relative == "." ? "top" : "top|" + relative.string();
    std::ranges::replace(key, '/', '|');
    return key;
}

// Below the watched folder, or empty.
std::optional<fs::path> relativeOf(const fs::path& path) {
    const fs::path relative = path.lexically_relative(s_watch.folder);
    if (relative.empty() || relative.begin()->string() == "..") return std::nullopt;
    return relative;
}

// Of an open file or, with an empty `path`, of the open handle.
std::string identityOf(int folder, const char* path) {
    struct statx status {};
    const int flags = path[0] == '\0' ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW;
    if (statx(folder, path, flags, STATX_INO | STATX_BTIME, &status) != 0) return {};
    const bool hasBirth = (status.stx_mask & STATX_BTIME) != 0;
    return std::to_string(status.stx_ino) + "-" + std::to_string(hasBirth ? status.stx_btime.tv_sec : 0) + "-" +
           std::to_string(hasBirth ? status.stx_btime.tv_nsec : 0);
}

void keepContents(const fs::path& source, const std::string& identity) {
    if (identity.empty()) return;
    std::error_code error;
    const fs::path kept = s_watch.record / "contents" / identity;
    fs::copy_file(source, kept.string() + ".new", fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(kept.string() + ".new", kept, error);
}

void keepNames(const fs::path& folder) {
    const std::optional<fs::path> relative = folder == s_watch.folder ? fs::path(".") : relativeOf(folder);
    if (!relative) return;
    std::ofstream names(s_watch.record / "folders" / folderKey(*relative), std::ios::trunc);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        struct stat status {};
        if (lstat(entry.path().c_str(), &status) != 0) continue;
        const std::string identity = identityOf(AT_FDCWD, entry.path().c_str());
        if (identity.empty()) continue;
        names << (S_ISDIR(status.st_mode) ? 'd' : 'f') << ' ' << identity << ' ' << entry.path().filename().string()
              << '\n';
    }
}

void noteSync(int handle) {
    const std::lock_guard lock(s_watch.mutex);
    if (s_watch.folder.empty()) return;
    struct stat status {};
    if (fstat(handle, &status) != 0) return;
    std::error_code error;
    const fs::path open = "/proc/self/fd/" + std::to_string(handle);
    const fs::path path = fs::read_symlink(open, error);
    if (error || !(path == s_watch.folder || relativeOf(path))) return;
    if (S_ISDIR(status.st_mode)) {
        keepNames(path);
    } else if (S_ISREG(status.st_mode)) {
        // Through the handle, for the file may have been renamed or removed since.
        keepContents(open, identityOf(handle, ""));
    }
}

template <class Call>
Call original(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

using Sync = int (*)(int);

// Looked up before main, while there is one thread: a lookup takes the loader's lock, which a thread opening a library
// holds for many milliseconds, and a program's first sync would wait for it.
Sync s_fsync = original<Sync>("fsync");
Sync s_fdatasync = original<Sync>("fdatasync");

// The same, for a sync made by a constructor that runs before those lookups.
Sync real(Sync& found, const char* name) {
    if (!found) found = original<Sync>(name);
    return found;
}

}  // namespace

void keepRecord(const std::string& folder, const std::string& record) {
    const std::lock_guard lock(s_watch.mutex);
    s_watch.folder = fs::absolute(folder).lexically_normal();
    s_watch.record = record;
    fs::remove_all(record);
    fs::create_directories(s_watch.record / "contents");
    fs::create_directories(s_watch.record / "folders");
    // What is there at the start has been on the disk for long.
    keepNames(s_watch.folder);
    for (const auto& entry : fs::recursive_directory_iterator(s_watch.folder)) {
        struct stat status {};
        if (lstat(entry.path().c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode)) keepNames(entry.path());
        if (S_ISREG(status.st_mode)) keepContents(entry.path(), identityOf(AT_FDCWD, entry.path().c_str()));
    }
}

void restore(const std::string& folder, const std::string& record) {
    fs::remove_all(folder);
    const auto rebuild = [&record](const fs::path& into, const fs::path& relative, auto& self) -> void {
        fs::create_directories(into);
        std::ifstream names(fs::path(record) / "folders" / folderKey(relative));
        char kind = 0;
        std::string identity;
        for (std::string name; names >> kind >> identity && names.get() == ' ' && std::getline(names, name);) {
            if (kind == 'd') {
                self(into / name, relative / name, self);
                continue;
            }
            // A file that was never synced may have lost all its bytes.
            const fs::path kept = fs::path(record) / "contents" / identity;
            std::error_code error;
            if (!fs::copy_file(kept, into / name, error)) std::ofstream(into / name).flush();
        }
    };
    rebuild(folder, fs::path(), rebuild);
}

}  // namespace play::power

// Every sync in this program passes here, the game's, SQLite's and the server's alike.
extern "C" int fsync(int handle) {
    const int result = play::power::real(play::power::s_fsync, "fsync")(handle);
    if (result == 0) play::power::noteSync(handle);
    return result;
}

extern "C" int fdatasync(int handle) {
    const int result = play::power::real(play::power::s_fdatasync, "fdatasync")(handle);
    if (result == 0) play::power::noteSync(handle);
    return result;
}
