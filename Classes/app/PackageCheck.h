#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether the install is as the content build made it: every file that its manifest lists is there, of the listed
// size and with the listed digest. A damaged file must stop the game before it meets the save, for a table with rows
// missing would make the save's rows look like rubbish to the code that reads them.
namespace package_check {

inline constexpr char kManifest[] = "res/manifest.txt";

struct Listing {
    std::string path;  // below the package root, as the player finds it: "res/data/item_property.json"
    std::uintmax_t size = 0;
    std::string digest;  // SHA-256, in lower-case hexadecimal
};

// Null when the manifest is missing or a line of it does not read.
std::optional<std::vector<Listing>> readManifest(const std::string& root);

// The first listed file, in the manifest's order, that is missing or of another size; empty when there is none.
std::string firstMissingOrResized(const std::string& root, const std::vector<Listing>& listings);

// The first listed file whose bytes do not give its digest, the files shared out among `threads` threads.
std::string firstAltered(const std::string& root, const std::vector<Listing>& listings, unsigned threads);

// The whole check: the damaged file, the manifest when that is what is damaged, or empty when the install is whole.
std::string damagedFile(const std::string& root, unsigned threads);

// The words that refuse a damaged install, in the language of the pack named (an English pack, or else a few words
// of English, when that pack itself is unreadable).
struct Refusal {
    std::string title;
    std::string message;
};
Refusal refusal(const std::string& root, const std::string& language, const std::string& damaged);

// Once the game runs: the same message in the language in force, for a file that would not load.
std::string damagedMessage(const std::string& damaged);

}  // namespace package_check
