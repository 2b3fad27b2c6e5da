/*
 * Reads JSON through views that check presence and type at each step. A failed lookup gives an
 * empty Json, on which further lookups are also empty, so a chain such as json["a"].at(2).number()
 * needs no checks between. Views only point into the rapidjson document, which must outlive them.
 */
#include "engine/io/Json.h"

#include <algorithm>

#include "engine/io/Files.h"

namespace engine {

Json Json::operator[](std::string_view key) const {
    if (!m_value || !m_value->IsObject()) return {};
    // StringRef borrows the key's characters with their length, so the key needs no copy and no
    // terminating zero.
    const auto found = m_value->FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    return found == m_value->MemberEnd() ? Json() : Json(found->value);
}

Json Json::at(std::size_t index) const {
    return m_value && m_value->IsArray() && index < m_value->Size() ? Json(m_value->Begin()[index]) : Json();
}

std::vector<Json> Json::elements() const {
    return m_value && m_value->IsArray() ? std::vector<Json>(m_value->Begin(), m_value->End()) : std::vector<Json>();
}

std::vector<std::pair<std::string, Json>> Json::members() const {
    std::vector<std::pair<std::string, Json>> members;
    if (!m_value || !m_value->IsObject()) return members;
    for (const auto& member : m_value->GetObject()) members.emplace_back(member.name.GetString(), member.value);
    return members;
}

std::string Json::text(std::string_view fallback) const {
    return m_value && m_value->IsString() ? m_value->GetString() : std::string(fallback);
}

float Json::number(float fallback) const {
    constexpr double kLargest = 1e7;  // beyond any size or time, and safe to take as an integer
    return m_value && m_value->IsNumber() ? static_cast<float>(std::clamp(m_value->GetDouble(), -kLargest, kLargest))
                                          : fallback;
}

Color Json::color(Color fallback) const {
    // Three elements are required and the fourth is optional: [255, 0, 0] gets alpha 255, while
    // [255, 0] gives the fallback.
    return at(2) ? Color{at(0).integer(), at(1).integer(), at(2).integer(), at(3).integer(255)} : fallback;
}

std::optional<rapidjson::Document> loadJson(const std::string& path) {
    const auto bytes = files::read(path);
    rapidjson::Document document;
    // The iterative parser keeps deep nesting off the call stack. Parse() copies strings into the
    // document, so `bytes` may go afterwards.
    if (!bytes || document.Parse<rapidjson::kParseIterativeFlag>(bytes->c_str()).HasParseError()) return std::nullopt;
    return document;
}

}  // namespace engine
