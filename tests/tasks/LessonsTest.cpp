#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Pupil.h"
#include "tests/support/PlayFixture.h"

using namespace play;

namespace {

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

}  // namespace
