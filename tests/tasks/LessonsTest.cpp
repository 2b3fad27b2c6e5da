#include "config/ids/Items.h"
#include "dungeon/map/ScrollMapNode.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Pupil.h"
#include "tests/support/PlayFixture.h"

using namespace play;

namespace {

// Puts away the pages that come up, however many follow each other.
void readPages(Driver& driver) {
    driver.waitFor("TutorialDialog/LC_Button_confirm");
    for (int page = 0; page < 5 && Driver::sees("TutorialDialog/LC_Button_confirm"); ++page) {
        driver.wait(1);
        driver.tap("TutorialDialog/LC_Button_confirm");
        driver.wait(1);
    }
}

TEST(Lessons, LeadANewPlayerToTheCastleAcrossARestart) {
    const TempFolder save;
    playGame(save, [](Driver& driver) { Pupil(driver).passLesson(4); });
    playGame(save, [](Driver& driver) {
        ASSERT_TRUE(Pupil(driver).passLesson(tutorial::kLessonCount));
        const std::map<int, int>& starts = TutorialManager::getInstance()->lessonStartCountMap;
        ASSERT_EQ(starts.size(), 5u);
        for (const auto& [lesson, count] : starts) EXPECT_LE(count, 3) << "starts of lesson " << lesson;
        driver.waitFor("MainCastle");
        driver.waitFor("GameIntroduceDialog");
    });
    playGame(save, [](Driver& driver) {
        driver.waitFor("MenuScene");
        driver.tap("startButton");
        driver.waitFor("MainCastle");
    });
}

TEST(Lessons, GiveADeveloperAButtonForEveryLessonAtTwiceItsSize) {
    playGame([](Driver& driver) {
        PlayerManager::sharedInstance()->setIsGmShow(true);
        Pupil pupil(driver);
        bool looked = false;
        pupil.onMove = [&looked] {
            if (std::exchange(looked, true)) return;
            const auto* button = Driver::find<engine::Button>("tutorial_1");
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getScale(), 2);
            EXPECT_EQ(button->getTitleLabel()->getFontSize(), 16);
            EXPECT_EQ(button->getLocalZOrder(), 30);
        };
        pupil.passLesson(1);
        EXPECT_TRUE(looked);
    });
}

// The glowing mark of the first lesson is passed wherever the leader is seen to stand on it, at every width, and
// without another step once the walk has stopped there.
TEST(Lessons, TheFirstLessonIsPassedWhereItsMarkIsDrawn) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        driver.waitFor("MenuScene");
        driver.tap("startButton");
        readPages(driver);
        const ScrollMapNode* mark = first(enumMapNodeType::guide_point);
        // The mark goes once it is passed, and the floor scrolls: its ring is measured on the floor at once.
        const engine::Rect ring = mark->getChildren().at(0)->getBoundingBox();
        const float left = mark->getPositionX() + ring.minX();
        const float right = mark->getPositionX() + ring.maxX();
        const auto passed = [] { return TutorialManager::getInstance()->getCompleteLessonId() >= 1; };
        const auto onTheRing = [&] { return Explorer::partyX() >= left && Explorer::partyX() <= right; };
        for (int step = 0; step < 400 && !passed() && !onTheRing(); ++step) driver.hold("Button_right", 0.05f);
        driver.wait(0.5f);
        EXPECT_TRUE(passed()) << "the leader stands on the ring";
    });
}

// Tapped from afar at the window's right side, a trap names itself in a box that stays inside the window.
TEST(Lessons, AFarTrapsNameStaysInsideTheWindow) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        Pupil(driver).passLesson(2);
        readPages(driver);
        const float width = engine::winSize().width;
        const ScrollMapNode* edge = first(enumMapNodeType::trap);
        for (int step = 0; step < 400 && edge->getWorldPosition().x > width - 40; ++step)
            driver.hold("Button_right", 0.05f);
        driver.tap(edge->getWorldPosition() + engine::Vec2(0, 20));
        driver.wait(0.3f);
        const auto* name = Driver::find<engine::Node>("MsgInfoBubble");
        ASSERT_NE(name, nullptr);
        const engine::Rect box = name->getWorldBox();
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), width);
    });
}

// The marker before the lesson's fight reminds the player of the bag. Once the bag has been opened it has nothing to
// say, and the walk goes on past it.
TEST(Lessons, AReminderAlreadyHeededDoesNotStopTheWalk) {
    playGame([](Driver& driver) {
        Pupil(driver).passLesson(tutorial::kEquipmentLesson - 1);
        readPages(driver);
        give(item::kTutorialFood);
        driver.tap("btn_bag");
        driver.waitFor("Bag");
        readPages(driver);
        driver.tap("HeroDetailDialog/btnClose");
        driver.waitGone("Bag");

        const float marker = first(enumMapNodeType::tutorial)->getPositionX();
        Explorer party(driver);
        party.walkTowards(marker - 260);
        driver.hold("Button_right", 1);
        EXPECT_GT(Explorer::partyX(), marker) << "the party was stopped for nothing";
        EXPECT_FALSE(driver.sees("TutorialDialog"));
    });
}

}  // namespace
