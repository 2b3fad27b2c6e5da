/*
 * Parses XML property lists into trees of Value and converts their texts to numbers.
 * loadPropertyList() first looks for a tree that readPropertyListAhead() has left in g_readAhead,
 * and otherwise reads the file itself. The map is guarded by its mutex, since the two may run on
 * different threads, and is keyed by full path so that different spellings found at the same path
 * meet.
 */
#include "engine/io/Value.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// Bounds the recursion of readValue(): the top dictionary is depth 0, and anything deeper than 32
// reads as empty.
constexpr int kDeepestNesting = 32;

std::mutex g_readAheadMutex;
std::map<std::string, Value> g_readAhead;  // by full path

std::optional<Value> takeReadAhead(const std::string& fullPath) {
    const std::lock_guard lock(g_readAheadMutex);
    // Extracting removes the entry, so each tree is handed over once and a later load reads the
    // file again.
    auto entry = g_readAhead.extract(fullPath);
    return entry ? std::optional<Value>(std::move(entry.mapped())) : std::nullopt;
}

Value readValue(pugi::xml_node node, int depth) {
    Value value;
    if (depth > kDeepestNesting) return value;
    const std::string_view kind = node.name();
    if (kind == "dict") {
        // A key's value is the sibling right after it. A key with nothing after it gets an empty
        // Value, and of duplicate keys the last wins.
        for (const pugi::xml_node key : node.children("key"))
            value.map[key.child_value()] = readValue(key.next_sibling(), depth + 1);
    } else if (kind == "array") {
        for (const pugi::xml_node element : node.children()) value.list.push_back(readValue(element, depth + 1));
    } else {
        // Booleans are elements without content, so their name serves as the text.
        value.text = kind == "true" || kind == "false" ? kind : node.child_value();
    }
    return value;
}

}  // namespace

const Value& Value::operator[](std::string_view key) const {
    // One shared empty Value answers for every absent key, so lookups can be chained and the
    // returned reference stays valid.
    static const Value kNothing;
    const auto found = map.find(key);
    return found == map.end() ? kNothing : found->second;
}

int Value::asInt() const {
    int number = 0;
    // Leaves 0 when no number leads the text or it does not fit an int; "12px" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

float Value::asFloat(float fallback) const {
    const std::vector<float> numbers = asNumbers();
    return numbers.empty() ? fallback : numbers.front();
}

std::vector<float> Value::asNumbers() const {
    std::vector<float> numbers;
    for (const char *at = text.data(), *end = at + text.size(); at != end;) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        float number = 0;
        const auto [next, error] = std::from_chars(at, end, number);
        // Stops at the first thing that is no finite number and keeps what came before: "4 x 8"
        // gives only 4.
        if (error != std::errc() || !std::isfinite(number)) break;
        numbers.push_back(number);
        at = next;
    }
    return numbers;
}

std::optional<Value> readPropertyList(std::string_view bytes) {
    pugi::xml_document document;
    const bool parsed = document.load_buffer(bytes.data(), bytes.size());
    const pugi::xml_node top = document.child("plist").child("dict");
    if (!parsed || !top) return std::nullopt;
    return readValue(top, 0);
}

void readPropertyListAhead(const std::string& path) {
    const std::string fullPath = files::fullPath(path);
    const auto bytes = files::read(path);
    std::optional<Value> top = bytes ? readPropertyList(*bytes) : std::nullopt;
    if (fullPath.empty() || !top) return;
    // Taken only after reading and parsing, so other threads wait no longer than the insertion.
    const std::lock_guard lock(g_readAheadMutex);
    g_readAhead.insert_or_assign(fullPath, std::move(*top));
}

Value loadPropertyList(const std::string& path) {
    if (std::optional<Value> ahead = takeReadAhead(files::fullPath(path))) return std::move(*ahead);
    const auto bytes = files::read(path);
    if (std::optional<Value> top = bytes ? readPropertyList(*bytes) : std::nullopt) return std::move(*top);
    logLine("cannot load property list " + path);
    files::reportUnreadable(path);
    return {};
}

}  // namespace engine
