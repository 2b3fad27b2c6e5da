/*
 * Checks lists, buttons, page views, edit boxes and text by sending simulated input or by laying
 * out strings directly. The Lists fixture builds a scrolling list from a model row and logs its
 * events and button clicks as strings, so that their order can be compared. The remaining widget
 * tests use the plain engine fixture and create what they need. Text tests read sizes, glyph faces
 * and pen positions without waiting for a frame, and linesOf turns a layout back into strings for
 * the table of line breaks at the end.
 */
#include <gmock/gmock.h>
#include <utf8cpp/utf8.h>

#include "engine/input/InputDispatcher.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing::Contains;
using testing::ElementsAre;

namespace {

// The lines of a text laid out at size 20 in `width`, without the blanks at their ends.
std::vector<std::string> linesOf(const std::string& text, float width) {
    const TextLayout layout({{.text = text}}, width, Align::Left);
    std::vector<std::string> lines;
    // No first item is expected at height 1, so it differs from the start value and opens the
    // first line. Without that, lines.back() would be called on an empty vector.
    float baseline = 1;
    for (const TextLayout::Item& item : layout.items) {
        // std::exchange stores the item's height and returns the previous one, so a line is opened
        // whenever the height changes.
        if (item.pen.y != std::exchange(baseline, item.pen.y)) lines.emplace_back();
        if (item.character != '\n') utf8::append(item.character, std::back_inserter(lines.back()));
    }
    // For a line of nothing but blanks the search returns npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

// A list of ten rows, 200 x 50 each with a button at the left, in a window 200 high at the origin.
class Lists : public EngineFixture {
protected:
    Lists() {
        Panel* model = Panel::create({200, 50});
        model->setTouchEnabled(true);
        Button* button = Button::create();
        button->setContentSize({40, 40});
        button->setPosition(25, 25);
        // The handler is set once on the model that the rows are made from, so it can't name a row
        // and asks the list which one is selected.
        button->onClick([this] { m_log.push_back("click " + std::to_string(m_list->getCurSelectedIndex())); });
        model->addChild(button, 0, "hire");

        m_list->setItemModel(model);
        for (int row = 0; row < 10; ++row) m_list->pushBackDefaultItem();
        const auto note = [this](ListEvent event) {
            const std::string text = "event " + std::to_string(static_cast<int>(event));
            // Writes a run of the same event once, since a drag may report it for several moves.
            // The handler serves both the item and the move listeners, so a repeat that comes
            // through the other one is dropped as well.
            if (m_log.empty() || m_log.back() != text) m_log.push_back(text);
        };
        m_list->onItem(note);
        m_list->addEventMoveListener(note);
        scene()->addChild(m_list);
        step();
    }

    // Initialised before the constructor's body runs, which is why the body can already use it.
    ListView* m_list = ListView::create({200, 200});
    std::vector<std::string> m_log;
};

TEST_F(Lists, ARowsButtonSelectsTheRowBeforeItClicks) {
    // Rows fill the window from its top at 200 downwards, so row 1 spans 100 to 150 and its button
    // is centred at (25, 125).
    tap({25, 125});
    EXPECT_THAT(m_log, ElementsAre("event 0", "event 2", "click 1"));
}

TEST_F(Lists, ADragScrollsAndIsNoTap) {
    m_list->setInertiaEnabled(false);
    m_list->setIsSpecialLogic(true);
    drag({25, 25}, {25, 125});
    EXPECT_THAT(m_log, ElementsAre("event 0", "event 1", "event 3"));
    // Ten rows of 50 make 500, so in a window of 200 the content starts at 200 - 500 = -300;
    // dragging up by 100 leaves it at -200. Inertia is off so that it stops where the finger does.
    EXPECT_NEAR(m_list->getInnerContainerPosition().y, -200, 0.1);
}

TEST_F(Lists, RowsThatDoNotSwallowScrollOnceAndReportOnce) {
    m_list->setInertiaEnabled(false);
    for (Widget* row : m_list->getItems()) {
        row->setSwallowTouches(false);
        row->find<Widget>("hire")->setSwallowTouches(false);
    }
    // The button, the row and the list can all see this drag. Were it applied more than once, the
    // content would move further than 100 and miss -200.
    drag({25, 25}, {25, 125});
    EXPECT_THAT(m_log, ElementsAre("event 0", "event 1"));
    EXPECT_NEAR(m_list->getInnerContainerPosition().y, -200, 0.1);
}

TEST_F(Lists, AClippedRowTakesNoTouch) {
    // The window now spans 300 to 500. Row 4 would lie at 250 to 300, with its button right under
    // the tap, but that is below the window's edge.
    m_list->setPositionY(300);
    tap({25, 275});
    EXPECT_TRUE(m_log.empty());
}

TEST_F(Lists, BounceBackFromTheEndAndKeepTheirPlaceWhenRowsAreAdded) {
    std::vector<ScrollEvent> events;
    m_list->setBounceEnabled(true);
    m_list->scrollToPercentVertical(100);
    // Registered after the jump to the end, so events from the jump itself are not counted.
    m_list->onScroll([&](ScrollEvent event) { events.push_back(event); });
    drag({100, 20}, {100, 180});
    wait(1);
    EXPECT_THAT(events, Contains(ScrollEvent::BouncedBottom).Times(1));

    const Rect lastRow = m_list->getItem(9)->getWorldBox();
    EXPECT_EQ(lastRow.minY(), 0);
    m_list->pushBackDefaultItem();
    step();
    // The new row makes the content 50 taller at the bottom. The list must shift it by as much, so
    // that row 9 stays where it was and the new one lies below the window.
    EXPECT_EQ(m_list->getItem(9)->getWorldBox(), lastRow);
}

TEST_F(Lists, BounceBackWhenTheDraggedRowWasRemoved) {
    m_list->setBounceEnabled(true);
    input().beginTouch({100, 180});
    input().moveTouch({100, 80});
    // Row 0 is the one under the finger, pulled 100 past the top. The list has to finish the drag
    // without it, and the added row restores the height of 500, so the content comes to rest at
    // -300 again.
    m_list->removeItem(0);
    m_list->pushBackDefaultItem();
    input().endTouch({100, 80});
    wait(1);
    EXPECT_NEAR(m_list->getInnerContainerPosition().y, -300, 0.1);
}

TEST_F(Lists, MayBeRebuiltFromARowsClick) {
    // The handler destroys the button whose click is being delivered. The one row left must hang
    // from the top of the window at 200, although it fills only a quarter of the height.
    m_list->getItem(0)->find<Button>("hire")->onClick([this] {
        m_list->removeAllItems();
        m_list->pushBackDefaultItem();
    });
    tap({25, 175});
    ASSERT_EQ(m_list->getItemCount(), 1);
    EXPECT_EQ(m_list->getItem(0)->getWorldBox().maxY(), 200);
}

TEST_F(Lists, FollowTheWheelUnlessALayerCoversThem) {
    input().turnWheel({100, 100}, -1);
    wait(1);
    const Vec2 scrolled = m_list->getInnerContainerPosition();
    EXPECT_GT(scrolled.y, -300);

    ColorLayer* cover = ColorLayer::create(colors::kBlack);
    cover->listenForTouches(true);
    scene()->addChild(cover);
    // The same turn moved the list a moment ago; with the layer in front the position must stay
    // exactly equal.
    input().turnWheel({100, 100}, -1);
    wait(1);
    EXPECT_EQ(m_list->getInnerContainerPosition(), scrolled);
}

using Widgets = EngineFixture;

TEST_F(Widgets, AButtonsStatesAreSeparate) {
    int clicks = 0;
    Button* button = Button::create();
    button->setContentSize({100, 100});
    button->onClick([&] { ++clicks, button->setHighlighted(true); });
    scene()->addChild(button);

    // Looking dim doesn't disable the button: the next tap still clicks.
    button->setBright(false);
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->isHighlighted()) << "what the handler sets stays";

    // Pressed on the button but released well outside its width of 100, so this is no click.
    drag({0, 0}, {300, 0});
    button->startCooldown(1);
    tap({0, 0});
    // Mind the sense of this getter: it reads false while the cooldown started above is still
    // running.
    EXPECT_FALSE(button->getIsCoolDown());
    EXPECT_EQ(clicks, 1);
    wait(1);
    tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, AButtonThatActsOnceIgnoresASecondTapInTheSameStepUntilEnabledAgain) {
    int clicks = 0;
    Button* button = Button::create();
    button->setContentSize({100, 100});
    button->setActsOnce(true);
    button->onClick([&] { ++clicks; });
    scene()->addChild(button);

    for (int tapCount = 0; tapCount < 2; ++tapCount) {
        // Begin and end are sent directly, with no wait between the two taps, so the second
        // arrives before a frame could disable the button.
        input().beginTouch({0, 0});
        input().endTouch({0, 0});
    }
    wait(1);
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->setEnabled(true);
    tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, HandlersKeepWhatTheyCountAndMayReplaceThemselves) {
    std::vector<int> began;
    std::vector<std::string> clicks;
    Button* button = Button::create();
    button->setContentSize({100, 100});
    // The counter lives inside the closure. If the button ran a fresh copy for each touch, every
    // press would count as 1 instead of 1, 2, 3.
    button->onTouch([&, presses = 0](Widget*, TouchPhase phase) mutable {
        if (phase == TouchPhase::Began) began.push_back(++presses);
    });
    button->onClick([&](Widget* sender) {
        clicks.push_back("first");
        // Replaces the handler while it is running, so the button must keep the old closure until
        // it returns. The new one refers to the test's own vector and not to the old closure, and
        // takes effect from the next tap.
        sender->onClick([&](Widget*) { clicks.push_back("second"); });
    });
    scene()->addChild(button);

    for (int i = 0; i < 3; ++i) tap({0, 0});
    EXPECT_THAT(began, ElementsAre(1, 2, 3));
    EXPECT_THAT(clicks, ElementsAre("first", "second", "second"));
}

TEST_F(Widgets, ThePageViewKeepsItsPageThroughARebuild) {
    PageView* pages = PageView::create({100, 100});
    scene()->addChild(pages);
    // Adding to page 2 of an empty view creates the pages before it too, so 2 is the last page and
    // the 7 asked for below lies out of range.
    pages->addToPage(Node::create(), 2);
    pages->scrollToPage(2);
    pages->scrollToPage(7);
    wait(1);
    pages->removeAllPages();
    pages->addToPage(Node::create(), 2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // Checked without a wait: the rebuilt page 2 must stand at the origin at once, not after
    // scrolling there.
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2());
}

TEST_F(Widgets, TheEditBoxWorksInWholeCharacters) {
    EditBox* box = EditBox::create({200, 40});
    box->setMaxLength(3);
    scene()->addChild(box);
    // The box has no focus yet, so this text must not reach it.
    input().typeText("lost");
    tap({0, 0});
    input().typeText("a\n龙🗝z");
    // The newline is dropped and z exceeds the limit of three. The limit counts characters, not
    // bytes: these three take 1 + 3 + 4 = 8 bytes in UTF-8, and Backspace must remove all four of
    // the last one.
    EXPECT_EQ(box->getText(), "a龙🗝");
    input().releaseKey(Key::Backspace);
    EXPECT_EQ(box->getText(), "a龙");
    box->removeFromParent();
    EXPECT_EQ(EditBox::focused(), nullptr);
}

TEST_F(Widgets, TextIsMeasuredAtOnceAndWrapsInBothScripts) {
    EXPECT_GT(measureText("WWW", "", 20).width, 2 * measureText("iii", "", 20).width);
    EXPECT_EQ(measureText("地牢", "Helvetica", 20).width, 40) << "the fallback face has no such glyphs";
    const float line = measureText("a", "", 20).height;
    // At 20 a character, four Chinese ones fit in 90, so ten take 4 + 4 + 2, three lines. The last
    // three texts hold broken UTF-8 or a noncharacter and must still measure as one line.
    for (const auto& [text, lines] : {std::pair("one\ntwo", 2),
                                      {"several several several", 3},
                                      {"一二三四五六七八九十", 3},
                                      {"\xf0\x9f", 1},
                                      {"a\xff\xc3", 1},
                                      {"a\xef\xbf\xbf b", 1}}) {
        Label* label = Label::create(text, "", 20);
        label->setDimensions({90, 0});
        EXPECT_EQ(label->getContentSize(), Size(90, lines * line)) << text;
    }
    Label* squeezed = Label::create("A rather long caption", "", 24);
    squeezed->setMaxWidth(180);
    EXPECT_LE(squeezed->getContentSize().width, 180);
    EXPECT_FALSE(squeezed->overflows());
    squeezed->setMaxWidth(60);
    EXPECT_TRUE(squeezed->overflows()) << "it shrinks only so far";

    Label* boxed = Label::create("several several several several several", "", 20);
    boxed->setDimensions({90, 0});
    EXPECT_FALSE(boxed->overflows()) << "a box of no height is as tall as needed";
    boxed->setDimensions({90, line});
    EXPECT_TRUE(boxed->overflows());
}

// From the last letter of each word to the first of the next, in the display face at 40.
TEST_F(Widgets, TightSettingClosesUpTheLettersOfAWordButNotTheGapBetweenWords) {
    const auto steps = [](const std::string& text, float kerning) {
        const TextLayout layout(
            {{.text = text, .style = {.font = "King_Arthur_Legend.ttf", .size = 40, .kerning = kerning}}}, 0,
            Align::Left);
        std::vector<float> across;
        const auto& items = layout.items;
        // Both neighbours are read, so the loop skips the first and last items. Writing i + 1 <
        // size also avoids the unsigned wrap that size - 1 would give for an empty layout.
        for (std::size_t i = 1; i + 1 < items.size(); ++i) {
            if (items[i].character != items[i - 1].character &&
                (items[i].character == ' ' || items[i].character == U'\u00A0'))
                across.push_back(items[i + 1].pen.x - items[i - 1].pen.x);
        }
        return across;
    };
    for (const std::string text : {"Готов к рипосту", "Prêt\u00A0!", "반격 준비", "Zwei Worte"}) {
        EXPECT_THAT(steps(text, -5), testing::Pointwise(testing::FloatNear(0.01f), steps(text, 0))) << text;
        // Two empty lists would match above, so the number of gaps is checked as well. The count
        // sees plain spaces only, hence the extra one for the no-break space after "Prêt".
        EXPECT_EQ(steps(text, -5).size(), std::ranges::count(text, ' ') + (text.starts_with("Prêt") ? 1 : 0)) << text;
    }
    const auto width = [](const std::string& text, float kerning) {
        return TextLayout({{.text = text, .style = {.size = 40, .kerning = kerning}}}, 0, Align::Left).size.width;
    };
    // Five letters at -5 each make 25, so the last letter's advance is tightened too.
    EXPECT_EQ(width("Worte", -5), width("Worte", 0) - 25) << "the letters themselves are set tight";
}

TEST_F(Widgets, AScriptsPartnerFaceComesBeforeTheFallbackInItsLanguageAloneAndDrawsItsDigits) {
    const Glyph wide = findGlyph("", U'한');
    setFontLanguage("kr");
    const Glyph korean = findGlyph("", U'한');
    const Glyph latin = findGlyph("", U'A');
    const Glyph koreanDigit = findGlyph("", U'3');
    // Set back before the first ASSERT, which would leave the test at once and let the Korean
    // setting reach later tests.
    setFontLanguage("en");
    ASSERT_NE(wide.face, nullptr);
    EXPECT_NE(korean.face, wide.face);
    EXPECT_EQ(findGlyph("", U'한').face, wide.face);
    EXPECT_EQ(latin.face, findGlyph("", U'A').face) << "the Latin face comes first in every language";
    EXPECT_EQ(koreanDigit.face, korean.face) << "but a digit stands beside Hangul as tall as it";
    EXPECT_EQ(findGlyph("", U'3').face, latin.face);
}

// A Chinese or Japanese character is 20 wide here, so four fit in 80.
TEST_F(Widgets, LinesBreakWhereTheirScriptAllows) {
    // Each case gives a text, a width and the lines expected. Where letters vary in width, the
    // limit is a measured text plus 1, just enough for that text. In the first case four
    // characters fit but the fifth is a stop, so 四 moves down with it. In "one two three four" the
    // first three words fit, yet "three" moves down to join "four"; in "one two three" nothing
    // moves, as "one" would be left alone. No language is passed, so Japanese is told from Chinese
    // by the text itself.
    const std::vector<std::tuple<const char*, float, std::vector<std::string>>> cases = {
        {"一二三四。五", 80, {"一二三", "四。五"}},  // a full stop never starts a line
        {"一二三《四》", 80, {"一二三", "《四》"}},  // nor does an opening mark end one
        {"あいうえ、お", 80, {"あいう", "え、お"}},
        {"가나다 라마바사", 100, {"가나다", "라마바사"}},                   // Korean breaks at its blanks
        {"가나다라마바사", 60, {"가나다", "라마바", "사"}},                 // unless a word is longer than the line
        {"ab 1,5", measureText("ab 1,", "", 20).width + 1, {"ab", "1,5"}},  // a number stays whole
        {"一二三ティー", 80, {"一二三", "ティー"}},  // no small kana or prolonged-sound mark starts a line
        {"一二ダメージ", 80, {"一二ダ", "メージ"}},
        {"あいう倒せる", 80, {"あいう", "倒せる"}},  // a Han keeps its kana ending
        {"倒せ", 20, {"倒", "せ"}},                  // unless the word fills the line
        // A last line of one or two characters and a stop takes more from the line before, if that keeps as many.
        {"あいうえおかきくけこさ城。", 120, {"あいうえおか", "きくけ", "こさ城。"}},
        {"一二三城。", 80, {"一二三", "城。"}},
        {"バッグの装備を身につけ、魔物2体を倒せ。",
         measureText("バッグの装備を身につけ、魔物2体を倒", "", 20).width + 1,
         {"バッグの装備を身につけ、", "魔物2体を倒せ。"}},      // at the start of a phrase
        {"あいうえおか\n城。", 120, {"あいうえおか", "城。"}},  // but never from another paragraph
        {"一二三四5人", 100, {"一二三", "四5人"}},              // a number stays with the kana or Han it touches
        {"가나 12과", measureText("가나 12", "", 20).width + 1, {"가나", "12과"}},  // and with the Hangul
        {"ab 2-го", measureText("ab 2-", "", 20).width + 1, {"ab", "2-го"}},  // nor is a word parted at its hyphen
        {"a chama-dragões", measureText("chama-dragões", "", 20).width + 1, {"a", "chama-dragões"}},
        {"あい先代の", 80, {"あい", "先代の"}},          // a Japanese text keeps a run of Han whole
        {"あ一二三四五", 80, {"あ", "一二三四", "五"}},  // unless it is longer than the line
        // A word cut because it fills the line still leaves no closing mark or small kana to start the next one.
        {"あ一二三四」", 80, {"あ", "一二三", "四」"}},
        {"あ一二三四ょう", 80, {"あ", "一二三", "四ょう"}},
        {"一二三四ー", 80, {"一二三", "四ー"}},
        {"de nível 1.", measureText("de nível", "", 20).width + 1, {"de", "nível 1."}},  // a closing number its word
        {"aaa 12 b", measureText("12 b", "", 20).width + 1, {"aaa", "12 b"}},  // but one in the midst may start a line
        {"one two\nthree", 0, {"one two", "three"}},
        // A word left alone on the last line takes company from the line before, which keeps two words or more.
        {"Belum ada yang dimakamkan di sini.",
         measureText("Belum ada yang dimakamkan di", "", 20).width + 1,
         {"Belum ada yang dimakamkan", "di sini."}},
        {"one two three four", measureText("one two three", "", 20).width + 1, {"one two", "three four"}},
        {"one two three", measureText("one two", "", 20).width + 1, {"one two", "three"}},
        {"aa bb cc dd ee\nff", measureText("aa bb cc dd ee", "", 20).width + 1, {"aa bb cc dd ee", "ff"}},
    };
    for (const auto& [text, width, lines] : cases) EXPECT_EQ(linesOf(text, width), lines) << text;
}

}  // namespace
