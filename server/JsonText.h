#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "engine/io/Json.h"

// JSON built as text from the inside out: object({{"success", true}, {"ranks", array(lines)}}).
namespace server {

struct JsonText {
    JsonText(bool flag) : text(flag ? "true" : "false") {}
    JsonText(std::integral auto number) : text(std::to_string(number)) {}
    JsonText(const char* string) : JsonText(std::string(string)) {}
    JsonText(const std::string& string);
    JsonText(const engine::Json& parsed);  // null when absent

    std::string text;
};

using Members = std::vector<std::pair<std::string, JsonText>>;

JsonText object(const Members& members);
JsonText array(const std::vector<JsonText>& elements);

}  // namespace server
