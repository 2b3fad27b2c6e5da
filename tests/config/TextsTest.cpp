#include <gmock/gmock.h>

#include "config/CWordFilter.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using util::CWordFilter;

namespace {

std::string packed(const std::vector<std::string>& texts) {
    const auto length = [](std::size_t n) { return std::string{static_cast<char>(n), static_cast<char>(n >> 8)}; };
    std::string bytes = length(texts.size());
    for (const std::string& text : texts) bytes += length(text.size()) + text;
    return bytes;
}

class Texts : public EngineFixture {
protected:
    bool loadSheet(const std::string& index, const std::string& texts) {
        std::filesystem::create_directory(m_dataDir / "text");
        files::setPackageRoot(m_dataDir.path());
        m_dataDir.write("text/textconfig.idx", index);
        m_dataDir.write("text/textconfig.en", texts);
        return strings()->preloadPack("en", {"textconfig"});
    }
    static StringManager* strings() { return StringManager::sharedInstance(); }
};

TEST(TextUtil, NumbersAreReadLenientlyAndNeverOverflow) {
    EXPECT_THAT(text::splitInts("3:x::-2: +7a:99999999999:"), ElementsAre(3, 0, -2, 7, INT_MAX));
    EXPECT_THAT(text::split("a||b|", "|"), ElementsAre("a", "", "b", ""));
    EXPECT_FLOAT_EQ(text::toFloat("1.2.0"), 1.2f);
}

TEST_F(Texts, AKeyResolvesToItsTextOrElseToItself) {
    ASSERT_TRUE(loadSheet(packed({"a_b", "blank", "empty", "msgInfo_blank", "msgInfo_loud", "a_b", "beyond"}),
                          packed({"one$two", " ", "", " ", "WELCOME", "shadowed"})));
    EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_a_b"), "one\ntwo");
    EXPECT_EQ(strings()->getStringURI("LC_textconfig_SLHM_a_b"), "one\ntwo");
    EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_blank"), "");
    for (const std::string& key :
         std::vector<std::string>{"LC_TEXTCONFIG_empty", "LC_TEXTCONFIG_beyond", "LC_TEXTCONFIG_A_B", "LC_", "LC",
                                  "plain", "LC_" + std::string(500, 'x') + "_a"}) {
        EXPECT_EQ(strings()->getStringURI(key), key);
    }
    EXPECT_EQ(ConfigManager::sharedInstance()->getMsgInfo("blank"), "LC_TEXTCONFIG_msgInfo_blank");
    EXPECT_EQ(ConfigManager::sharedInstance()->getMsgInfo("loud"), "LC_TEXTCONFIG_msgInfo_loud");
}

TEST_F(Texts, ASheetCutAnywhereIsRefused) {
    const std::string whole = packed({"first", "second"});
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(loadSheet(whole.substr(0, length), whole));
        EXPECT_FALSE(loadSheet(whole, whole.substr(0, length)));
        EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_first"), "LC_TEXTCONFIG_first");
    }
}

TEST_F(Texts, TraditionalChineseBorrowsTheLogosAndLessonsOfSimplified) {
    strings()->setSelectedLanguage("zh");
    EXPECT_EQ(strings()->getLocalizedFile("loading"), "loading_logo_cn.png");
    EXPECT_EQ(strings()->getLocalizedFile("menu_start"), "menu_start_zh.png");
    std::vector<std::string> packs{"pack/lesson", "pack/map_tuto", "pack/lessons"};
    for (std::string& pack : packs) strings()->checkLocalizationPack(pack);
    EXPECT_THAT(packs, ElementsAre("pack/lesson_cn", "pack/map_tuto_zh", "pack/lessons"));
}

TEST_F(Texts, ALongTextIsShortenedBetweenCharacters) {
    const std::string name = "守夜人守夜人守夜人";
    const int width = static_cast<int>(measureText("守夜人...", StringManager::kSystemFont, 20).width) + 1;
    EXPECT_EQ(strings()->getContentByPixel(name, width, "", 20), "守夜人...");
    EXPECT_EQ(strings()->getContentByPixel(name, 1000, "", 20), name);
    EXPECT_EQ(strings()->getContentByPixel(name, 1, "", 20), name);
}

TEST(WordFilter, FindsWordsThroughCaseWidthAndPunctuation) {
    CWordFilter filter;
    filter.LoadDirty("ab\r\nabcd\ncde\n坏\n.\n");
    const std::pair<const char*, const char*> cases[] = {
        {"x A.b y", "x ** y"}, {"ＡＢ!", "**!"}, {"abcde", "****e"}, {"好坏", "好*"}, {"a c b", "a c b"}};
    for (const auto& [typed, expected] : cases) {
        std::string filtered;
        EXPECT_EQ(filter.Filter(typed, filtered),
                  std::string(typed) == expected ? CWordFilter::kClean : CWordFilter::kDirty);
        EXPECT_EQ(filtered, expected);
    }
    for (const char* broken : {"\xC3(", "ok\xE5\x9D", "\xFF"})
        EXPECT_EQ(filter.Filter(broken), CWordFilter::kInvalidUtf8);
}

TEST(WordFilter, EncodesWhatItDecodes) {
    for (const int codePoint : {0x41, 0x7FF, 0x800, 0x1F600, 0x7FFFFFFF}) {
        char bytes[8] = {};
        std::size_t length = 0;
        const int written = CWordFilter::UnicodeToUtf8(codePoint, bytes, sizeof bytes);
        EXPECT_EQ(CWordFilter::GetFirstWord(bytes, length), codePoint);
        EXPECT_EQ(static_cast<int>(length), written);
        EXPECT_EQ(CWordFilter::UnicodeToUtf8(codePoint, bytes, written), -2);
    }
}

}  // namespace
