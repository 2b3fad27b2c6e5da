/*
 * Reads a data file into a JSON document, deciphering it first when it starts with the cipher
 * header, and walks its rows for the table loaders.
 */
#include "config/DataFile.h"

#include <rapidjson/document.h>

#include "app/BuildSettings.h"
#include "config/DataCipher.h"
#include "config/TableRow.h"
#include "engine/Engine.h"

void parseJsonFile(rapidjson::Document& document, const std::string& path) {
    std::optional<std::string> json = engine::files::read(path);
    if (json && json->starts_with(kCipherHeader)) {
        json = decipherXxtea(std::string_view(*json).substr(kCipherHeader.size()), getBase74(build_settings::kDataKey));
    }
    // The iterative parser keeps deep nesting off the call stack.
    if (!json || document.Parse<rapidjson::kParseIterativeFlag>(json->c_str()).HasParseError()) document.SetNull();
}

bool forEachRow(const std::string& path, const std::function<void(const TableRow&)>& visit, const char* member) {
    rapidjson::Document document;
    parseJsonFile(document, path);
    // Must come first, as RapidJSON's operator[] asserts on a missing member.
    if (member && !TableRow(document).has(member)) return false;
    const rapidjson::Value& rows = member ? document[member] : document;
    if (!rows.IsArray()) return false;
    for (const rapidjson::Value& row : rows.GetArray()) visit(TableRow(row));
    return true;
}
