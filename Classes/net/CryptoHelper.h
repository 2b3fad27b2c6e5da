#pragma once

#include <string>
#include <string_view>

class CryptoHelper {
public:
    CryptoHelper() = delete;

    // Enciphers and deciphers alike. It only keeps casual eyes off a message: TLS is what protects it.
    static std::string cryptRC4(std::string_view data, std::string_view key);
};
