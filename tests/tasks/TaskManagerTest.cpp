/*
 * Checks the task rules on the model, without the quest log's dialog. The fixture adds a hunt and
 * an errand, and the tests feed them kills, drops, returns to the castle and passing days through
 * the task manager. Results are mostly read after a reload, so they show what reached the save.
 * Bounties need a high enough discovery level first and then go through posting, acceptance,
 * expiry and removal.
 */
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "tasks/TaskManager.h"
#include "tests/model/ModelFixture.h"
#include "ui/LocalText.h"

namespace {

// Gives each test two quests on level 2, with the player on that level in a random map, so that
// progress counts unless a test changes the level or the mode.
class Tasks : public ModelFixture {
protected:
    static constexpr int kHunt = 290;
    static constexpr int kErrand = 291;
    static constexpr int kOoze = 20000;
    static constexpr int kLevel = 2;

    Tasks() {
        startInCastle();
        // Two kills are needed, so there is a state between started and done. Level 9999 is not in
        // the tables and must simply be passed over.
        GameData::addTaskInfo2Map({.quest_id = kHunt, .level = "2:9999", .type = 1, .condition = "20000_2"});
        GameData::addTaskInfo2Map({.quest_id = kErrand, .level = "2", .type = 0, .condition = "100_2"});
        tasks().assignNewTasks({kHunt, kErrand});
        tasks().loadTaskData();
        player().savePlayingLevel(kLevel);
        MapManager::getInstance()->setMapMode(enumMapMode::Random);
    }

    static TaskManager& tasks() { return *TaskManager::getInstance(); }

    // As the save has it.
    static TaskObject* stored(int id) {
        // Reloading first drops whatever was changed in memory but not saved.
        tasks().loadTaskData();
        return tasks().loadTaskModel()->getTaskById(id);
    }

    // Raises the discovery level one step at a time, unlocking the next level before completing
    // the current one. From 1 to 3 it unlocks 2, completes 1, unlocks 3 and completes 2. If the
    // level is already reached, nothing happens.
    static void discover(int level) {
        for (int next = player().getDiscoveryLv(); next < level; ++next) {
            player().setUnLockLevel(next + 1);
            player().setCompleteLevel(next);
        }
    }

    // Returns the first live bounty after a reload, or null if none was posted.
    static TaskObject* postBounty(WantedLevel tier, int expiredDay) {
        tasks().generateWantedTasks(tier, expiredDay);
        tasks().loadTaskData();
        for (TaskObject* task : tasks().loadTaskModel()->getTasks()) {
            if (task_id::isLiveWanted(task->getTaskId())) return task;
        }
        return nullptr;
    }
};

// A boss's rank follows its name in brackets as the language writes them.
TEST_F(Tasks, AQuestNamesARankedTargetWithItsRankInTheLanguagesBrackets) {
    constexpr int kBoss = 20099;
    // A copy of a known actor with only the id and the quality changed, so everything else the
    // name needs is in place.
    actorConfigInfo boss = *GameData::getActorInfoFromMap(kOoze);
    boss.id = kBoss, boss.quality = 3;
    GameData::addActorInfo2Map(kBoss, boss);
    GameData::addTaskInfo2Map({.quest_id = 292, .level = "2", .type = 1, .condition = "20099_1"});
    tasks().assignNewTasks({292});
    TaskObject* task = stored(292);
    ASSERT_NE(task, nullptr);
    for (const auto& [language, form] : {std::pair{"en", "%s\u00a0(%s)"}, {"kr", "%s(%s)"}, {"jp", "%s（%s）"}}) {
        // The same task object is asked in each language, so a name kept from the first call would
        // fail in the second round.
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        const std::string rank = ConfigManager::sharedInstance()->getMonsterCharactor("m_quality_3");
        EXPECT_EQ(task->getTargetName(), engine::formatText(form, localName(boss), rank)) << language;
    }
    StringManager::sharedInstance()->switchPack("en");
}

TEST_F(Tasks, OpenRewardLevelsAreFilledInEntryByEntry) {
    TaskObject* task = stored(kHunt);
    const std::string level = std::to_string(DropsManager::getTaskRewardLv(kHunt, kOoze));
    // Each open entry is also a piece of the text of another.
    task->setRewardStr("10000_21003:21003:21005_1:21005_17:12010:1_2_3");

    // Just the bare 21003 and the 21005_1 take the level. Replacing text blindly would also hit
    // the amount in 10000_21003 and the start of 21005_17.
    EXPECT_EQ(task->getRewardStr(), "10000_21003:21003_" + level + ":21005_" + level + ":21005_17:12010:1_2_3");
    // When an id comes twice, the first entry counts, so 21005_17 is ignored. The bare 12010
    // counts as 1, and 1_2_3 has too many parts and is left out.
    const TaskObject::Counts expected{{10000, 21003}, {12010, 1}, {21003, std::stoi(level)}, {21005, std::stoi(level)}};
    EXPECT_EQ(task->getRewards(), expected);
}

TEST_F(Tasks, KillsCountOnlyInTheQuestsLevelsAndOutsideTheTutorial) {
    // Each of the two kills breaks one condition: the first is on level 3, the second on the right
    // level but in the tutorial. The count must still be 0.
    player().savePlayingLevel(kLevel + 1);
    tasks().checkMonsterTask(kOoze);
    player().savePlayingLevel(kLevel);
    MapManager::getInstance()->setMapMode(enumMapMode::Tutorial);
    tasks().checkMonsterTask(kOoze);
    EXPECT_EQ(stored(kHunt)->getAcquireCount(kOoze), 0);

    MapManager::getInstance()->setMapMode(enumMapMode::Random);
    tasks().checkMonsterTask(kOoze);
    EXPECT_EQ(stored(kHunt)->getTaskState(), TaskObject::STATE_NEW);
    tasks().checkMonsterTask(kOoze);
    // A kill beyond the goal must not push the count past 2.
    tasks().checkMonsterTask(kOoze);
    EXPECT_EQ(stored(kHunt)->getTaskState(), TaskObject::STATE_COMPLETED);
    EXPECT_EQ(stored(kHunt)->getAcquireCount(kOoze), 2);
}

TEST_F(Tasks, ATaskItemDropsOnceIsCreditedAtEachReturnAndGoesWhenNotNeeded) {
    std::vector<int> drops;
    // The same vector is passed to all three calls. Level 22 adds nothing, the first call on level
    // 2 adds 100, and the repeat adds nothing because that drop is already noted.
    tasks().dropItems(kLevel + 20, DROP_BOSS, drops);
    tasks().dropItems(kLevel, DROP_BOSS, drops);
    tasks().dropItems(kLevel, DROP_BOSS, drops);
    EXPECT_EQ(drops, std::vector{100});

    items().tryAddItemGO(icon(100), ContainerBag);
    // With the note of the drop cleared, only the item in the bag can be the reason why no further
    // one is needed.
    tasks().clearDroppedItems();
    EXPECT_FALSE(tasks().isNeedToDropTaskItem(100));
    tasks().checkTaskStatus();
    EXPECT_TRUE(TaskManager::isItemInBag(100));
    // The errand asks for two. The one item in the bag is credited at both returns, 1 and then 2,
    // and is taken away when the second completes the quest.
    tasks().checkTaskStatus();
    EXPECT_FALSE(TaskManager::isItemInBag(100));
    EXPECT_EQ(stored(kErrand)->getTaskState(), TaskObject::STATE_COMPLETED);
}

TEST_F(Tasks, AQuestIsHandedOutOnceWhenItsFirstLevelOpens) {
    tasks().checkNewTask(2);
    EXPECT_FALSE(TaskManager::existTask(3));
    tasks().checkNewTask(3);
    TaskObject* task = stored(3);
    task->setTaskState(TaskObject::STATE_REWARDED);
    task->saveDB();
    // Cleared so that the flag checked at the end can only come from the second call for level 3.
    tasks().setHasNewTask(false);

    tasks().checkNewTask(3);
    EXPECT_EQ(stored(3)->getTaskState(), TaskObject::STATE_REWARDED);
    EXPECT_FALSE(tasks().getHasNewTask());
}

TEST_F(Tasks, UnknownLevelsAreSkippedAndAnUnknownTaskStaysOnlyInTheSave) {
    EXPECT_EQ(stored(kHunt)->getRecommendLv(), GameData::getDungeonEntranceFloor(kLevel)->difficult_lv);
    tasks().assignNewTask(299);
    EXPECT_EQ(stored(299), nullptr);
    // The id is written to the save even though no table describes it; the model just makes no
    // object for it.
    EXPECT_TRUE(TaskManager::existTask(299));
}

TEST_F(Tasks, EveryTierGivesABountyThatCanBeHuntedAtEveryDiscoveryLevel) {
    for (int level = kWantedUnlockLevel; level <= kMaxDiscoveryLevel; ++level) {
        // Levels rise with the loop, so each round adds only the step that is missing.
        discover(level);
        for (WantedLevel tier = 0; tier < kWantedTierCount; ++tier) {
            SCOPED_TRACE(testing::Message() << "tier " << tier << " at " << level);
            std::vector<baseTaskInfo> templates;
            GameData::getWantedTaskByQuality(tier, templates);
            // The bounty is built straight from its template, without posting it, so the rounds do
            // not fill the task list.
            TaskObject* bounty = TaskObject::create(templates.at(0).quest_id);
            ASSERT_TRUE(bounty->createWantedTask(60));
            EXPECT_GE(bounty->getRewards().size(), 2u);
            for (const int ground : bounty->getTargetLevels()) {
                // Kills count only where the party can go, so the level must be both a random map
                // and unlocked.
                EXPECT_EQ(GameData::getDungeonEntranceFloor(ground)->refresh, static_cast<int>(enumMapMode::Random));
                EXPECT_TRUE(player().isUnLockLevel(ground));
            }
        }
    }
}

TEST_F(Tasks, NoBountyIsMadeTooEarlyOrWithoutATemplate) {
    EXPECT_EQ(postBounty(0, 60), nullptr);
    discover(kWantedUnlockLevel);
    // Tiers run from 0 to kWantedTierCount - 1, so this is the first one without a template.
    // Together with the posting that came too early, it makes the two problems expected below.
    EXPECT_EQ(postBounty(kWantedTierCount, 60), nullptr);
    EXPECT_EQ(takeProblems().size(), 2u);
    EXPECT_FALSE(tasks().getHasNewWanted());
}

TEST_F(Tasks, ABountyCountsWhileAcceptedThenRetiresAndIsRemoved) {
    discover(30);
    TaskObject* bounty = postBounty(0, player().getDay() + 1);
    const int id = bounty->getTaskId();
    const int ground = bounty->getTargetLevels().front();
    EXPECT_EQ(tasks().getValidWantedTask(ground), nullptr);
    bounty->setTaskState(TaskObject::STATE_ACCEPTED);
    EXPECT_EQ(tasks().getValidWantedTask(ground), bounty);

    // The bounty was posted to expire on the next day, and it no longer counts once that day
    // begins.
    player().addDay(1);
    EXPECT_EQ(tasks().getValidWantedTask(ground), nullptr);
    tasks().clearWantedTasks(CLEAR_EXPIRED_RETIRED);
    // Retires the expired bounty by moving it to id + 1000. The clearing before it must come
    // first, or the bounty would be removed in the same round instead of staying for one more.
    tasks().exchangeWantedTaskId();
    EXPECT_FALSE(TaskManager::existTask(id));
    ASSERT_NE(stored(id + 1000), nullptr);
    EXPECT_EQ(stored(id + 1000)->getTargetLevels().front(), ground);

    tasks().clearWantedTasks(CLEAR_EXPIRED_RETIRED);
    EXPECT_FALSE(TaskManager::existTask(id + 1000));
    // Clearing bounties must leave ordinary quests alone.
    EXPECT_TRUE(TaskManager::existTask(kHunt));
}

}  // namespace
