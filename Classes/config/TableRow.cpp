/*
 * Turns members of a JSON object into ints, floats and strings without trusting their type. Each
 * getter asks memberOf first and falls back when that yields null; otherwise the value's actual
 * type picks the conversion. TableRow puts the same getters behind one row.
 */
#include "config/TableRow.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <rapidjson/document.h>

namespace {

const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto member = object.FindMember(key);
    return member == object.MemberEnd() || member->value.IsNull() ? nullptr : &member->value;
}

template <class Number>
Number numberOf(const rapidjson::Value& value) {
    // RapidJSON calls a whole number beyond 32 bits neither Int nor Double, so 3000000000 reads as
    // 0.
    if (!value.IsInt() && !value.IsDouble()) return 0;
    if (value.IsInt()) return static_cast<Number>(value.GetInt());
    const double number = value.GetDouble();
    // The cast is undefined outside the type's range, so such numbers and NaN give 0; 2.9 as an
    // int gives 2.
    return std::abs(number) <= std::numeric_limits<Number>::max() ? static_cast<Number>(number) : 0;
}

}  // namespace

int getIntValue_json2(const rapidjson::Value& object, const char* key, int fallback) {
    const rapidjson::Value* value = memberOf(object, key);
    return value ? numberOf<int>(*value) : fallback;
}

float getFloatValue_json2(const rapidjson::Value& object, const char* key, float fallback) {
    const rapidjson::Value* value = memberOf(object, key);
    return value ? numberOf<float>(*value) : fallback;
}

std::string getStringValue_json2(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = memberOf(object, key);
    if (!value) return {};
    if (value->IsString()) return value->GetString();
    if (value->IsInt()) return std::to_string(value->GetInt());
    return value->IsDouble() ? fmt::format("{:f}", value->GetDouble()) : std::string();
}

bool TableRow::has(const char* key) const {
    // Unlike in memberOf, a null member counts as present here.
    return m_value.IsObject() && m_value.HasMember(key);
}
