#include "tests/play/Journeys.h"
#include "tests/play/Screen.h"
#include "tests/support/PlayFixture.h"
#include "ui/ScrollCue.h"

using namespace engine;
using play::Driver;

namespace {

// Taps the arrow at that end until it goes, which it must before long; gives the taps it took.
int tapUntilGone(Driver& driver, const std::string& arrow) {
    int taps = 0;
    while (Driver::sees(arrow) && taps < 10) {
        driver.tap(arrow);
        driver.wait(0.5f);
        ++taps;
    }
    EXPECT_FALSE(Driver::sees(arrow)) << arrow << " stays at the end";
    return taps;
}

// Wherever the town or the store's shelf goes on past the window, an arrow at that end says so, and taps on it go
// there until there is no more.
void expectCues(Driver& driver, const std::string& screen, const std::string& viewName) {
    ScrollView* view = nullptr;
    for (Node* node : play::screen::findAll(screen + "/" + viewName)) {
        if (!view) view = dynamic_cast<ScrollView*>(node);
    }
    ASSERT_NE(view, nullptr) << screen;
    const float hidden = view->getInnerContainerSize().width - view->getContentSize().width;
    const std::string left = screen + "/" + scroll_cue::kLeftArrow;
    const std::string right = screen + "/" + scroll_cue::kRightArrow;
    if (hidden <= 4) {
        EXPECT_FALSE(Driver::sees(left) || Driver::sees(right)) << screen << " shows all there is";
        return;
    }
    EXPECT_TRUE(Driver::sees(right)) << screen << " gives no sign of what lies to the right";
    EXPECT_GT(tapUntilGone(driver, right), 0);
    EXPECT_NEAR(view->getInnerContainerPosition().x, -hidden, 4) << screen << " stops short of its right end";
    EXPECT_TRUE(Driver::sees(left)) << screen << " gives no sign of what lies to the left";
    tapUntilGone(driver, left);
    EXPECT_NEAR(view->getInnerContainerPosition().x, 0, 4) << screen << " stops short of its left end";
}

TEST(ScrollCue, TheTownAndTheStoreSayWhereTheyGoOnAndGoThereOnATap) {
    playAtSizes({Size{1024, 768}, Size{1363, 768}, Size{1792, 768}}, [](Driver& driver) {
        play::enterCastle(driver, 30);
        expectCues(driver, "MainCastle", "bg");
        driver.tap("btn_shangdian");
        driver.waitFor("TreasureDialog");
        driver.wait(1);
        if (Driver::sees("first_consume_panel")) driver.tap("first_consume_panel/btnClose");
        expectCues(driver, "TreasureDialog", "listview");
    });
}

}  // namespace
