#include "net/CryptoHelper.h"

// OpenSSL 3 offers this cipher only through its older interface, and the server speaks no other.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

std::string CryptoHelper::cryptRC4(std::string_view data, std::string_view key) {
    std::string result(data);
    if (key.empty()) return result;
    RC4_KEY state;
    RC4_set_key(&state, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
    RC4(&state, data.size(), reinterpret_cast<const unsigned char*>(data.data()),
        reinterpret_cast<unsigned char*>(result.data()));
    return result;
}
