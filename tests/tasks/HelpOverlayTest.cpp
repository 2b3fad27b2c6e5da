/*
 * Checks where the help overlay lies and what it holds in place while open. Each script enters the
 * castle, sets out into a small test level of a door and one group, and opens the help through its
 * button. The first test compares the overlay's picture with the panel below it, both while
 * exploring and in battle; the second follows the quest list before and after the help is closed.
 */
#include "battle/view/BattleUIManager.h"
#include "battle/view/RoundBattleDialog.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TaskPanel.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using namespace play;

namespace {

// The overlay's first picture is the one that explains the panel.
void expectHelpLiesOver(Driver& driver, const BaseDialog& panel) {
    constexpr int kPictureTag = 10;
    driver.tap("btn_help");
    const Rect picture = Driver::find("TutorialNode")->getChildByTag(kPictureTag)->getWorldBox();
    const Rect controls = panel.getRoot()->getWorldBox();
    // The left, right and bottom edges must agree to within one unit; the top edge is not
    // compared.
    EXPECT_NEAR(picture.minX(), controls.minX(), 1);
    EXPECT_NEAR(picture.maxX(), controls.maxX(), 1);
    EXPECT_NEAR(picture.minY(), controls.minY(), 1);
    // The help is closed again so that the party can walk on and the next call can open it afresh.
    driver.tap("closeHelp");
}

TEST(HelpOverlay, LinesUpWithTheDungeonsPanelsOnNarrowAndWideScreens) {
    playAtSizes({Size(1024, 768), Size(1792, 768)}, [](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addTestLevel({{"<|main_door|", "|group(20300)|>"}}, enumLevelCompleteType::ClearAll));
        expectHelpLiesOver(driver, *CastleUIManager::sharedInstance()->getMapControlDialog());
        // Reaching the group brings on the battle, whose panel is looked up only after the wait.
        party.walkTowards(nodesOfType(enumMapNodeType::group).front()->getPositionX());
        driver.wait(3);
        expectHelpLiesOver(driver, *BattleUIManager::sharedInstance()->getBattlePanel());
    });
}

// On a notched phone the quest list stands out of the notch, so its slide must take it that much further; and it
// stays in view while the help explains it.
TEST(HelpOverlay, TheQuestListItExplainsStaysInViewUntilTheHelpIsClosedAndThenSlidesWhollyAway) {
    DriverOptions phone;
    phone.frameSize = {1792, 768};
    playGame(
        [](Driver& driver) {
            driver.game().javaSide().setAnswer("DeviceSystem.GetSafeArea", std::string("44:1363"));
            enterCastle(driver);
            Explorer party(driver);
            party.setOut(addTestLevel({{"<|main_door|", "|group(20300)|>"}}, enumLevelCompleteType::ClearAll));
            TaskPanel* quests = Explorer::scene().getTaskPanel();
            // A failed ASSERT leaves just this script; inOwnProcess then passes the failure on to
            // the parent.
            ASSERT_NE(quests, nullptr);
            quests->setVisible(true);
            const Node* list = quests->getChildByName("root");
            ASSERT_NE(list, nullptr);

            driver.tap("btn_help");
            // The wait is as long here as after the help closes, so the list's different place
            // comes from the help and not from the time.
            driver.wait(7);
            EXPECT_GE(list->getWorldBox().minX(), 0);
            driver.tap("closeHelp");
            driver.wait(7);
            // With its right edge at or left of 0, no part of the list is left in the window; a
            // left edge below 0 would show only that the slide had begun.
            EXPECT_LE(list->getWorldBox().maxX(), 0);
        },
        phone);
}

}  // namespace
