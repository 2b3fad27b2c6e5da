/*
 * Checks how FightMsgNode breaks a message to fit its list: the breaks are written into the
 * string, and the text is sized to the list's width and its number of lines.
 */
#include "castle/heroes/FightMsgNode.h"
#include "tests/support/GameFixture.h"

namespace {

using namespace engine;

class MessageList : public GameFixture {};

TEST_F(MessageList, BreaksAMessageIntoLinesOfItsWidth) {
    FightMsgNode* list = FightMsgNode::create();
    ASSERT_NE(list, nullptr);
    // At this width a line holds 30 narrow characters, and each line adds 20 to the height.
    list->require("msglistview")->setContentSize({300, 200});
    struct Case {
        std::string text;
        std::string lines;
        float height;
    };
    const std::string wide = "\xe5\x89\x91";  // three bytes, twice as wide
    const std::string accent = "\xc3\xa9";    // two bytes, as wide
    std::string fourteenWide;
    for (int count = 0; count < 14; ++count) fourteenWide += wide;
    // Width decides, not bytes: two wide characters leave room for 26 narrow ones, and accent plus
    // fourteen wide fills 29 columns, so another wide one moves down whole.
    for (const Case& message :
         {Case{std::string(76, 'a'), std::string(30, 'a') + "\n" + std::string(30, 'a') + "\n" + std::string(16, 'a'),
               60},
          Case{std::string(30, 'a'), std::string(30, 'a'), 20},
          Case{wide + wide + std::string(28, 'a'), wide + wide + std::string(26, 'a') + "\naa", 40},
          // No line ends inside a character, whatever its length.
          Case{accent + fourteenWide + wide, accent + fourteenWide + "\n" + wide, 40}}) {
        Text* text = Text::create(message.text);
        list->formatTextString(*text);
        EXPECT_EQ(text->getString(), message.lines);
        EXPECT_EQ(text->getContentSize(), Size(300, message.height)) << message.lines;
        EXPECT_EQ(text->getFontSize(), 15);
    }
}

}  // namespace
