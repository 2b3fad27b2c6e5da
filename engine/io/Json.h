#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// A forgiving view of a JSON value for the engine's loaders: what is absent or of the wrong type reads as the fallback.
class Json {
public:
    Json() = default;
    explicit Json(const rapidjson::Value& value) : m_value(&value) {}

    explicit operator bool() const { return m_value != nullptr; }
    const rapidjson::Value* get() const { return m_value; }
    Json operator[](std::string_view key) const;
    Json at(std::size_t index) const;
    std::vector<Json> elements() const;
    std::vector<std::pair<std::string, Json>> members() const;

    std::string text(std::string_view fallback = {}) const;
    float number(float fallback = 0) const;
    int integer(int fallback = 0) const { return static_cast<int>(number(static_cast<float>(fallback))); }
    bool flag(bool fallback = false) const { return m_value && m_value->IsBool() ? m_value->GetBool() : fallback; }
    Vec2 point(Vec2 fallback = {}) const { return {at(0).number(fallback.x), at(1).number(fallback.y)}; }
    Size size() const { return {at(0).number(), at(1).number()}; }
    Rect rect() const { return {at(0).number(), at(1).number(), at(2).number(), at(3).number()}; }
    Color color(Color fallback = {}) const;

private:
    const rapidjson::Value* m_value = nullptr;
};

// Nothing when the file is missing or is no JSON.
std::optional<rapidjson::Document> loadJson(const std::string& path);

}  // namespace engine
