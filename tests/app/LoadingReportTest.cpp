/*
 * Lays out paths of narrow, wide and mixed characters through Loading::formatTextString, then
 * splits the label's text at its line breaks and compares the characters in each line with the
 * counts listed for the case.
 */
#include <gmock/gmock.h>

#include "app/Loading.h"
#include "config/TextUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using LoadingReport = EngineFixture;

struct Cut {
    std::string text;
    std::vector<std::size_t> characters;  // in each line
};

void PrintTo(const Cut& cut, std::ostream* out) {
    *out << cut.text.size() << " bytes";
}

std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The report is 1363 wide: 137 narrow characters or 69 wide ones reach it.
TEST_F(LoadingReport, CutsAPathOnceALineReachesTheReportsWidth) {
    // The counts fit widths of 10 and 20: 136 narrow characters make 1360, short of 1363, and the
    // 137th makes 1370; 68 wide ones make 1360 and the 69th makes 1380. So 200 narrow characters
    // part as 137 and 63.
    const std::vector<Cut> cuts{
        {repeat("a", 200), {137, 63}},
        {repeat("a", 137), {137}},
        {repeat("中", 100), {69, 31}},
        {"pack/a.plist", {12}},
        // Two bytes or four, a character is never parted.
        {"\u00e9" + repeat("中", 70), {69, 2}},
        {repeat("\U0001F600", 70), {69, 1}},
    };
    for (const Cut& cut : cuts) {
        Text* line = Text::create();
        Loading::formatTextString(*line, cut.text);
        std::vector<std::size_t> counts;
        for (const std::string& piece : text::split(line->getString(), "\n")) counts.push_back(text::utf8Length(piece));
        EXPECT_EQ(counts, cut.characters) << testing::PrintToString(cut);
        // Joined without the breaks, the lines must give the path back, so cutting may add breaks
        // but lose or change nothing.
        EXPECT_EQ(text::join(text::split(line->getString(), "\n"), ""), cut.text);
        EXPECT_EQ(line->getFontSize(), 20);
        // The box keeps the report's full width even for a short path, and grows by 20 for each
        // line.
        EXPECT_EQ(line->getContentSize(), (Size{1363, 20.0f * static_cast<float>(counts.size())}));
    }
}

}  // namespace
