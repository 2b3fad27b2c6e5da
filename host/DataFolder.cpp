/*
 * Finds the player's data folder and holds it through a lock on an open descriptor. claim() makes
 * the folder and leaves the rest to holdIfThere(); the destructor's close releases the lock.
 */
#include "host/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

std::string cannotWrite(const std::string& path) {
    return "cannot write to the data folder " + path;
}

}  // namespace

std::string DataFolder::defaultPath() {
    // An empty XDG_DATA_HOME counts as unset.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/brannoch";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/brannoch";
}

std::unique_ptr<DataFolder> DataFolder::claim(const std::string& path, std::string& error) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    auto folder = holdIfThere(path, error);
    // A folder that could not be made is still absent, which holdIfThere() reports without a
    // reason.
    if (!folder && error.empty()) error = cannotWrite(path);
    return folder;
}

std::unique_ptr<DataFolder> DataFolder::holdIfThere(const std::string& path, std::string& error) {
    error.clear();
    struct stat there {};
    // Only ENOENT means absent; other failures go on to the checks below.
    if (stat(path.c_str(), &there) != 0 && errno == ENOENT) return nullptr;
    const int descriptor =
        access(path.c_str(), W_OK | X_OK) == 0 ? open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (descriptor < 0) {
        error = cannotWrite(path);
        return nullptr;
    }
    // The lock is on the folder itself, so it leaves no file behind and dies with the process.
    auto folder = std::make_unique<DataFolder>(descriptor);
    // `folder` already owns the descriptor, so a refused lock closes it on return.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return folder;
    error = "another copy of the game is using " + path;
    return nullptr;
}

DataFolder::~DataFolder() {
    close(m_descriptor);
}

}  // namespace host
