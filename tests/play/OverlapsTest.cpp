#include <gmock/gmock.h>

#include "app/MenuScene.h"
#include "tasks/TipController.h"
#include "tests/play/Overlaps.h"
#include "tests/play/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using play::screen::overlappingTexts;

class Overlaps : public EngineFixture {
protected:
    static Label* textAt(Node& parent, const std::string& words, Vec2 position) {
        Label* label = Label::create(words, "", 24);
        label->setPosition(position);
        parent.addChild(label);
        return label;
    }
    // An opaque panel of `size` and `color` on the scene, its corner at `position`.
    static Panel* panelAt(Size size, Color color, Vec2 position, int zOrder = 0) {
        Panel* panel = Panel::create(size);
        panel->setBackgroundColor(color);
        panel->setPosition(position);
        scene()->addChild(panel, zOrder);
        return panel;
    }
    static std::size_t count() { return overlappingTexts(play::screen::visibleNodes()).size(); }
};

TEST_F(Overlaps, TextsCrossingEachOtherAreFoundAndTextsApartAreNot) {
    textAt(*scene(), "Bleeding", {400, 300});
    textAt(*scene(), "Open Vein", {400, 400});
    EXPECT_EQ(count(), 0);
    Label* damage = textAt(*scene(), "128", {420, 308});
    EXPECT_THAT(overlappingTexts(play::screen::visibleNodes()),
                testing::ElementsAre(testing::Field(&play::screen::Overlap::upper, testing::HasSubstr("128"))));
    damage->setOpacity(60);  // fading away
    EXPECT_EQ(count(), 0);
}

TEST_F(Overlaps, APanelDrawnBetweenOrAClippingViewHidesTheLowerText) {
    textAt(*scene(), "Statue of the Mother", {400, 300});
    ColorLayer* panel = ColorLayer::create({20, 20, 20, 255}, {300, 200});
    panel->setPosition({250, 200});
    scene()->addChild(panel);
    textAt(*panel, "Pick a skill", {150, 100});
    EXPECT_EQ(count(), 0);

    panel->setOpacity(100);  // a dim layer lets it through
    EXPECT_EQ(count(), 1);
    panel->setVisible(false);

    Panel* view = Panel::create({200, 100});
    view->setClippingEnabled(true);
    view->setPosition({600, 500});
    scene()->addChild(view);
    textAt(*view, "Row far below", {100, -200});
    textAt(*scene(), "Beneath the view", {700, 300});
    EXPECT_EQ(count(), 0);
}

}  // namespace

namespace {

using play::screen::crowdedTexts;
using play::screen::cutTexts;
using play::screen::textsUnderHints;
using play::screen::textsUnderPictures;

class ReadingFaults : public Overlaps {
protected:
    // The x at which a text of these words begins right after the end of `before`, with `gap` between their ink.
    static float rightAfter(const Label& before, const std::string& words, float gap) {
        const Rect ink = before.getWorldTransform().apply(before.getInkBox());
        const Label* probe = Label::create(words, "", 24);
        return ink.maxX() + gap - probe->getInkBox().minX() + probe->getContentSize().width / 2;
    }
    static std::vector<std::string> crowded() { return crowdedTexts(play::screen::visibleNodes()); }
    static std::vector<std::string> cut() { return cutTexts(play::screen::visibleNodes()); }
    static std::vector<std::string> covered() { return textsUnderHints(play::screen::visibleNodes()); }
    static std::vector<std::string> underPictures() { return textsUnderPictures(play::screen::visibleNodes()); }
    static const Node& finger() { return *scene()->getChildByTag(kPointerTag)->require("finger"); }
    static constexpr int kPointerTag = 249;
};

TEST_F(ReadingFaults, ACaptionThatTouchesItsValueIsFoundAndOneAFifthOfItsSizeAwayIsNot) {
    const Label* caption = textAt(*scene(), "Luck", {400, 300});
    Label* value = textAt(*scene(), "0", {rightAfter(*caption, "0", 1), 300});
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("run together")));
    value->setPositionX(rightAfter(*caption, "0", 24 * 0.2f));
    EXPECT_THAT(crowded(), testing::IsEmpty());
    value->setPosition(rightAfter(*caption, "0", 1), 200);  // on the next line
    EXPECT_THAT(crowded(), testing::IsEmpty());

    // A box over the left of a grid's level, with its own words ending at its edge: the edge parts them.
    Panel* box = panelAt({150, 60}, {40, 30, 50, 255}, {300, 470}, 1);
    const Label* kind = textAt(*box, "Weapon", {90, 30});
    textAt(*scene(), "Lv. 2", {rightAfter(*kind, "Lv. 2", 1), 500});
    EXPECT_THAT(crowded(), testing::IsEmpty());
    box->setContentSize({120, 60});  // ending before the words do, it parts nothing
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("run together")));
}

TEST_F(ReadingFaults, AWordThatFillsItsRibbonOrBadgeEdgeToEdgeOrRunsOutOfItIsFound) {
    Panel* ribbon = panelAt({300, 40}, {120, 30, 40, 255}, {300, 300});
    Label* words = textAt(*ribbon, "First purchase bonus", {150, 20});
    EXPECT_THAT(crowded(), testing::IsEmpty());
    ribbon->setContentSize({words->getInkBox().size.width + 2, 40});
    words->setPositionX(ribbon->getContentSize().width / 2);
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("touches the edge")));
    ribbon->setContentSize({words->getInkBox().size.width - 20, 40});
    words->setPositionX(ribbon->getContentSize().width / 2);
    EXPECT_THAT(cut(), testing::ElementsAre(testing::HasSubstr("runs out of")));
    ribbon->setVisible(false);

    // A square badge has a frame within its edge: the caption written across it keeps half its size clear.
    Panel* badge = panelAt({84, 84}, {80, 40, 90, 255}, {600, 300});
    Label* caption = textAt(*badge, "Ranking", {42, 15});
    caption->setMaxWidth(84 - 2 * 24 * 0.3f);
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("touches the edge")));
    caption->setMaxWidth(84 - 2 * 24 * 0.6f);
    EXPECT_THAT(crowded(), testing::IsEmpty());
    badge->setVisible(false);

    // A button's frame lies within its edge too, and a long title that the button fits in keeps clear of it.
    MenuScene::loadSharedSheets();
    Button* button = Button::create("button.png");
    button->setContentSize({170, 54});
    button->setTitleFontSize(24);
    button->setTitleText("Nightmare Mode");
    button->setPosition({900, 300});
    scene()->addChild(button);
    button->getTitleLabel()->setPosition(button->getContentSize().center());  // as drawing does
    EXPECT_THAT(crowded(), testing::IsEmpty());
    button->getTitleLabel()->setMaxWidth(170 - 2 * 24 * 0.2f);
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("touches the edge")));
}

TEST_F(ReadingFaults, TwoNamePlatesThatMeetAreFound) {
    Panel* shop = panelAt({170, 40}, {120, 30, 40, 255}, {300, 300});
    textAt(*shop, "Shop", {85, 20});
    Panel* warehouse = panelAt({170, 40}, {120, 30, 40, 255}, {480, 300});
    textAt(*warehouse, "Warehouse", {85, 20});
    EXPECT_THAT(crowded(), testing::IsEmpty());
    warehouse->setPositionX(470);
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("touch")));
    warehouse->setPositionY(360);  // a row above
    EXPECT_THAT(crowded(), testing::IsEmpty());
}

TEST_F(ReadingFaults, TheLastRowOfATableOnTheBottomEdgeOfItsFrameIsFound) {
    // The rows are the dialog's own children, drawn over the frame that holds them.
    Panel* frame = panelAt({300, 140}, {40, 30, 30, 255}, {300, 300});
    textAt(*scene(), "Attack 109", {400, 410});
    Label* last = textAt(*scene(), "Luck 0", {400, 306});
    EXPECT_THAT(crowded(), testing::ElementsAre(testing::AllOf(testing::HasSubstr("Luck 0"),
                                                               testing::HasSubstr("touches the edge of the frame"))));
    last->setPositionY(340);
    EXPECT_THAT(crowded(), testing::IsEmpty());
    // A plate drawn between the two takes the words.
    panelAt({120, 30}, {90, 20, 20, 255}, {340, 285}, -1);
    frame->setLocalZOrder(-2);
    last->setPositionY(306);
    EXPECT_THAT(crowded(), testing::Not(testing::Contains(testing::HasSubstr("frame"))));
}

TEST_F(ReadingFaults, WordsThatTouchTheCheckBoxTheyFollowAreFound) {
    CheckBox* box = CheckBox::create("", "");
    box->setContentSize({40, 40});
    box->setPosition({300, 300});
    scene()->addChild(box);
    Label* words = textAt(*scene(), "Use the retreat scroll", {0, 0});
    const float inkStart = words->getInkBox().minX() - words->getContentSize().width / 2;
    const float boxEnd = box->getWorldBox().maxX();
    for (const auto& [gap, y, touches] : {std::tuple(-5.f, 300.f, true),
                                          {1.f, 300.f, true},
                                          {24 * 0.4f, 300.f, false},
                                          {1.f, 240.f, false}}) {  // on the next line
        words->setPosition(boxEnd + gap - inkStart, y);
        if (touches) {
            EXPECT_THAT(crowded(), testing::ElementsAre(testing::HasSubstr("touches the check box"))) << gap;
        } else {
            EXPECT_THAT(crowded(), testing::IsEmpty()) << gap << " at " << y;
        }
    }
    // The title of a dialog opened over the box is not its caption.
    words->setVisible(false);
    Panel* dialog = panelAt({400, 200}, {40, 30, 50, 255}, {0, 200}, 1);
    Label* title = textAt(*dialog, "Gift code", {0, 100});
    title->setPositionX(boxEnd + 1 - (title->getInkBox().minX() - title->getContentSize().width / 2));
    EXPECT_THAT(crowded(), testing::IsEmpty());
}

TEST_F(ReadingFaults, TextsCutByTheWindowOrByAClippingPanelAreFoundButNotRowsOfAScrollingList) {
    const float right = director().getWinSize().width;
    Node* card = Node::create();
    card->setContentSize({200, 100});
    card->setName("offer");
    card->setPosition({right - 220, 300});
    scene()->addChild(card);
    Label* offer = textAt(*card, "A tenth more", {100, 50});
    EXPECT_THAT(cut(), testing::IsEmpty());
    offer->setPositionX(200);
    EXPECT_THAT(cut(), testing::ElementsAre(testing::HasSubstr("cut by the window's edge")));
    card->setPositionX(right - 100);  // the card itself runs off: it is parked, not cut
    EXPECT_THAT(cut(), testing::IsEmpty());
    card->setVisible(false);

    Panel* panel = Panel::create({200, 100});
    panel->setClippingEnabled(true);
    panel->setPosition({300, 300});
    scene()->addChild(panel);
    textAt(*panel, "Beyond the panel's edge", {200, 50});
    EXPECT_THAT(cut(), testing::ElementsAre(testing::HasSubstr("cut by its panel")));
    panel->setVisible(false);

    ScrollView* list = ScrollView::create();
    list->setContentSize({200, 100});
    list->setPosition({300, 300});
    scene()->addChild(list);
    textAt(*list, "A row half scrolled away", {100, 100});
    EXPECT_THAT(cut(), testing::IsEmpty());
}

TEST_F(ReadingFaults, WordsUnderAHintsSpeechBoxOrItsHandAreFoundButNotTheHintsOwn) {
    MenuScene::loadSharedSheets();
    TipController::showTipAni({300, 300}, "Choose a skill", "tipAnim_1");
    wait(0.1f);  // the clip moves the words clear of the hand
    const Rect box = TipController::shownSpeechBox().value();
    Label* name = textAt(*scene(), "Sir Godwin", {box.maxX() + 200, box.midY()});
    EXPECT_THAT(covered(), testing::IsEmpty());

    name->setPosition(box.maxX() - 60, box.midY());
    EXPECT_THAT(covered(), testing::ElementsAre(
                               testing::AllOf(testing::HasSubstr("Sir Godwin"), testing::HasSubstr("speech box"))));
    name->setPosition(finger().getWorldBox().center());
    EXPECT_THAT(covered(), testing::ElementsAre(testing::HasSubstr("pointing hand")));

    // The hand is turned: the corner of its box that it leaves empty covers nothing.
    const Rect hand = finger().getWorldBox();
    Label* rate = textAt(*scene(), "5", {});
    rate->setPosition(hand.minX() + rate->getContentSize().width / 2, hand.maxY() - rate->getContentSize().height / 2);
    EXPECT_THAT(covered(), testing::Not(testing::Contains(testing::HasSubstr("\"5\""))));
    rate->setVisible(false);

    // Words that a dialog already hides are not the hint's fault.
    name->setLocalZOrder(-2);
    panelAt({400, 400}, {30, 30, 30, 255}, name->getPosition() - Vec2(200, 200), -1);
    EXPECT_THAT(covered(), testing::IsEmpty());
    TipController::hideTipAni();
}

TEST_F(ReadingFaults, WordsThatAButtonOrAFigureStandsOverInPartAreFoundButNotWordsBehindADialog) {
    Label* banner = textAt(*scene(), "Armour-piercing shot", {500, 600});
    const Rect ink = banner->getWorldTransform().apply(banner->getInkBox());
    Panel* gear = panelAt({60, 60}, {90, 80, 60, 255}, {ink.maxX() - 30, ink.midY() - 30}, 1);
    EXPECT_THAT(underPictures(), testing::ElementsAre(testing::HasSubstr("Armour-piercing shot")));
    gear->setOpacity(90);  // fading in, it is not there yet
    EXPECT_THAT(underPictures(), testing::IsEmpty());
    gear->setOpacity(255);
    gear->setPositionX(ink.maxX() + 10);
    EXPECT_THAT(underPictures(), testing::IsEmpty());
    gear->setPositionX(ink.maxX() - 30);

    // Behind a dim layer the screen is set back; a dialog that covers the words whole is not a control.
    ColorLayer* dim = ColorLayer::create({0, 0, 0, 150}, director().getWinSize());
    scene()->addChild(dim, 0);
    gear->setLocalZOrder(1);
    EXPECT_THAT(underPictures(), testing::IsEmpty());
    dim->setVisible(false);
    panelAt({700, 400}, {40, 30, 50, 255}, {200, 300}, 2);
    EXPECT_THAT(underPictures(), testing::IsEmpty());
}

}  // namespace
