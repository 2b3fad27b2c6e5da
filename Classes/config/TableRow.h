#pragma once

#include <string>

#include <rapidjson/fwd.h>

// An absent or null member gives the default (for a text: nothing); a member of the wrong type gives 0 or nothing,
// except that a number is a text's decimal form.
int getIntValue_json2(const rapidjson::Value& object, const char* key, int fallback = 0);
float getFloatValue_json2(const rapidjson::Value& object, const char* key, float fallback = 0);
std::string getStringValue_json2(const rapidjson::Value& object, const char* key);

// One element of a data table, read by the type of the field that it fills.
class TableRow {
public:
    explicit TableRow(const rapidjson::Value& value) : m_value(value) {}

    bool has(const char* key) const;
    int integer(const char* key) const { return getIntValue_json2(m_value, key); }
    std::string text(const char* key) const { return getStringValue_json2(m_value, key); }

    void read(const char* key, int& field) const { field = integer(key); }
    void read(const char* key, float& field) const { field = getFloatValue_json2(m_value, key); }
    void read(const char* key, std::string& field) const { field = text(key); }

private:
    const rapidjson::Value& m_value;
};
