#pragma once

#include <optional>
#include <string>

// The wire form of every request and answer: JSON, enciphered under the message key, inside a pb::Body.
namespace envelope {

std::string seal(const std::string& json);
std::optional<std::string> open(const std::string& bytes);  // nothing when the bytes are no envelope

}  // namespace envelope
