#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

// ---- Reading an answer. Nothing from the server is trusted: a member of the wrong type reads as absent. ----

// Check HasParseError(): a text that does not parse gives a null document.
rapidjson::Document parseJson(const std::string& text);

// Null when the member is absent or `object` is no object.
const rapidjson::Value& memberOf(const rapidjson::Value& object, const char* key);
bool hasMember(const rapidjson::Value& object, const char* key);

std::string tryGetStringFromJS(const rapidjson::Value& object, const char* key);
bool tryGetBoolFromJS(const rapidjson::Value& object, const char* key);
int tryGetIntFromJS(const rapidjson::Value& object, const char* key);

// ---- Writing a request ----

// A JSON object whose members keep the order in which they are added.
class JsonObject {
public:
    JsonObject& add(const char* key, const std::string& value);
    JsonObject& add(const char* key, int value);
    JsonObject& add(const char* key, double value);
    JsonObject& add(const char* key, const JsonObject& value);
    JsonObject& add(const char* key, const std::vector<JsonObject>& values);

    std::string str() const;

private:
    JsonObject& addEncoded(const char* key, std::string json);

    std::vector<std::string> m_members;
};

// The object with that one member.
std::string getJsonData(const char* key, const std::string& value);
std::string getJsonDataByMap(const std::map<std::string, std::string>& members);
