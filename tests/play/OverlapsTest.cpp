#include <gmock/gmock.h>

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
