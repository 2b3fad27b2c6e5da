/*
 * Plays the castle through a Driver and checks what its controls leave on the screen. Two tests
 * run at the default size: one taps function buttons and compares the dialogs in view, the other
 * changes the purse and calls the help handler directly. The last opens the welcome tutorial twice
 * in a narrow frame. Where something slides or opens late, a wait stands before the check.
 */
#include "player/PlayerManager.h"
#include "tasks/TutorialDialog.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"

namespace {

// The dialogs of the function buttons that are in view.
std::string openDialogs() {
    std::string open;
    for (const std::string name : {"Bag", "HeroDetailDialog", "HeadListLayer", "TaskDialog", "TreasureDialog"}) {
        const auto* dialog = play::Driver::find<BaseDialog>(name);
        // A dialog that has slid off to the right may still be found, so it counts only when its
        // left edge lies more than a pixel inside the window.
        if (dialog && dialog->getRoot()->getWorldBox().minX() < engine::winSize().width - 1) open += name + " ";
    }
    return open;
}

TEST(CastleHud, OneFunctionButtonHasTheFocusAndTheHeroSheetIsShared) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        // Each row starts from what the one before left open, so the order matters; the last taps
        // btn_juese a second time, which closes everything.
        const std::pair<const char*, const char*> steps[] = {
            {"btn_beibao", "Bag HeroDetailDialog "},          {"btn_juese", "HeroDetailDialog HeadListLayer "},
            {"btn_beibao", "Bag HeroDetailDialog "},          {"btn_renwu", "TaskDialog "},
            {"btn_juese", "HeroDetailDialog HeadListLayer "}, {"btn_juese", ""}};
        for (const auto& [button, expected] : steps) {
            driver.tap(button);
            driver.wait(1.1f);
            EXPECT_EQ(openDialogs(), expected) << button;
        }
        EXPECT_FALSE(driver.sees("ModalLayer"));
    });
}

TEST(CastleHud, TheBarFollowsThePurseAndTheEleventhHelpPressChangesServer) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        PlayerManager::sharedInstance()->addResource(enumResourceType::Water, 4221);
        EXPECT_TRUE(driver.sees("=4,321"));
        EXPECT_EQ(CastleUIManager::sharedInstance()->getBottomInfo()->getChildByTag(304)->getLocalZOrder(), 1);

        for (int press = 1; press <= 11; ++press) {
            CastleUIManager::sharedInstance()->onHelpBtnClicked();
            EXPECT_EQ(CastleUIManager::sharedInstance()->isWeakMsgShowing(), press == 11);
        }
    });
}

TEST(TutorialOpener, OpensInTheMiddleEachTimeAlsoOnANarrowScreen) {
    play::DriverOptions narrow;
    narrow.frameSize = {1024, 768};
    playGame(
        [](play::Driver& driver) {
            play::enterCastle(driver);
            for (const float delay : {0.5f, 0.0f}) {
                TutorialManager::getInstance()->showTutorial(tutorial::kWelcome, true, delay);
                driver.wait(1);
                const TutorialDialog* dialog = CastleUIManager::sharedInstance()->getTutorialDialog();
                ASSERT_NE(dialog, nullptr);
                EXPECT_LT(dialog->getUIWorldPos().distance(engine::winSize().center()), 0.01f);
                // 1024 / 1363 = 0.751, the narrow frame's share of the full width.
                EXPECT_NEAR(dialog->getScale(), 0.751, 0.001);
            }
        },
        narrow);
}

}  // namespace
