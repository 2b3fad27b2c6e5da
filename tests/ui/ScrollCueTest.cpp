#include "castle/Services.h"
#include "player/PlayerTypes.h"
#include "tests/play/Journeys.h"
#include "tests/play/Overlaps.h"
#include "tests/play/Screen.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/ScrollCue.h"

using namespace engine;
using play::Driver;

namespace {

// Taps the arrow at that end until it goes, which it must before long; gives the taps it took. Wherever the view
// stops, the arrows cover none of its words.
int tapUntilGone(Driver& driver, const std::string& arrow) {
    int taps = 0;
    while (Driver::sees(arrow) && taps < 10) {
        driver.tap(arrow);
        driver.wait(0.5f);
        ++taps;
        EXPECT_THAT(play::screen::textsUnderPictures(play::screen::visibleNodes()), testing::IsEmpty()) << arrow;
    }
    EXPECT_FALSE(Driver::sees(arrow)) << arrow << " stays at the end";
    return taps;
}

// Wherever the town or a dialog's list goes on past its frame, an arrow at that end says so, and taps on it go there
// until there is no more. `view` is the place of the view, under `screen`, where its arrows also stand.
void expectCues(Driver& driver, const std::string& screen, const std::string& viewName) {
    ScrollView* view = nullptr;
    for (Node* node : play::screen::findAll(screen + "/" + viewName)) {
        if (!view) view = dynamic_cast<ScrollView*>(node);
    }
    ASSERT_NE(view, nullptr) << screen;
    const bool upright = view->getDirection() == ScrollDirection::Vertical;
    const auto travelled = [&] {
        return upright ? view->getInnerContainerPosition().y -
                             (view->getContentSize().height - view->getInnerContainerSize().height)
                       : -view->getInnerContainerPosition().x;
    };
    const float hidden = upright ? view->getInnerContainerSize().height - view->getContentSize().height
                                 : view->getInnerContainerSize().width - view->getContentSize().width;
    const std::string back = screen + "/" + (upright ? scroll_cue::kUpArrow : scroll_cue::kLeftArrow);
    const std::string on = screen + "/" + (upright ? scroll_cue::kDownArrow : scroll_cue::kRightArrow);
    if (hidden <= 4) {
        EXPECT_FALSE(Driver::sees(back) || Driver::sees(on)) << screen << " shows all there is";
        return;
    }
    EXPECT_EQ(Driver::sees(back), travelled() > 4) << screen << " points back where there is nothing, or the other way";
    EXPECT_TRUE(Driver::sees(on)) << screen << " gives no sign of what lies past its frame";
    EXPECT_GT(tapUntilGone(driver, on), 0);
    EXPECT_NEAR(travelled(), hidden, 4) << screen << " stops short of its far end";
    EXPECT_TRUE(Driver::sees(back)) << screen << " gives no sign of what it has left behind";
    tapUntilGone(driver, back);
    EXPECT_NEAR(travelled(), 0, 4) << screen << " stops short of its start";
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
        auto* shelf = dynamic_cast<ScrollView*>(Driver::find("TreasureDialog/listview"));
        ASSERT_NE(shelf, nullptr);
        for (int percent = 0; percent <= 100; percent += 5) {
            shelf->scrollToPercentHorizontal(static_cast<float>(percent));
            driver.step(2);
            EXPECT_THAT(play::screen::textsUnderPictures(play::screen::visibleNodes()), testing::IsEmpty())
                << percent << " %";
            // The shelf leaves room at its ends, where the arrows stand beside its cards, not over their pictures.
            for (const char* arrow : {scroll_cue::kLeftArrow, scroll_cue::kRightArrow}) {
                const Node* shown = Driver::sees(std::string("TreasureDialog/") + arrow)
                                        ? Driver::find(std::string("TreasureDialog/") + arrow)
                                        : nullptr;
                if (shown) {
                    EXPECT_FALSE(shown->getWorldBox().intersects(shelf->getWorldBox())) << arrow << percent;
                }
            }
        }
    });
}

// A strip in a frame that leaves no room beside it, as the hunting ground's spoils are, gives up a little of its width
// at its far end, where the arrow then stands beside the last cell shown rather than on it.
TEST(ScrollCue, AStripInATightFrameMakesRoomForItsArrow) {
    playAtSizes({Size{1024, 768}, Size{1363, 768}}, [](Driver& driver) {
        play::enterCastle(driver, 30);
        play::openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        driver.wait(1);
        const Node* strip = Driver::find("HunterDialog/rewardlist");
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(Driver::sees("HunterDialog/arrow_right")) << "the spoils run past the frame";
        EXPECT_FALSE(Driver::find("HunterDialog/arrow_right")->getWorldBox().intersects(strip->getWorldBox()));
    });
}

// A list that runs on below its frame, as the tavern's candidates do, says so with arrows at its top and bottom.
TEST(ScrollCue, TheTavernsListSaysItRunsOnBelow) {
    playAtSizes({Size{1024, 768}, Size{1792, 768}}, [](Driver& driver) {
        play::enterCastle(driver, 30);
        services::profile().GenerateBatchHeroInBar();
        play::openBuilding(driver, building::kTavern, "HeroBarDialog");
        expectCues(driver, "HeroBarDialog", "HeroList");
    });
}

}  // namespace
