/*
 * Undoes the XXTEA cipher on a data table. The bytes are packed into 32-bit words, lowest byte
 * first, deciphered in place and cut to the length that the last word holds. getBase74 has to run
 * on the stored key first, as decipherXxtea takes the key in its final form.
 */
#include "config/DataCipher.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/BuildSettings.h"

namespace {

using Words = std::vector<std::uint32_t>;

// Ten digits and the closing null.
static_assert(sizeof(build_settings::kDataKeyDigits) == 11, "the data key's digit table needs one character a digit");

constexpr std::size_t kKeyWords = 4;
constexpr std::uint32_t kDelta = 0x9E3779B9;

Words toWords(std::string_view bytes) {
    Words words((bytes.size() + 3) / 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast to unsigned char keeps a byte above 127 from spreading its sign bit over the
        // rest of the word.
        words[i / 4] |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (i % 4 * 8);
    }
    return words;
}

std::string toBytes(const Words& words, std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(words[i / 4] >> (i % 4 * 8));
    return bytes;
}

void decipherBlock(Words& block, const Words& key) {
    const std::size_t count = block.size();
    // Short blocks get more rounds: 2 words take 32, and more than 52 words take 6. The rounds
    // count down because deciphering undoes the last one first.
    for (auto round = static_cast<std::uint32_t>(6 + 52 / count); round > 0; --round) {
        const std::uint32_t sum = round * kDelta;
        // Runs from the last word to the first, the reverse of enciphering, so that each step sees
        // the neighbours its counterpart saw.
        for (std::size_t i = count; i-- > 0;) {
            const std::uint32_t before = block[(i + count - 1) % count];
            const std::uint32_t after = block[(i + 1) % count];
            const std::uint32_t keyWord = key[(i ^ (sum >> 2)) % kKeyWords];
            block[i] -= (((before >> 5) ^ (after << 2)) + ((after >> 3) ^ (before << 4))) ^
                        ((sum ^ after) + (keyWord ^ before));
        }
    }
}

}  // namespace

std::string getBase74(std::string storedKey) {
    for (int digit = 0; digit < 10; ++digit) {
        std::ranges::replace(storedKey, static_cast<char>('0' + digit), build_settings::kDataKeyDigits[digit]);
    }
    return storedKey;
}

std::optional<std::string> decipherXxtea(std::string_view ciphertext, std::string_view key) {
    Words block = toWords(ciphertext);
    // The cipher is defined for two words or more, and an empty block would divide by zero in the
    // round count.
    if (block.size() < 2) return std::nullopt;
    Words keyWords = toWords(key);
    // A short key is filled up with zeros, and anything beyond 16 bytes is dropped.
    keyWords.resize(kKeyWords);
    decipherBlock(block, keyWords);

    const std::size_t capacity = (block.size() - 1) * 4;
    const std::size_t length = block.back();
    // Three words leave 8 bytes for the text, so only a length of 5 to 8 fits. Any other shows a
    // wrong key or damaged bytes.
    if (length > capacity || length + 3 < capacity) return std::nullopt;
    return toBytes(block, length);
}
