/*
 * Derives a short text from the opening bytes of a data file and compares it with the one shipped
 * for that file. checkAllBase64 and printAllBase64 walk the same list and build their texts
 * through getBase64ByFile, so a change to that method calls for newly written shipped texts.
 */
#include <algorithm>

#include <openssl/evp.h>

#include "config/ConfigManager.h"
#include "config/DataFile.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"

namespace {

// Written with the package, in the form that printAllBase64 gives: a line with a file's name, a line with its text.
constexpr char kShippedCheckTexts[] = "data/check_texts.txt";

// A file added here also needs its two lines in the shipped texts.
constexpr const char* kCheckedFiles[] = {
    data_file::kActors,   data_file::kSkills,   data_file::kTraits,    data_file::kDevices,   data_file::kLevels,
    data_file::kItems,    data_file::kWeaponry, data_file::kSuits,     data_file::kDropRates, data_file::kTutorials,
    data_file::kHeroTalk, data_file::kAudio,    data_file::kQuestions, data_file::kUnlocks,   data_file::kBlessings,
    data_file::kBuffs,    data_file::kTower,    data_file::kTasks,     data_file::kProducts,  data_file::kHeroNames};

// The first line takes 72 characters and its "@", which leaves 26 characters for the second: 73
// bytes of the file and half of the next one.
constexpr std::size_t kCheckTextLength = 99;
// A multiple of three, so a full line encodes to 72 characters without padding.
constexpr std::size_t kBytesPerLine = 54;

// Four characters for every three bytes begun, and one more for the null that EVP_EncodeBlock
// writes but does not count: 4 bytes need 2 * 4 + 1 = 9.
std::string base64(std::string_view bytes) {
    std::vector<unsigned char> encoded((bytes.size() + 2) / 3 * 4 + 1);
    const int length = EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    return {encoded.begin(), encoded.begin() + length};
}

}  // namespace

std::string ConfigManager::getBase64ByFile(const std::string& path) const {
    const std::string bytes = engine::files::read(path).value_or("");
    // Two lines of Base64 are more than a check text holds.
    std::string lines = base64(bytes.substr(0, kBytesPerLine)) + "@";
    // substr throws when it starts past the end, hence the test. A file of exactly 54 bytes passes
    // it and gets an empty second line, a lone "@".
    if (bytes.size() >= kBytesPerLine) lines += base64(bytes.substr(kBytesPerLine, kBytesPerLine)) + "@";
    return lines.substr(0, kCheckTextLength);
}

bool ConfigManager::checkBase64(const std::string& path, const std::string& expected) const {
    return getBase64ByFile(path) == expected;
}

bool ConfigManager::checkAllBase64() const {
    const std::string shipped = engine::files::read(kShippedCheckTexts).value_or("");
    return std::ranges::all_of(kCheckedFiles, [&](const std::string& path) {
        return checkBase64(path, text::between(shipped, path + "\n", "\n"));
    });
}

void ConfigManager::printAllBase64() const {
    const std::string report = engine::files::fullPath("data/aaa.txt");
    if (report.empty()) return;
    std::string lines;
    for (const char* path : kCheckedFiles) lines += std::string(path) + "\n" + getBase64ByFile(path) + "\n";
    engine::files::write(report, lines);
}
