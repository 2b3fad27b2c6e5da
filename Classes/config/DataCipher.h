#pragma once

#include <optional>
#include <string>
#include <string_view>

// A data table may ship enciphered: the five letters "XXTEA", then the text and its length under that cipher.
inline constexpr std::string_view kCipherHeader = "XXTEA";

// Turns the stored form of the data key into the key itself.
std::string getBase74(std::string storedKey);

// Nothing when the key is wrong or the bytes are cut or damaged.
std::optional<std::string> decipherXxtea(std::string_view ciphertext, std::string_view key);
