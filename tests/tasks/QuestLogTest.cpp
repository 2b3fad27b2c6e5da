/*
 * Drives the quest log through its on-screen buttons and checks what the player sees and owns
 * afterwards. Quests are written into the game tables under spare ids, assigned, loaded and
 * credited with their targets, so a test starts with quests that are ready to pay. The dialog is
 * then opened from the HUD and tapped, and the results are read back from labels, list rows, the
 * purse and the task model. The quests must be added before the dialog opens, except where the
 * test is about the list changing.
 */
#include "config/GameData.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "player/PlayerManager.h"
#include "tasks/TaskDialog.h"
#include "tasks/TaskManager.h"
#include "tests/play/Belongings.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/UiKit.h"

using namespace play;

namespace {

// Tests that need several quests count up from here: the reward strip test uses 290, 291 and 292.
constexpr int kQuest = 290;

int gold() {
    return PlayerManager::sharedInstance()->getGold();
}

// Finished, so it heads the list.
void addQuest(int id, int type, const std::string& targets, const std::string& rewards) {
    // targets and rewards are colon-separated lists of id_count entries, so "10000_700:13011_2"
    // pays 700 of 10000 and 2 of 13011.
    GameData::addTaskInfo2Map({.quest_id = id,
                               .local_name = "Quest " + std::to_string(id),
                               .level = "5:40:80",
                               .rewards = rewards,
                               .type = type,
                               .condition = targets});
    TaskManager* tasks = TaskManager::getInstance();
    tasks->assignNewTask(id);
    tasks->loadTaskData();
    // The lookup has to follow loadTaskData, which brings the newly assigned id into the model.
    // Before that there would be no task object to credit.
    TaskObject* task = tasks->loadTaskModel()->getTaskById(id);
    // Crediting each target with its full count completes the quest without a hunt:
    // "20000_1:20100_1" leads to two calls with a count of 1 each.
    for (auto [target, count] : task->getTargets()) task->acquireItemForTask(target, count);
}

TEST(QuestLog, PaysOnceAndOpensTheTaskThatARowShows) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Four targets and a reward that the tables lack.
        addQuest(kQuest, 1, "20000_1:20100_1:20200_1:20300_1", "10000_700:77777_1:13011_2");
        // Once the first quest is paid, this one moves up to row 0. Without it there would be no
        // second title to check the opened task against.
        addQuest(kQuest + 1, 1, "20000_1", "10000_1");
        const int before = gold();
        openFromHud(driver, "btn_renwu");
        const std::string places = driver.textOf("lc_text_target#0");
        // The comma and space must stand between two names, and the text must end with a name, so
        // a separator left over after the last place would fail here.
        EXPECT_TRUE(places.find("(Nightmare), ") != std::string::npos && places.ends_with("(Hell)")) << places;
        driver.tap("lc_task_name#0");
        driver.tap("LC_btn_get_reward_detail");
        // The row's own button is still up for half a second.
        auto* rowButton =
            Driver::find("TaskDialog")->require("main_task_list")->require<engine::Button>("LC_btn_get_reward");
        // Closing the reward window uncovers the list while the paid quest's row is still there.
        // The button was looked up beforehand, so the next tap goes to that very row and not to
        // the one that takes its place.
        Driver::find<TaskDialog>("TaskDialog")->onModalTouched();
        ASSERT_TRUE(rowButton->isVisibleInTree() && rowButton->isTouchEnabled());
        driver.tap(rowButton);
        // A second payment would make this before + 1400. The entry for 77777, which no table
        // knows, must not hold up the entries around it either: 13011_2 comes after it and still
        // arrives as 2.
        EXPECT_EQ(gold(), before + 700);
        EXPECT_EQ(countOf(item::kHide), 2);

        driver.wait(1);
        // The title is read before the tap, then compared with the detail page, so a row that
        // shows one quest but opens another is caught.
        const std::string shown = driver.textOf("lc_task_name#0");
        driver.tap("lc_task_name#0");
        EXPECT_EQ(shown, "Quest 291");
        EXPECT_EQ(driver.textOf("lc_detail_title"), shown);
    });
}

TEST(QuestLog, HasARowForEachTaskWheneverTheListChanges) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openFromHud(driver, "btn_renwu");
        const auto* list = Driver::find<engine::ListView>("main_task_list");
        // The count is taken from the list itself, so quests that a new game already has do not
        // matter; only the growth by one does.
        const int rows = list->getItemCount();
        addQuest(kQuest, 1, "20000_1", "10000_1");
        TaskManager::dispatchContentChangeEvent();
        EXPECT_EQ(list->getItemCount(), rows + 1);

        // One that has not finished opening has no rows yet.
        const TaskDialog* unopened = TaskDialog::create();
        // The second dialog was created but never put on screen. It must answer the event with the
        // full list, rows + 1, and not with just the newly added quest.
        TaskManager::dispatchContentChangeEvent();
        EXPECT_EQ(unopened->require<engine::ListView>("main_task_list")->getItemCount(), rows + 1);
    });
}

TEST(QuestLog, KeepsARewardThatFitsNowhere) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // The empty count is asked again after each gift, so the loop ends when the container has
        // no slot left. That relies on each 21003 taking a slot of its own. The warehouse is
        // filled too, so that it cannot take the reward instead of the bag.
        for (const EContainerType container : {ContainerBag, ContainerWareHouse}) {
            while (ItemGOManager::getInstance()->getEmptyCount(container) > 0) give(21003, 1, container);
        }
        // The gold entry stands before the item that needs a slot, so paying entry by entry
        // without checking for room first would show up as 700 extra gold.
        addQuest(kQuest, 1, "20000_1", "10000_700:21005");
        const int before = gold();
        openFromHud(driver, "btn_renwu");
        driver.tap("LC_btn_get_reward#0");
        driver.tap("LC_yes_btn");
        driver.waitFor("Bag");
        EXPECT_EQ(gold(), before);
        // The refused reward must leave the quest completed and unpaid, so that it can be
        // collected once there is room.
        EXPECT_TRUE(TaskManager::getInstance()->hasCompletedTask());
    });
}

TEST(QuestLog, PagesThroughStoriesAndReturnsToWhereItCameFrom) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Three targets give only two story pages, for 100 and 101. 13011 has none, which is why
        // the second tap to the right must leave the name as it was.
        addQuest(kQuest, 0, "100_1:101_1:13011_1", "10000_1");
        openFromHud(driver, "btn_renwu");
        driver.tap("lc_task_name#0");
        driver.tap("task_icon_01");
        EXPECT_FALSE(Driver::sees("Button_left"));
        const std::string first = driver.textOf("lc_item_name");
        driver.tap("Button_right");
        const std::string second = driver.textOf("lc_item_name");
        driver.tap("Button_right");
        EXPECT_NE(first, second);
        EXPECT_EQ(driver.textOf("lc_item_name"), second);
        EXPECT_FALSE(Driver::sees("Button_right"));
        // The story was opened from the detail page, so going back must lead there and not to the
        // list.
        driver.tap("btn_Back_Detail");
        EXPECT_TRUE(Driver::sees("lc_detail_title"));
    });
}

// One reward is centred, four sit at the layout's place, and a longer strip stays where the last one was.
TEST(QuestLog, CentresAShortRewardStripAndLeavesALongOneWhereItStands) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        addQuest(kQuest, 1, "20000_1", "9999_1:10000_1:10001_1:10011_1");
        addQuest(kQuest + 1, 1, "20000_1", "10000_1");
        addQuest(kQuest + 2, 1, "20000_1", "9999_1:10000_1:10001_1:10011_1:10012_1");
        openFromHud(driver, "btn_renwu");
        auto* strip = Driver::find("TaskDialog")->require<engine::ListView>("equip_list");
        // Finds the row by its title, because the order of the three quests in the list is not
        // taken for granted. The position is read while the detail page is open, and the page is
        // closed again so that the next call finds the list.
        const auto open = [&](int quest) {
            for (int row = 0; row < 3; ++row) {
                if (driver.textOf("lc_task_name#" + std::to_string(row)) != "Quest " + std::to_string(quest)) continue;
                driver.tap("lc_task_name#" + std::to_string(row));
                const float x = strip->getPositionX();
                driver.tap("btn_Back");
                return x;
            }
            ADD_FAILURE() << "no row for quest " << quest;
            return 0.0f;
        };
        // The order of the three calls matters. Four rewards give the layout's own position, one
        // reward moves the strip, and only then can five rewards show that they leave it where it
        // was moved to.
        const float origin = open(kQuest);
        const float centred = open(kQuest + 1);
        // Must be read before the next quest is opened, while the strip still holds the single
        // reward that was centred.
        const float cell = strip->getItem(0)->getContentSize().width;
        // Half of the unused width is added: a strip 400 wide with a cell of 100 would move right
        // by 150.
        EXPECT_FLOAT_EQ(centred, origin + (strip->getContentSize().width - cell) / 2);
        EXPECT_FLOAT_EQ(open(kQuest + 2), centred);
        EXPECT_EQ(strip->getItemCount(), 5);
    });
}

// A piece's level stays a mark in the reward's corner where the language writes it long.
TEST(QuestLog, ARewardsLevelKeepsToItsCornerInEveryLanguage) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        addQuest(kQuest, 1, "20000_1", "21005_50");
        // The dialog is closed and opened again in each round, so its labels are built with the
        // language just switched to.
        for (const char* language : {"en", "kr", "ru"}) {
            ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
            openFromHud(driver, "btn_renwu");
            driver.tap("lc_task_name#0");
            const std::string level = kit::levelText(50);
            ASSERT_TRUE(driver.waitFor("=" + level)) << language;
            const auto* label = Driver::find<engine::Label>("=" + level);
            const engine::Rect frame = label->getParent()->require("bg")->getBoundingBox();
            // The label may reach no further left than 30% into the frame: with a frame from 0 to
            // 100, its left edge must be at 30 or more. The font size check below keeps a long
            // text from meeting this by becoming tiny.
            EXPECT_GE(label->getBoundingBox().minX(), frame.minX() + 0.3f * frame.size.width) << language;
            EXPECT_GE(label->getFontSize(), 14) << language;
            driver.tap("btn_Back");
            driver.tap("TaskDialog/btnClose");
        }
        // The string manager is shared by the whole test program, so later tests would otherwise
        // run in Russian.
        StringManager::sharedInstance()->switchPack("en");
    });
}

// A story shorter than its view keeps its own height; the row's read button marks the way back to the list.
TEST(QuestLog, AShortStoryKeepsItsHeightAndGoesBackWhereItWasOpened) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // The table hands out a const entry, and the cast lets the test shorten the story in
        // place. This must happen before the story is opened.
        auto* note = const_cast<baseItemInfo*>(GameData::getItemInfoFromMap(100));
        ASSERT_TRUE(note);
        note->quest_info = "A short note.";
        addQuest(kQuest, 0, "100_1", "10000_1");
        openFromHud(driver, "btn_renwu");
        engine::Node* dialog = Driver::find("TaskDialog");
        driver.tap("main_task_list/lc_task_name#0");
        driver.tap("Btn_detail_read");
        auto* view = dialog->require<engine::ScrollView>("scroll_desc");
        const auto* story = view->require("contentText");
        auto* back = dialog->require("btn_Back_Detail");
        const float height = story->getContentSize().height;
        const float viewHeight = view->getContentSize().height;
        ASSERT_GT(height, 0);
        ASSERT_LT(height, viewHeight);
        // The inner height is cut to a whole number: a story 37.5 high gives 37.
        EXPECT_EQ(view->getInnerContainerSize().height, static_cast<int>(height));
        // The difference is cut to a whole number before the view's height is added back. With a
        // story of 37.5 in a view of 200, -162.5 becomes -162 and y is 38, not 37.5.
        EXPECT_EQ(story->getPosition(),
                  engine::Vec2(10, static_cast<float>(static_cast<int>(height - viewHeight)) + viewHeight));
        EXPECT_NE(back->getTag(), 101);
        driver.tap("btn_Back_Detail");
        EXPECT_TRUE(Driver::sees("lc_detail_title"));

        // Setting the state directly skips the payment and gives the row its read button, from
        // which the story is opened without passing through the detail page.
        TaskManager::getInstance()->loadTaskModel()->getTaskById(kQuest)->setTaskState(TaskObject::STATE_REWARDED);
        driver.tap("btn_Back");
        driver.tap("LC_btn_meanLine");
        driver.tap("main_task_list/Btn_read#0");
        EXPECT_EQ(back->getTag(), 101);
        driver.tap("btn_Back_Detail");
        // The tag must be cleared on the way back. A leftover 101 would send a story opened later
        // from a detail page to the list.
        EXPECT_EQ(back->getTag(), 0);
        EXPECT_FALSE(Driver::sees("lc_detail_title"));
    });
}

}  // namespace
