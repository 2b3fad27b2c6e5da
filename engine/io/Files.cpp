#include "engine/io/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine::files {
namespace {

struct Folders {
    std::string packageRoot;
    std::vector<std::string> searchPaths{""};
    std::string writable;
};

Folders& folders() {
    static auto* instance = new Folders();
    return *instance;
}

std::string withSeparator(std::string folder) {
    if (!folder.empty() && !folder.ends_with('/')) folder += '/';
    return folder;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void setPackageRoot(std::string folder) {
    folders().packageRoot = withSeparator(std::move(folder));
}

void addSearchPath(const std::string& folder) {
    if (!contains(folders().searchPaths, withSeparator(folder))) folders().searchPaths.push_back(withSeparator(folder));
}

std::string fullPath(std::string_view path) {
    if (path.starts_with('/')) return isFile(std::string(path)) ? std::string(path) : std::string();
    for (const std::string& folder : folders().searchPaths) {
        std::string candidate = folders().packageRoot + folder + std::string(path);
        if (isFile(candidate)) return candidate;
    }
    return {};
}

bool exists(std::string_view path) {
    return !fullPath(path).empty();
}

std::optional<std::string> read(std::string_view path) {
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
    const std::string draft = path + ".new";
    std::ofstream file(draft, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::ssize(bytes));
    file.close();
    if (file && rename(draft, path)) return true;
    remove(draft);
    return false;
}

bool rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::string& path) {
    return isFile(path) && std::remove(path.c_str()) == 0;
}

}  // namespace engine::files
