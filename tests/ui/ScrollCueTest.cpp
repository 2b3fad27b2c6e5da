#include <functional>
#include <set>

#include "castle/RewardStrip.h"
#include "castle/Services.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "player/PlayerManager.h"
#include "player/PlayerTypes.h"
#include "tests/play/Belongings.h"
#include "tests/play/Journeys.h"
#include "tests/play/Overlaps.h"
#include "tests/play/Screen.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/ScrollCue.h"
#include "ui/Tags.h"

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

// Every upright list below `screen` keeps the arrows that it shows off its rows, pictures and words alike, wherever
// it is scrolled: they stand past its ends, not inside them.
void expectArrowsOffRows(Driver& driver, const std::string& screen) {
    std::vector<ScrollView*> views;
    const std::function<void(Node&)> collect = [&](Node& node) {
        for (Node* child : node.getChildren()) {
            if (auto* view = dynamic_cast<ScrollView*>(child);
                view && view->getDirection() == ScrollDirection::Vertical && view->isTouchEnabled())
                views.push_back(view);
            collect(*child);
        }
    };
    for (Node* root : play::screen::findAll(screen)) collect(*root);
    std::set<std::string> covered;
    for (ScrollView* view : views) {
        for (int percent = 0; percent <= 100; percent += 10) {
            view->scrollToPercentVertical(static_cast<float>(percent));
            driver.step(2);
            const Rect shown = view->getWorldBox();
            for (const Node* arrow : view->getParent()->getChildren()) {
                const std::string& name = arrow->getName();
                if ((name != scroll_cue::kUpArrow && name != scroll_cue::kDownArrow) || !arrow->isVisible()) continue;
                const Rect box = arrow->getWorldBox();
                // What only touches its edge, such as the frame's margin, is not under it.
                const Rect core{box.minX() + 6, box.minY() + 6, box.size.width - 12, box.size.height - 12};
                for (const Node* row : view->getInnerContainer()->getChildren()) {
                    const Rect at = row->getWorldBox();
                    const Rect seen{std::max(at.minX(), shown.minX()), std::max(at.minY(), shown.minY()),
                                    std::min(at.maxX(), shown.maxX()) - std::max(at.minX(), shown.minX()),
                                    std::min(at.maxY(), shown.maxY()) - std::max(at.minY(), shown.minY())};
                    if (!row->isVisible() || seen.size.width <= 0 || seen.size.height <= 0) continue;
                    if (core.intersects(seen)) covered.insert(view->getName() + "/" + name + " on " + row->getName());
                }
            }
        }
    }
    EXPECT_THAT(covered, testing::IsEmpty()) << screen;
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

// The things lost in a wiped-out run, more than the strip shows: at either end the arrow stands beside the strip,
// which gives up a little of its width for it, and never over the first or the last of them.
TEST(ScrollCue, AFullStripOfLostThingsKeepsItsArrowsOffThem) {
    playAtSizes({Size{1024, 768}, Size{1792, 768}}, [](Driver& driver) {
        play::enterCastle(driver, 30);
        play::fillUp(ContainerBag);
        for (int index = 0; index < kPartySize; ++index) play::hero(index).setIsDead(true);
        play::settleRun(driver, enumMissionState::Lost);
        auto* strip = dynamic_cast<ListView*>(Driver::find("SettlementScene/rewardlist"));
        ASSERT_NE(strip, nullptr);
        // A bag of many things loses more than a strip shows.
        constexpr int kPlainSword = 21003;
        for (int more = 0; more < 12; ++more)
            reward_strip::append(strip, ItemGameObject::create(EquipmentObject::create(kPlainSword, 1)));
        driver.wait(0.5f);
        ASSERT_TRUE(Driver::sees("SettlementScene/arrow_right")) << "the lost things run past the frame";
        for (int percent = 0; percent <= 100; percent += 25) {
            strip->scrollToPercentHorizontal(static_cast<float>(percent));
            driver.step(2);
            for (const char* arrow : {scroll_cue::kLeftArrow, scroll_cue::kRightArrow}) {
                const std::string name = std::string("SettlementScene/") + arrow;
                if (!Driver::sees(name)) continue;
                EXPECT_FALSE(Driver::find(name)->getWorldBox().intersects(strip->getWorldBox())) << arrow << percent;
            }
        }
    });
}

// A list that runs on below its frame, as the tavern's candidates do, says so with arrows at its top and bottom.
TEST(ScrollCue, TheTavernsListSaysItRunsOnBelow) {
    playAtSizes({Size{1024, 768}, Size{1363, 768}, Size{1792, 768}}, [](Driver& driver) {
        play::enterCastle(driver, 30);
        services::profile().GenerateBatchHeroInBar();
        play::openBuilding(driver, building::kTavern, "HeroBarDialog");
        expectCues(driver, "HeroBarDialog", "HeroList");
        expectArrowsOffRows(driver, "HeroBarDialog");
    });
}

// The other upright lists of the town's dialogs, with rows enough to run past their frames where the town has them.
TEST(ScrollCue, UprightListsKeepTheirArrowsOffTheirRows) {
    playAtSizes({Size{1024, 768}, Size{1792, 768}}, [](Driver& driver) {
        play::enterCastle(driver, play::kWholeTown);
        for (const int trait : {201, 202, 205, 206, 207}) play::hero(0).addCharactorById(trait);
        play::openBuilding(driver, building::kHospital, "HospitalDialog");
        play::tapHead(driver, 0);
        expectArrowsOffRows(driver, "HospitalDialog");
        play::leaveBuilding(driver, "HospitalDialog");

        play::openBuilding(driver, building::kHunting, "HunterDialog");
        driver.tap("panel_1");
        expectArrowsOffRows(driver, "HunterDialog");
        play::leaveBuilding(driver, "HunterDialog");

        for (int i = 0; i < 6; ++i) services::profile().gainHero(10100 + 100 * (i % 4), 3, 0);
        for (const int index : {9, 8, 7, 6, 5, 4}) play::bury(index);
        play::openBuilding(driver, building::kGraveyard, "GraveYardDialog");
        expectArrowsOffRows(driver, "GraveYardDialog");
        play::leaveBuilding(driver, "GraveYardDialog");

        play::openFromHud(driver, "btn_juese");
        expectArrowsOffRows(driver, "HeroDetailDialog");
        driver.tap("HeroDetailDialog/btnClose");
        driver.wait(0.5f);

        play::openFromHud(driver, "btn_renwu");
        expectArrowsOffRows(driver, "TaskDialog");
        driver.tap("TaskDialog/btnClose");
        driver.wait(0.5f);

        services::ui().showForgingSysUI(zorder::kBuilding, 0);
        driver.wait(1);
        expectArrowsOffRows(driver, "ForgingSysDialog");
    });
}

}  // namespace
