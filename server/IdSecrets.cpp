/*
 * Makes and checks secrets bound to an id by an HMAC-SHA256 under a key that is settled once, in
 * the constructor. To make one, a fresh salt is drawn and the digest put behind it; to check one,
 * the salt is cut off its front and the digest computed again, so nothing has to be looked up.
 * Without a key both refuse.
 */
#include "server/IdSecrets.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace server {
namespace {

constexpr char kKeyFile[] = "/server-key";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSaltBytes = 8;
constexpr std::size_t kDigestBytes = 16;

std::string hex(const unsigned char* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "0123456789abcdef"[bytes[i] >> 4], text += "0123456789abcdef"[bytes[i] & 15];
    return text;
}

// Empty when the random generator fails, which callers must take as a failure.
std::string randomHex(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) return {};
    return hex(reinterpret_cast<const unsigned char*>(bytes.data()), count);
}

bool isKey(const std::string& text) {
    return text.size() == 2 * kKeyBytes && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Written beside and renamed, and never readable by others, not even for a moment.
bool writeKey(const std::string& path, const std::string& key) {
    const std::string draft = path + ".new";
    const int file = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) return false;
    // The mode given to open() counts only for a file it creates, so a draft left from an earlier
    // run is narrowed here before the key goes in.
    const bool written = ::fchmod(file, 0600) == 0 &&
                         ::write(file, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(file) == 0;
    return ::close(file) == 0 && written && engine::files::rename(draft, path);
}

}  // namespace

IdSecrets::IdSecrets(const std::string& folder) {
    const std::string path = folder + kKeyFile;
    const auto kept = engine::files::read(path);
    if (kept && isKey(*kept)) {
        m_key = *kept;
        return;
    }
    if (kept) engine::logLine(path + " is damaged: ids handed out before cannot come back once they have given way");
    const std::string made = randomHex(kKeyBytes);
    // A key that could not be written is not used either: its secrets could not be checked after a
    // restart.
    if (!made.empty() && writeKey(path, made)) m_key = made;
}

std::string IdSecrets::digest(const std::string& id, const std::string& salt) const {
    const std::string message = id + ' ' + salt;
    unsigned char mac[EVP_MAX_MD_SIZE];
    std::size_t size = 0;
    // The key goes in as its 64 hex digits, not as the 32 bytes they spell; decoding it would void
    // every secret already given out.
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, m_key.data(), m_key.size(),
                   reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, sizeof mac, &size) ||
        size < kDigestBytes)
        return {};
    return hex(mac, kDigestBytes);
}

std::string IdSecrets::make(const std::string& id) const {
    if (!canCheck()) return {};
    const std::string salt = randomHex(kSaltBytes);
    const std::string mac = salt.empty() ? std::string() : digest(id, salt);
    return mac.empty() ? std::string() : salt + mac;
}

bool IdSecrets::isOfItsMaking(const std::string& secret) {
    // 2 * (8 + 16) = 48 digits; the 32 that newSecret() draws at random do not pass.
    return secret.size() == 2 * (kSaltBytes + kDigestBytes) &&
           secret.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool IdSecrets::proves(const std::string& secret, const std::string& id) const {
    constexpr std::size_t kSalt = 2 * kSaltBytes;
    if (!canCheck() || !isOfItsMaking(secret)) return false;
    const std::string wanted = digest(id, secret.substr(0, kSalt));
    // The size is compared first because an empty digest, from a failed HMAC, would otherwise
    // match anything over zero bytes.
    return wanted.size() == 2 * kDigestBytes && CRYPTO_memcmp(wanted.data(), secret.data() + kSalt, wanted.size()) == 0;
}

}  // namespace server
