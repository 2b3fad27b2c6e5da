#pragma once

#include <optional>
#include <string>
#include <string_view>

// A relative path is looked for under the package root and then under each search path; an absolute one is used as it
// is.
namespace engine::files {

void setPackageRoot(std::string folder);
void addSearchPath(const std::string& folder);  // relative to the package root
std::string fullPath(std::string_view path);    // empty when there is no such file
bool exists(std::string_view path);
std::optional<std::string> read(std::string_view path);

// The player's own folder, ending in a separator.
const std::string& writablePath();
void setWritablePath(std::string folder);

// These take absolute paths. write() goes through a file beside the target, so the target is always whole.
bool write(const std::string& path, std::string_view bytes);
bool rename(const std::string& from, const std::string& to);  // replaces `to`
bool remove(const std::string& path);

}  // namespace engine::files
