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

// The record holds "contents/INODE", each file's bytes as of its last sync, and "folders/NAME", each folder's names
// and the inode under each as of the folder's last sync. NAME is "top" for the watched folder, and "top|" and the
// path below it, with '|' for '/', for the folders in it.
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

void keepContents(const fs::path& source, ino_t inode) {
    std::error_code error;
    const fs::path kept = s_watch.record / "contents" / std::to_string(inode);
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
        names << (S_ISDIR(status.st_mode) ? 'd' : 'f') << ' ' << status.st_ino << ' '
              << entry.path().filename().string() << '\n';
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
        keepContents(open, status.st_ino);
    }
}

template <class Call>
Call original(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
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
        if (S_ISREG(status.st_mode)) keepContents(entry.path(), status.st_ino);
    }
}

void restore(const std::string& folder, const std::string& record) {
    fs::remove_all(folder);
    const auto rebuild = [&record](const fs::path& into, const fs::path& relative, auto& self) -> void {
        fs::create_directories(into);
        std::ifstream names(fs::path(record) / "folders" / folderKey(relative));
        char kind = 0;
        ino_t inode = 0;
        for (std::string name; names >> kind >> inode && names.get() == ' ' && std::getline(names, name);) {
            if (kind == 'd') {
                self(into / name, relative / name, self);
                continue;
            }
            // A file that was never synced may have lost all its bytes.
            const fs::path kept = fs::path(record) / "contents" / std::to_string(inode);
            std::error_code error;
            if (!fs::copy_file(kept, into / name, error)) std::ofstream(into / name).flush();
        }
    };
    rebuild(folder, fs::path(), rebuild);
}

}  // namespace play::power

// Every sync in this program passes here, the game's, SQLite's and the server's alike.
extern "C" int fsync(int handle) {
    static const auto real = play::power::original<int (*)(int)>("fsync");
    const int result = real(handle);
    if (result == 0) play::power::noteSync(handle);
    return result;
}

extern "C" int fdatasync(int handle) {
    static const auto real = play::power::original<int (*)(int)>("fdatasync");
    const int result = real(handle);
    if (result == 0) play::power::noteSync(handle);
    return result;
}
