#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An entry of a property list: a text, a list or a dictionary. Numbers and booleans are kept as their text.
// Conversions are lenient: what is not there reads as 0, false or empty.
struct Value {
    std::string text;
    std::vector<Value> list;
    std::map<std::string, Value, std::less<>> map;

    const Value& operator[](std::string_view key) const;
    bool has(std::string_view key) const { return map.contains(key); }
    bool isEmpty() const { return text.empty() && list.empty() && map.empty(); }

    int asInt() const;
    float asFloat(float fallback = 0) const;
    std::vector<float> asNumbers() const;  // of a text such as "4 8 32 32"
};

// The top dictionary of an XML property list; empty, and logged, when the file is missing or malformed.
Value loadPropertyList(const std::string& path);
// Reads and parses a list on the caller's thread, for the next loadPropertyList() of the same file to take; one that
// does not read is left for that load to read again and report.
void readPropertyListAhead(const std::string& path);
// The same of the list's bytes; null when they do not read as one.
std::optional<Value> readPropertyList(std::string_view bytes);

}  // namespace engine
