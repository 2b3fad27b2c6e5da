#pragma once

#include <cstdint>
#include <string>

// A few settings of the device, kept apart from the save and written through at once. A file that is damaged, or
// larger than kMaxFileSize, is replaced by the defaults: every key then reads as its fallback.
namespace engine::preferences {

inline constexpr std::uintmax_t kMaxFileSize = 64 << 10;

std::string getString(const std::string& key, const std::string& fallback = {});
int getInt(const std::string& key, int fallback = 0);
bool setString(const std::string& key, const std::string& value);
bool setInt(const std::string& key, int value);

// True, once, when a damaged file has been replaced: reads the file first if nothing has yet.
bool takeResetNotice();

}  // namespace engine::preferences
