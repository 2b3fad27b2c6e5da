#include "engine/io/Preferences.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Value.h"

namespace engine::preferences {
namespace {

bool s_wasReset = false;

std::string path() {
    return files::writablePath() + "preferences.plist";
}

bool save(const Value& entries) {
    pugi::xml_document document;
    pugi::xml_node dictionary = document.append_child("plist").append_child("dict");
    for (const auto& [name, entry] : entries.map) {
        dictionary.append_child("key").text() = name.c_str();
        dictionary.append_child("string").text() = entry.text.c_str();
    }
    std::ostringstream text;
    document.save(text);
    return files::write(path(), text.str());
}

// A file that does not read (garbage, cut short, empty) or is far larger than a handful of entries would make it
// holds nothing to keep: the defaults take its place, and the player is told.
std::optional<Value> read() {
    std::error_code error;
    const auto size = std::filesystem::file_size(path(), error);
    if (error || size == 0 || size > kMaxFileSize) return std::nullopt;
    const std::optional<std::string> bytes = files::read(path());
    return bytes ? readPropertyList(*bytes) : std::nullopt;
}

// Read afresh each time: there are a handful of entries, asked for a handful of times.
Value load() {
    if (!files::exists(path())) return {};
    if (std::optional<Value> entries = read()) return std::move(*entries);
    logLine("the preferences were damaged, and are back to their defaults");
    s_wasReset = true;
    save({});
    return {};
}

}  // namespace

std::string getString(const std::string& key, const std::string& fallback) {
    const Value entries = load();
    return entries.has(key) ? entries[key].text : fallback;
}

int getInt(const std::string& key, int fallback) {
    const Value entries = load();
    return entries.has(key) ? entries[key].asInt() : fallback;
}

bool setString(const std::string& key, const std::string& value) {
    Value entries = load();
    entries.map[key].text = value;
    return save(entries);
}

bool setInt(const std::string& key, int value) {
    return setString(key, std::to_string(value));
}

bool takeResetNotice() {
    load();
    return std::exchange(s_wasReset, false);
}

}  // namespace engine::preferences
