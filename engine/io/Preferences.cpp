#include "engine/io/Preferences.h"

#include <sstream>

#include <pugixml.hpp>

#include "engine/io/Files.h"
#include "engine/io/Value.h"

namespace engine::preferences {
namespace {

std::string path() {
    return files::writablePath() + "preferences.plist";
}

// Read afresh each time: there are a handful of entries, asked for a handful of times.
Value load() {
    return files::exists(path()) ? loadPropertyList(path()) : Value{};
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

bool setInt(const std::string& key, int value) {
    return setString(key, std::to_string(value));
}

}  // namespace engine::preferences
