/*
 * Writes values as JSON and joins finished pieces into objects and arrays. Strings and parsed
 * values pass through rapidjson's writer, which escapes them; pieces being joined are pasted in
 * unchanged, so each must already be valid JSON.
 */
#include "server/JsonText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace server {
namespace {

std::string written(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

JsonText enclosed(char open, std::string items, char close) {
    // Each item ends in a comma, so "1,2," becomes [1,2]; with no items there is none to drop.
    if (!items.empty()) items.pop_back();  // the last comma
    JsonText result(false);
    result.text = open + items + close;
    return result;
}

}  // namespace

JsonText::JsonText(const std::string& string)
    : text(written(rapidjson::Value(rapidjson::StringRef(string.data(), string.size())))) {}

JsonText::JsonText(const engine::Json& parsed) : text(parsed ? written(*parsed.get()) : "null") {}

JsonText object(const Members& members) {
    std::string items;
    // Names are escaped like any string, and a name given twice is written twice.
    for (const auto& [name, value] : members) items += JsonText(name).text + ':' + value.text + ',';
    return enclosed('{', items, '}');
}

JsonText array(const std::vector<JsonText>& elements) {
    std::string items;
    for (const JsonText& element : elements) items += element.text + ',';
    return enclosed('[', items, ']');
}

}  // namespace server
