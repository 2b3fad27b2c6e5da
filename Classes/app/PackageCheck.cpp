/*
 * Compares an installed package with its manifest and words the refusal when the two differ.
 * damagedFile goes from cheap tests to costly ones: the manifest has to parse, then file sizes are
 * compared, and contents are hashed only when those agree. The answer travels as a path, where an
 * empty string means that nothing was found, and refusal or damagedMessage puts that path into
 * text. Threads share state only inside firstAltered.
 */
#include "app/PackageCheck.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include <openssl/evp.h>

#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "engine/Engine.h"

namespace package_check {
namespace {

// SHA-256 gives 32 bytes, so 64 hexadecimal digits.
constexpr std::size_t kDigestLength = 64;
// For when the text pack is what is damaged.
constexpr char kTitle[] = "The game is damaged";
constexpr char kMessage[] = "%s is damaged or missing. Reinstall the game. Your save has not been touched.";
constexpr std::size_t kChunk = 1 << 16;

std::optional<Listing> readLine(std::string_view line) {
    const auto sizeEnd = line.find(' ');
    if (sizeEnd == std::string_view::npos) return std::nullopt;
    Listing listing;
    const auto [end, error] = std::from_chars(line.data(), line.data() + sizeEnd, listing.size);
    // from_chars stops at the first character that is no digit, so "12a" parses as 12 but ends
    // before the space and is refused. An empty or overflowing size sets the error.
    if (error != std::errc() || end != line.data() + sizeEnd) return std::nullopt;
    line.remove_prefix(sizeEnd + 1);
    // At least 66 characters must be left: the digest, a space and one character of path. The
    // length is tested first because line[64] may not exist.
    if (line.size() <= kDigestLength + 1 || line[kDigestLength] != ' ') return std::nullopt;
    listing.digest = line.substr(0, kDigestLength);
    if (!std::ranges::all_of(listing.digest, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // A listed path stays inside the package.
    const std::string_view path = line.substr(kDigestLength + 1);
    // Two dots in a row refuse the path even within a name, such as a..b.
    if (path.starts_with('/') || path.find("..") != std::string_view::npos) return std::nullopt;
    listing.path = "res/" + std::string(path);
    return listing;
}

// Empty when the file cannot be opened or read. That never equals a listed digest, so firstAltered
// counts such a file as altered.
std::string digestOf(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!file || !context || !EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr)) return {};
    std::vector<unsigned char> chunk(kChunk);
    while (const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), file.get()))
        EVP_DigestUpdate(context.get(), chunk.data(), read);
    // fread returns 0 at the end of the file and on an error alike. Without this test a half-read
    // file would get a digest.
    if (std::ferror(file.get())) return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    std::string hex;
    // Two digits for each byte, so 10 becomes "0a"; digests are compared as text.
    for (unsigned int i = 0; i < length; ++i) hex += engine::formatText("%02x", static_cast<int>(digest[i]));
    return hex;
}

std::string inPackage(const std::string& root, const std::string& path) {
    return root + "/" + path;
}

}  // namespace

std::optional<std::vector<Listing>> readManifest(const std::string& root) {
    const std::optional<std::string> text = engine::files::read(inPackage(root, kManifest));
    // The closing newline shows that the last line was not cut short, and it lets the loop below
    // count on finding an end for every line.
    if (!text || text->empty() || !text->ends_with('\n')) return std::nullopt;
    std::vector<Listing> listings;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::optional<Listing> listing = readLine(rest.substr(0, end));
        if (!listing) return std::nullopt;
        listings.push_back(std::move(*listing));
        rest.remove_prefix(end + 1);
    }
    return listings;
}

std::string firstMissingOrResized(const std::string& root, const std::vector<Listing>& listings) {
    for (const Listing& listing : listings) {
        std::error_code error;
        const std::filesystem::path path = inPackage(root, listing.path);
        // The error code keeps both calls from throwing. A file_size that fails returns the
        // largest uintmax_t, which then counts as another size.
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) != listing.size)
            return listing.path;
    }
    return {};
}

std::string firstAltered(const std::string& root, const std::vector<Listing>& listings, unsigned threads) {
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> firstBad = listings.size();
    const auto work = [&] {
        // The atomic increment gives each index to one thread only.
        for (std::size_t i = next++; i < listings.size(); i = next++) {
            if (digestOf(inPackage(root, listings[i].path)) == listings[i].digest) continue;
            std::size_t known = firstBad;
            // Lowers firstBad to i unless a smaller index is there. A failed exchange reloads
            // known: with 7 stored, 3 replaces it, and a later 5 changes nothing.
            while (i < known && !firstBad.compare_exchange_weak(known, i)) {
            }
        }
    };
    std::vector<std::jthread> helpers;
    // The calling thread works too, so 4 threads means 3 helpers, and 0 or 1 means none.
    for (unsigned i = 1; i < std::max(threads, 1U); ++i) helpers.emplace_back(work);
    work();
    // Destroying a jthread joins it, and firstBad is final only after that.
    helpers.clear();
    return firstBad < listings.size() ? listings[firstBad].path : std::string();
}

std::string damagedFile(const std::string& root, unsigned threads) {
    const std::optional<std::vector<Listing>> listings = readManifest(root);
    if (!listings) return kManifest;
    std::string damaged = firstMissingOrResized(root, *listings);
    return damaged.empty() ? firstAltered(root, *listings, threads) : damaged;
}

Refusal refusal(const std::string& root, const std::string& language, const std::string& damaged) {
    const std::string folder = inPackage(root, "res/text/");
    const auto words = [&](const std::string& pack) {
        Refusal words{StringManager::readPackText(folder, "textconfig", pack, "msgInfo_package_damaged_title"),
                      StringManager::readPackText(folder, "textconfig", pack, "msgInfo_package_damaged")};
        // Done before the path is filled in, so a '$' in a file name stays as it is.
        std::ranges::replace(words.message, '$', '\n');
        return words;
    };
    Refusal chosen = words(language);
    // Title and message are replaced as a pair, so one refusal never mixes two languages.
    if (chosen.title.empty() || chosen.message.empty()) chosen = words("en");
    // The pack itself may be the damaged file.
    if (chosen.title.empty() || chosen.message.empty()) chosen = {kTitle, kMessage};
    chosen.message = engine::formatText(chosen.message, damaged);
    return chosen;
}

std::string damagedMessage(const std::string& damaged) {
    const std::string words = ConfigManager::sharedInstance()->getMsgInfo("package_damaged");
    // Words that still begin with "LC_" are not shown; the built-in English takes their place.
    return engine::formatText(words.starts_with("LC_") ? kMessage : words, damaged);
}

}  // namespace package_check
