#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The form in which a cloud save carries one table: "<<a|-b|-c>>" for each row. It has no escapes.
namespace table_text {

using Record = std::vector<std::string>;

// Whether a value survives the trip in any column but a table's last. Names are refused where they are typed when not.
bool canCarry(std::string_view value);

// Nothing when the text would not read back as these records.
std::optional<std::string> encode(const std::vector<Record>& records);
std::vector<Record> decode(std::string_view text);
// False for a text that was cut short, or that is no table text at all.
bool isWhole(std::string_view text);

}  // namespace table_text
