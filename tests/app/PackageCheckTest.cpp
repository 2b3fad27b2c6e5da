/*
 * Damages small installed packages in one way at a time and checks which file
 * package_check::damagedFile names, an empty answer meaning that the package is whole. Each case
 * gets its own temporary folder, filled by install and then altered by the case's function. A
 * second test runs the same check on the built package and reads the words that
 * package_check::refusal gives for a damaged file, in German and where no German or other pack can
 * be had.
 */
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "app/PackageCheck.h"
#include "host/Game.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;

namespace {

// Each line holds a file's size in bytes, its digest in 64 hexadecimal digits and its path below
// res. The sizes and digests belong to the exact contents that install writes, so a change to
// either side must be made to both.
constexpr char kManifest[] =
    "3 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad data/a.json\n"
    "0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 empty.txt\n"
    "8 c1ee1fab88a7c11168a1aad947ec1c79183f433ab0e2393fb558c602494bb16e data/b.json\n";

// Three files and the manifest that the content build would write for them.
void install(const TempFolder& root) {
    std::filesystem::create_directories(root / "res/data");
    root.write("res/data/a.json", "abc");
    root.write("res/empty.txt", "");
    root.write("res/data/b.json", "brannoch");
    root.write("res/manifest.txt", kManifest);
}

TEST(PackageCheck, NamesTheFirstFileThatIsMissingShortOrAltered) {
    using Damage = std::function<void(const TempFolder&)>;
    // An altered file is caught by its size or by its digest: "ab" has 2 bytes where 3 are listed,
    // while "brannocH" keeps the 8 bytes of "brannoch" and differs only in its digest. Damage to
    // the manifest itself is reported under the manifest's own path. Its first line takes 79
    // characters with the line break, so a cut at 100 ends inside the second line's digest. The
    // path starts at 67, after one digit, a space, 64 digits and a space, so the insertion there
    // gives ../data/a.json.
    const std::vector<std::pair<Damage, std::string>> cases = {
        {[](const TempFolder&) {}, ""},
        {[](const TempFolder& root) { std::filesystem::remove(root / "res/data/b.json"); }, "res/data/b.json"},
        {[](const TempFolder& root) { root.write("res/data/a.json", "ab"); }, "res/data/a.json"},
        {[](const TempFolder& root) { root.write("res/data/b.json", "brannocH"); }, "res/data/b.json"},
        // Of two damaged files the first listed is named, however the threads share them out.
        {[](const TempFolder& root) {
             root.write("res/data/b.json", "brannocH");
             root.write("res/data/a.json", "abd");
         },
         "res/data/a.json"},
        {[](const TempFolder& root) { std::filesystem::remove(root / "res/manifest.txt"); }, "res/manifest.txt"},
        {[](const TempFolder& root) { root.write("res/manifest.txt", ""); }, "res/manifest.txt"},
        {[](const TempFolder& root) { root.write("res/manifest.txt", "3 ba78 data/a.json\n"); }, "res/manifest.txt"},
        {[](const TempFolder& root) { root.write("res/manifest.txt", std::string(kManifest, 100)); },
         "res/manifest.txt"},
        // A path that leaves the package is no listing of the build's.
        {[](const TempFolder& root) { root.write("res/manifest.txt", std::string(kManifest).insert(67, "../")); },
         "res/manifest.txt"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A new folder for each case, since the damage done by one would still be there for the
        // next.
        const TempFolder root;
        install(root);
        cases[i].first(root);
        // The answer may not depend on how many threads share the work, so each case is asked with
        // one and with several.
        for (const unsigned threads : {1U, 3U})
            EXPECT_EQ(package_check::damagedFile(root.path(), threads), cases[i].second) << i << " " << threads;
    }
}

TEST(PackageCheck, TheBuiltPackageIsWholeAndItsWordsNameTheFileInTheLanguageAsked) {
    const std::string package = host::findPackage();
    ASSERT_FALSE(package.empty());
    EXPECT_EQ(package_check::damagedFile(package, 4), "");

    const package_check::Refusal german = package_check::refusal(package, "de", "res/data/suit.json");
    EXPECT_EQ(german.title, "Das Spiel ist beschädigt");
    EXPECT_THAT(german.message, HasSubstr("res/data/suit.json ist beschädigt"));
    // A language without a pack speaks English; so does one whose pack is itself unreadable.
    EXPECT_EQ(package_check::refusal(package, "xx", "res/data/suit.json").title, "The game is damaged");
    // Nothing is written into this folder, so no pack can supply the words: the refusal has to be
    // readable even when the text files are what is missing, and it comes in English although
    // German is asked for.
    TempFolder empty;
    const package_check::Refusal bare = package_check::refusal(empty.path(), "de", "res/text/textconfig.de");
    EXPECT_EQ(bare.title, "The game is damaged");
    EXPECT_THAT(bare.message, HasSubstr("res/text/textconfig.de is damaged or missing. Reinstall the game."));
}

}  // namespace
