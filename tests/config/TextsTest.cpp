/*
 * Follows the game's texts from the packed sheets to the widgets that show them, and checks the
 * word filter and the lenient number reading beside them. A sheet is a pair of files, an index of
 * keys and a list of texts for one language, matched by position. The tests write such pairs into
 * a temporary package, load them through StringManager, and look keys up in the form that layouts
 * and code use. StringManager is a single shared object, so the chosen language and the loaded
 * pack last until something sets them again.
 */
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

// Builds one file of a sheet: a count and then each text behind its length, all as two bytes with
// the low one first. One text "Hello" gives 1 0 5 0 and its five letters, nine bytes in all.
// Lengths are in bytes, not characters, and must stay below 65536.
std::string packed(const std::vector<std::string>& texts) {
    const auto length = [](std::size_t n) { return std::string{static_cast<char>(n), static_cast<char>(n >> 8)}; };
    std::string bytes = length(texts.size());
    for (const std::string& text : texts) bytes += length(text.size()) + text;
    return bytes;
}

class Texts : public EngineFixture {
protected:
    // The files have to be in place before the pack is loaded. The result says whether the pair
    // was accepted, so tests of damaged sheets use the same call.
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
    // splitInts leaves out empty parts, reads "x" as 0, stops at the first strange character in
    // "+7a", and holds a number that is too large at INT_MAX. split keeps its empty parts, the
    // last one included.
    EXPECT_THAT(text::splitInts("3:x::-2: +7a:99999999999:"), ElementsAre(3, 0, -2, 7, INT_MAX));
    EXPECT_THAT(text::split("a||b|", "|"), ElementsAre("a", "", "b", ""));
    EXPECT_FLOAT_EQ(text::toFloat("1.2.0"), 1.2f);
}

TEST_F(Texts, AKeyResolvesToItsTextOrElseToItself) {
    // Seven keys meet six texts, so "beyond" has none. The second "a_b" is shadowed by the first.
    // A text of one space shows as nothing, while an empty one counts as missing and leaves the
    // key standing.
    ASSERT_TRUE(loadSheet(packed({"a_b", "blank", "empty", "msgInfo_blank", "msgInfo_loud", "a_b", "beyond"}),
                          packed({"one$two", " ", "", " ", "WELCOME", "shadowed"})));
    EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_a_b"), "one\ntwo");
    // The sheet's name may be written in either case, and the SLHM part is passed over. The key
    // itself is exact, as "A_B" below shows.
    EXPECT_EQ(strings()->getStringURI("LC_textconfig_SLHM_a_b"), "one\ntwo");
    EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_blank"), "");
    for (const std::string& key :
         std::vector<std::string>{"LC_TEXTCONFIG_empty", "LC_TEXTCONFIG_beyond", "LC_TEXTCONFIG_A_B", "LC_", "LC",
                                  "plain", "LC_" + std::string(500, 'x') + "_a"}) {
        EXPECT_EQ(strings()->getStringURI(key), key);
    }
    // getMsgInfo gives back the full key to be resolved later, not the text, whether that text is
    // blank or not.
    EXPECT_EQ(ConfigManager::sharedInstance()->getMsgInfo("blank"), "LC_TEXTCONFIG_msgInfo_blank");
    EXPECT_EQ(ConfigManager::sharedInstance()->getMsgInfo("loud"), "LC_TEXTCONFIG_msgInfo_loud");
}

TEST_F(Texts, ASheetCutAnywhereIsRefused) {
    // Seventeen bytes serve as index and as texts. Every cut is tried on either side, and none may
    // leave part of the sheet behind, so "first" has to stay unresolved.
    const std::string whole = packed({"first", "second"});
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(loadSheet(whole.substr(0, length), whole));
        EXPECT_FALSE(loadSheet(whole, whole.substr(0, length)));
        EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_first"), "LC_TEXTCONFIG_first");
    }
}

// The host has the device's language read while its window opens. The save may have chosen another, and then that one
// is read; a damaged sheet read ahead is told of once the pack is taken, as one read in place is.
TEST_F(Texts, APackReadAheadIsTakenOnlyInItsOwnLanguage) {
    ASSERT_TRUE(loadSheet(packed({"greeting"}), packed({"Hello"})));
    m_dataDir.write("text/textconfig.ru", packed({"Привет"}));
    // A switch sets the fonts' language too, for the rest of the process.
    inOwnProcess([this] {
        // Russian is read ahead but English is chosen, so the words that were read must not
        // appear.
        StringManager::readPackAhead("ru");
        strings()->switchPack("en");
        EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_greeting"), "Hello");
        StringManager::readPackAhead("ru");
        strings()->switchPack("ru");
        EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_greeting"), "Привет");

        std::vector<std::string> unreadable;
        files::setUnreadableSink([&unreadable](const std::string& path) { unreadable.push_back(path); });
        // Five bytes hold the count, the length and one byte of a text that needs twelve, so the
        // sheet breaks off inside its first word.
        m_dataDir.write("text/textconfig.ru", packed({"Привет"}).substr(0, 5));
        StringManager::readPackAhead("ru");
        strings()->switchPack("ru");
        // The sink writes to a local list, so it is taken out before that list goes away.
        files::setUnreadableSink({});
        EXPECT_THAT(unreadable, ElementsAre("text/textconfig.ru"));
        // The greeting from the earlier, whole sheet must not linger either.
        EXPECT_EQ(strings()->getStringURI("LC_TEXTCONFIG_greeting"), "LC_TEXTCONFIG_greeting");
    });
}

TEST_F(Texts, TraditionalChineseHasItsOwnLogosButBorrowsTheLessonsOfSimplified) {
    strings()->setSelectedLanguage("zh");
    EXPECT_EQ(strings()->getLocalizedFile("loading"), "loading_logo_zh.png");
    EXPECT_EQ(strings()->getLocalizedFile("login_logo"), "login_logo_zh.png");
    EXPECT_EQ(strings()->getLocalizedFile("menu_start"), "menu_start_zh.png");
    std::vector<std::string> packs{"pack/lesson", "pack/map_tuto", "pack/lessons"};
    // Whole names are compared: "pack/lesson" and "pack/map_tuto" get an ending, while
    // "pack/lessons" merely begins like one of them and stays as it is.
    for (std::string& pack : packs) strings()->checkLocalizationPack(pack);
    EXPECT_THAT(packs, ElementsAre("pack/lesson_cn", "pack/map_tuto_zh", "pack/lessons"));
}

TEST_F(Texts, ALongTextIsShortenedBetweenCharacters) {
    const std::string name = "守夜人守夜人守夜人";
    // The cast cuts off a fraction, so one is added to make sure that the shortened text fits.
    const int width = static_cast<int>(measureText("守夜人...", StringManager::kSystemFont, 20).width) + 1;
    EXPECT_EQ(strings()->getContentByPixel(name, width, "", 20), "守夜人...");
    EXPECT_EQ(strings()->getContentByPixel(name, 1000, "", 20), name);
    // When not even one character fits with the dots, the whole text comes back instead of bare
    // dots.
    EXPECT_EQ(strings()->getContentByPixel(name, 1, "", 20), name);
    const int whole = static_cast<int>(measureText(name, StringManager::kSystemFont, 20).width);
    EXPECT_NE(strings()->getContentByPixel(name, whole, "", 20), name) << "only a narrower text is left whole";

    // Each smiling face takes four bytes in UTF-8, so a cut made by bytes could split one and
    // leave a broken character.
    const std::string smiling = "Ann\U0001F600\U0001F600\U0001F600";
    const int room = static_cast<int>(measureText("Ann\U0001F600...", StringManager::kSystemFont, 20).width) + 1;
    EXPECT_EQ(strings()->getContentByPixel(smiling, room, "", 20), "Ann\U0001F600...");
}

// A layout's node names say which widgets take a text from the packs ("LC"), which only take the language's font
// ("lc"), and which are containers. Outside Chinese and English the Chinese face gives way to the system font.
TEST_F(Texts, LayoutNamesSayWhichWidgetsTakeTextsAndFonts) {
    // A text is looked up by the dialog's name followed by the node's. The LCX key has a text as
    // well, so a name that merely starts with LC would show "Wrong" if it were taken for a marked
    // one.
    ASSERT_TRUE(loadSheet(packed({"tesselUIText_Dlg_LC", "tesselUIText_Dlg_LC_inner", "tesselUIText_Dlg_LCX_inner"}),
                          packed({"Hello", "Inner", "Wrong"})));
    for (const auto& [language, widgetFont] :
         {std::pair{"en", StringManager::kLayoutFont}, std::pair{"cn", StringManager::kLayoutFont},
          std::pair{"ru", StringManager::kSystemFont}}) {
        strings()->setSelectedLanguage(language);
        // A fresh tree for each language, because filling in the texts and fonts changes the
        // widgets for good.
        const RefPtr<Node> root = Node::create();
        const auto addText = [&root](Node* parent, const std::string& name, const std::string& words) {
            Text* text = Text::create(words, StringManager::kLayoutFont, 22);
            text->setName(name);
            (parent ? parent : root.get())->addChild(text);
            return text;
        };
        Text* exact = addText(nullptr, "LC", "layout");
        Node* box = Node::create();
        // The box is not marked itself, yet the search has to go on into its children, where one
        // widget is marked and one is not.
        box->setName("LCX_box");
        root->addChild(box);
        Text* inner = addText(box, "LC_inner", "layout");
        Text* notMarked = addText(box, "LCX_inner", "layout");
        Text* named = addText(nullptr, "lc_name", "Maud");
        // No title is set here. Afterwards the button's title is its own node name, for it takes
        // the language's font but no text from the sheet.
        Button* buy = Button::create();
        buy->setName("lc_buy");
        buy->setTitleFontName(StringManager::kLayoutFont);
        root->addChild(buy);
        Label* label = Label::create("kept", StringManager::kGameFont, 22);
        label->setName("LC_label");
        root->addChild(label);

        strings()->initLocationText("Dlg", root);
        EXPECT_EQ(exact->getString(), "Hello");
        EXPECT_EQ(inner->getString(), "Inner");
        EXPECT_EQ(notMarked->getString(), "layout");
        EXPECT_EQ(named->getString(), "Maud");
        EXPECT_EQ(buy->getTitleText(), "lc_buy");
        EXPECT_EQ(label->getString(), "kept");
        for (const Label* fitted : {exact->getLabel(), named->getLabel(), buy->getTitleLabel()})
            EXPECT_EQ(fitted->getFontName(), widgetFont) << language;
        EXPECT_EQ(named->getLabel()->getFontSize(), 22) << "the system font comes at the size the widget had";
        EXPECT_EQ(label->getFontName(), StringManager::kGameFont) << "a label is no widget of the layout";
        EXPECT_EQ(notMarked->getLabel()->getFontName(), StringManager::kLayoutFont);

        // Labels made in code use the Chinese face for Chinese only.
        EXPECT_EQ(strings()->createLabel("x", 20)->getFontName(),
                  language == std::string("cn") ? StringManager::kGameFont : StringManager::kSystemFont);
    }
}

TEST(WordFilter, FindsWordsThroughCaseWidthAndPunctuation) {
    CWordFilter filter;
    // The list mixes both kinds of line ending and holds an entry that is nothing but punctuation.
    filter.LoadDirty("ab\r\nabcd\ncde\n坏\n.\n");
    const std::pair<const char*, const char*> cases[] = {
        {"x A.b y", "x ** y"}, {"ＡＢ!", "**!"}, {"abcde", "****e"}, {"好坏", "好*"}, {"a c b", "a c b"}};
    for (const auto& [typed, expected] : cases) {
        std::string filtered;
        EXPECT_EQ(filter.Filter(typed, filtered),
                  std::string(typed) == expected ? CWordFilter::kClean : CWordFilter::kDirty);
        EXPECT_EQ(filtered, expected);
    }
    // A first byte with no proper follower, a character that lacks its last byte, and a byte that
    // UTF-8 never uses.
    for (const char* broken : {"\xC3(", "ok\xE5\x9D", "\xFF"})
        EXPECT_EQ(filter.Filter(broken), CWordFilter::kInvalidUtf8);
}

TEST(WordFilter, EncodesWhatItDecodes) {
    // The values stand at the borders between lengths: 0x7FF is the last that fits two bytes and
    // 0x800 the first that needs three. The largest lies far beyond Unicode and takes the old
    // six-byte form, for which eight bytes are enough room.
    for (const int codePoint : {0x41, 0x7FF, 0x800, 0x1F600, 0x7FFFFFFF}) {
        char bytes[8] = {};
        std::size_t length = 0;
        const int written = CWordFilter::UnicodeToUtf8(codePoint, bytes, sizeof bytes);
        EXPECT_EQ(CWordFilter::GetFirstWord(bytes, length), codePoint);
        EXPECT_EQ(static_cast<int>(length), written);
        // A buffer of exactly the written length is refused with -2. "A" takes one byte but needs
        // a buffer of at least two.
        EXPECT_EQ(CWordFilter::UnicodeToUtf8(codePoint, bytes, written), -2);
    }
}

}  // namespace
