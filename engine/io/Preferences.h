#pragma once

#include <string>

// A few settings of the device, kept apart from the save and written through at once.
namespace engine::preferences {

std::string getString(const std::string& key, const std::string& fallback = {});
int getInt(const std::string& key, int fallback = 0);
bool setString(const std::string& key, const std::string& value);
bool setInt(const std::string& key, int value);

}  // namespace engine::preferences
