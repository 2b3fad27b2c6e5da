/*
 * Reads JSON leniently and writes it member by member. The typed readers go through memberOf, so a
 * missing key, or a value that is no object, gives an empty default instead of a failed assertion.
 * Writing collects finished text in m_members, which str wraps in braces, so a nested object is
 * fixed at the moment it is added.
 */
#include "net/Json.h"

#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "config/TextUtil.h"

namespace {

std::string encode(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer writer(buffer);
    value.Accept(writer);
    // Control characters are written as escapes, so no zero byte can cut the result short.
    return buffer.GetString();
}

std::string quote(const std::string& text) {
    // StringRef copies nothing, which is enough here because the value is gone before the text is.
    return encode(rapidjson::Value(rapidjson::StringRef(text.data(), text.size())));
}

}  // namespace

rapidjson::Document parseJson(const std::string& text) {
    rapidjson::Document document;
    // Iteratively, so that no depth of nesting can overflow the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    // After a parse error the document is null, which the readers below treat like an object
    // without members.
    return document;
}

const rapidjson::Value& memberOf(const rapidjson::Value& object, const char* key) {
    static const rapidjson::Value kAbsent;
    return hasMember(object, key) ? object[key] : kAbsent;
}

bool hasMember(const rapidjson::Value& object, const char* key) {
    return object.IsObject() && object.HasMember(key);
}

std::string tryGetStringFromJS(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value& member = memberOf(object, key);
    return member.IsString() ? member.GetString() : "";
}

bool tryGetBoolFromJS(const rapidjson::Value& object, const char* key) {
    return memberOf(object, key).IsTrue();
}

int tryGetIntFromJS(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value& member = memberOf(object, key);
    // A number with a fraction, or one beyond int such as 3000000000, gives 0.
    return member.IsInt() ? member.GetInt() : 0;
}

JsonObject& JsonObject::add(const char* key, const std::string& value) {
    return addEncoded(key, quote(value));
}

JsonObject& JsonObject::add(const char* key, int value) {
    return addEncoded(key, std::to_string(value));
}

JsonObject& JsonObject::add(const char* key, double value) {
    // JSON has no NaN or infinity and the writer would refuse them, so they become 0.
    return addEncoded(key, encode(rapidjson::Value(std::isfinite(value) ? value : 0.0)));
}

JsonObject& JsonObject::add(const char* key, const JsonObject& value) {
    return addEncoded(key, value.str());
}

JsonObject& JsonObject::add(const char* key, const std::vector<JsonObject>& values) {
    std::vector<std::string> elements;
    elements.reserve(values.size());
    for (const JsonObject& value : values) elements.push_back(value.str());
    return addEncoded(key, "[" + text::join(elements, ",") + "]");
}

JsonObject& JsonObject::addEncoded(const char* key, std::string json) {
    m_members.push_back(quote(key) + ":" + std::move(json));
    return *this;
}

std::string JsonObject::str() const {
    return "{" + text::join(m_members, ",") + "}";
}

std::string getJsonData(const char* key, const std::string& value) {
    return JsonObject().add(key, value).str();
}

std::string getJsonDataByMap(const std::map<std::string, std::string>& members) {
    JsonObject object;
    // Values go out as JSON strings, even those that read as numbers, and in the map's key order.
    for (const auto& [key, value] : members) object.add(key.c_str(), value);
    return object.str();
}
