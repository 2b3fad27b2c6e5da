// Runs that are interrupted, and run files that are damaged.

#include <filesystem>

#include "android/scrollmap.pb.h"
#include "battle/actor/RoundActor.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/MsgInfoBox.h"

using namespace engine;
using namespace dungeon;
using namespace play;

namespace {

using Script = std::function<void(Driver&, Explorer&)>;

constexpr int kEventsOpen = 12;
constexpr int kTollEvent = 7002;  // its first answer costs gold and has a result text

// The scripts that play this level name its nodes by type with first(), so the chest, the lever,
// the stairs and the group must stay the first of their kind here. The lever and the gate on the
// upper floor share the number 1. The level is added afresh in each of the two games of
// expectSameAfterRestart, because the second game has to know it before it takes up the saved run.
int addLevel() {
    return addTestLevel({{"<|main_door|chest(202)", "controller(1)|up_door|", "|group(20000:20100:20200)|>"},
                         {"<|control_door(1)|", "|down_door|>"}},
                        enumLevelCompleteType::ClearAll, kEventsOpen);
}

// All that a player could tell apart after a restart.
std::string describeRun() {
    const ScrollMapScene& scene = Explorer::scene();
    const MapManager& map = mapModel();
    // This line has to end with the party's own gold and a line break.
    // APaidAnswerIsNotChargedAgain looks for " %d gold\n" in the saved text, and the figure for
    // gold still to find does not match that, since other words follow it. The layer's position is
    // cut to whole points, so a fraction lost in saving makes no difference.
    std::string state = formatText("floor %d at %d, %d rooms seen, %d gold to find, %d gold\n", scene.getcurrentFloor(),
                                   static_cast<int>(scene.getCurrentFloorLayer()->getPositionX()), map.getCheckedRoom(),
                                   drops().getLeftMoney(), profile().getGold());
    for (const auto& [key, nodes] : map.getDungeonContainer()) {
        // On an endless run the container can hold other floors than the one the party stands on.
        // Those are left out, so that the comparison covers just the current floor.
        if (map.isEndless() && key != scene.getcurrentFloor()) continue;
        for (const ScrollMapNode* node : nodes) {
            // A node without an item object, or with an empty one, leaves `found` null and is
            // written with count 0 and quality 0. Nothing is skipped, so a node that loses its
            // item over a restart shows up as a changed line.
            ItemObject* found = node->getItemGameObject() ? node->getItemGameObject()->getItem() : nullptr;
            const EquipmentObject* piece = found ? found->asEquipment() : nullptr;
            state += formatText("%d: type %d unit %d at %d, used %d, unlocked %d, fighting %d, %d of quality %d", key,
                                node->getType(), node->getUnitId(), static_cast<int>(node->getPositionX()),
                                node->getIsUsed(), node->getIsUnlocked(), node->getIsChildInBattle(),
                                found ? found->getCount() : 0, found ? found->getQuality() : 0);
            // Properties are written for equipment alone. They are rounded to whole numbers, so a
            // piece with luck 7 and penetration 3 adds " with luck 7 and penetration 3" to its
            // node's line.
            if (piece) state += formatText(" with luck %.0f", piece->getProperty(EnumBaseProperty::Luck));
            if (piece) state += formatText(" and penetration %.0f", piece->getProperty(EnumBaseProperty::Penetration));
            state += "\n";
        }
    }
    for (const RoundActor* fighter : scene.everyone()) {
        state += formatText("%d in slot %d with %.0f\n", fighter->getUnitID(), fighter->getStandingSlot(),
                            fighter->getCurrentHP());
    }
    return state;
}

// Plays `before`, restarts the game, checks that the run is as it was left, and plays `after`.
void expectSameAfterRestart(const Script& before, const Script& after, int level = 0) {
    // Both games share this folder, which is how the second finds what the first saved. The note
    // with the described state lies in it as well and outlives the first game's scene and models.
    const TempFolder save;
    const std::string note = save.path() + "/state.txt";
    playGame(save, [&](Driver& driver) {
        enterCastle(driver, kEventsOpen);
        Explorer party(driver);
        // Level 0 stands for the level of addLevel(). Any other number is taken as it is, as the
        // endless test does.
        party.setOut(level != 0 ? level : addLevel());
        before(driver, party);
        // The note is written as the last act of the first game, with the scene still up, because
        // describeRun() reads the live scene and map.
        files::write(note, describeRun());
    });
    playGame(save, [&](Driver& driver) {
        addLevel();
        Explorer party(driver);
        driver.tap("startButton");
        // Both conditions are needed: describeRun() reads the scene, so the scene has to exist and
        // to be running. The state is then compared before `after` gets a chance to change
        // anything.
        ASSERT_TRUE(
            driver.waitUntil([] { return mapModel().getMainScene() && Explorer::scene().isRunning(); }, "the run"));
        EXPECT_EQ(describeRun(), files::read(note));
        driver.waitFor("ScrollMapScene");
        after(driver, party);
    });
}

TEST(Resume, KeepsLootLeversAndLinks) {
    expectSameAfterRestart(
        [](Driver& driver, Explorer& party) {
            party.use(first(NodeType::chest));
            party.use(first(NodeType::controller));
            party.use(first(NodeType::up_door));
            // Luck and penetration are set by hand so that the two figures are known and not left
            // to the draw. If either were lost in the saved run, the piece's line in describeRun()
            // would differ.
            EquipmentObject* piece = DropsManager::getFixLevelEquipment(4, IQEpic, enumDropFrom::DFEvent, 0);
            piece->setProperty(EnumBaseProperty::Luck, 7);
            piece->setProperty(EnumBaseProperty::Penetration, 3);
            presentation().dropItems({1200, 0}, {ItemObject::create(item::kGold, 345), piece});
            driver.wait(2);
        },
        [](Driver&, Explorer& party) {
            // The party was left on floor 1 by the up_door. Coming back to floor 0 through the
            // down_door shows that the link between the two nodes was restored and not just the
            // nodes themselves.
            party.use(first(NodeType::down_door));
            EXPECT_EQ(Explorer::scene().getcurrentFloor(), 0);
        });
}

TEST(Resume, InAHiddenRoom) {
    expectSameAfterRestart(
        [](Driver&, Explorer& party) {
            party.use(first(NodeType::controller));
            ScrollMapNode* door = first(NodeType::hide_door_in);
            // The flag has to be set before addTouchEventByType(), which decides from the node's
            // state whether it can be touched. A locked way in would stay dead to the touch, and
            // party.use() would have nothing to act on.
            door->setIsUnlocked(true);
            Explorer::scene().addTouchEventByType(door);
            party.use(door);
            // Hidden rooms are filed under keys from kFloorsPerKey upwards, so this proves that
            // the party is inside one before the game is closed.
            ASSERT_GE(Explorer::scene().getcurrentFloor(), MapManager::kFloorsPerKey);
        },
        [](Driver&, Explorer& party) {
            party.use(first(NodeType::hide_door_out));
            EXPECT_NEAR(Explorer::partyX(), first(NodeType::hide_door_in)->getPositionX(), 20);
        });
}

TEST(Resume, InTheMiddleOfABattle) {
    expectSameAfterRestart(
        [](Driver& driver, Explorer& party) {
            party.walkTowards(first(NodeType::group)->getPositionX());
            // Automatic fighting carries the battle into its second round without any orders. It
            // is switched off again so that the battle comes to rest at a hero's turn, a still
            // moment that can be described and compared.
            control().setIsAutoFight(true);
            driver.waitUntil([] { return control().getRoundCount() >= 2; }, "the second round", 120);
            control().setIsAutoFight(false);
            driver.waitUntil(
                [] { return control().getControlActor()->getRoundState() == enumRoundState::WaitingForPlayer; },
                "a hero's turn");
        },
        [](Driver& driver, Explorer& party) {
            party.winBattle();
            EXPECT_EQ(mapModel().getMonsterCount(false), 0);
            EXPECT_TRUE(driver.waitFor("btn_gohome"));
        });
}

TEST(Resume, APaidAnswerIsNotChargedAgain) {
    expectSameAfterRestart(
        [](Driver& driver, Explorer&) {
            const int before = profile().getGold();
            Explorer::scene().triggerAccident(kTollEvent, true, -1);
            driver.tap("answer_0/button");
            // Without a real charge the second half would prove nothing, so the script stops here
            // if the answer cost no gold.
            ASSERT_LT(profile().getGold(), before);
        },
        [](Driver& driver, Explorer&) {
            // This is the note that expectSameAfterRestart wrote, reached through the game's own
            // writable folder. The result text is confirmed first and the purse compared after it,
            // so a second charge on closing the text would show as a sum that the note does not
            // contain.
            const std::string left = *files::read(files::writablePath() + "state.txt");
            driver.tap("LC_Button_confirm");
            EXPECT_NE(left.find(formatText(" %d gold\n", profile().getGold())), std::string::npos);
            int choice = -1;
            EXPECT_EQ(control().getCurrentAccident(choice), 0);
        });
}

TEST(Resume, ADevicesAnswerReplaysNoOldEvent) {
    expectSameAfterRestart(
        [](Driver& driver, Explorer& party) {
            Explorer::scene().triggerAccident(kTollEvent, true, -1);
            party.settle();
            // The copy keeps the answers of the toll event under an id of its own and is shown
            // through the UI directly, not through triggerAccident(). The run's last recorded
            // event therefore stays the older one, which must not come back as a question after
            // the restart.
            baseDialogInfo question = *GameData::getDialogInfoFromMap(kTollEvent);
            question.id = 6999;
            GameData::addDialogInfo2Map(question);
            ui().showQuestionDialog(question.id);
            driver.tap("answer_0/button");
            ASSERT_TRUE(driver.sees("LC_Button_confirm"));
        },
        [](Driver& driver, Explorer&) { EXPECT_FALSE(driver.sees("QuestionDialog")); });
}

TEST(Resume, OnAnEndlessFloor) {
    // The door is looked up anew on each call, since every climb changes the current floor and
    // with it the nodes.
    const auto climb = [](Explorer& party) {
        party.use(mapModel().getMapNodeByType(Explorer::scene().getcurrentFloor(), NodeType::up_door));
    };
    expectSameAfterRestart(
        [&](Driver&, Explorer& party) {
            climb(party);
            climb(party);
        },
        [&](Driver&, Explorer& party) {
            // Two climbs before the restart and one after it make three. A count that began again
            // on resuming would read 1 here.
            climb(party);
            EXPECT_EQ(mapModel().getCurrentUnmitedFloor(), 3);
        },
        level::kEndless.front());
}

bool blessingWasToasted() {
    const std::string gained = kit::mapText("gainBless");
    // The text is cut before its first placeholder, because the name of the blessing is filled in
    // there. "You gain %s", for example, would be searched for as "You gain ". With no placeholder
    // the whole text is the prefix.
    const std::string prefix = gained.substr(0, gained.find('%'));
    return std::ranges::any_of(ui().getPendingToasts(),
                               [&](const MsgInfoBox* toast) { return toast->getMessage().text.starts_with(prefix); });
}

TEST(Resume, AnEndlessRunIsCursedAgainAndTheCurseIsNeverAnnounced) {
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver, kEventsOpen);
        // The mode is saved as well as set, since the second game starts from what is on disk.
        profile().setDiffcultMode(enumDifficultMode::Hell);
        profile().saveDifficultMode();
        Explorer(driver).setOut(level::kEndless.back());
        EXPECT_EQ(control().getBlessCount(enumBless::GreaterCurse), 1);
        EXPECT_FALSE(blessingWasToasted());
    });
    playGame(save, [&](Driver& driver) {
        Explorer(driver).resume();
        // Resuming adds a curse to the one that the saved run already carries: 1 on setting out, 2
        // after one restart.
        EXPECT_EQ(control().getBlessCount(enumBless::GreaterCurse), 2);
        EXPECT_FALSE(blessingWasToasted());
    });
}

// A level of one room: the gate, one monster group and the end wall.
int addOneFightLevel(enumLevelCompleteType goal) {
    return addTestLevel({{"<|main_door|", "||group(20000:20100)", "||>"}}, goal);
}

TEST(Resume, AGoalMetBeforeTheBattleStaysMetAfterAnEscape) {
    const TempFolder save;
    // This goal is met as soon as the party sets out, which is why btn_continue can be tapped
    // before any fight. The level function is called in both games, as the resumed run needs the
    // same level.
    const auto addOpenLevel = [] { return addOneFightLevel(enumLevelCompleteType::KillBoss); };
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addOpenLevel());
        driver.tap("btn_continue");
        party.walkTowards(first(NodeType::group)->getPositionX());
        waitForOrders(driver);
    });
    playGame(save, [&](Driver& driver) {
        addOpenLevel();
        Explorer party(driver);
        party.resume();
        waitForOrders(driver);
        // Ending the battle directly avoids the button and its draw, so the escape is certain. The
        // monsters are still there afterwards, and yet the corner has to offer "complete", not
        // "huicheng".
        Explorer::scene().onBattleStop(EBattleResult::Escaped);
        party.settle();
        EXPECT_TRUE(driver.sees("complete"));
        EXPECT_FALSE(driver.sees("huicheng"));
    });
}

// The saved run forgets a group beaten where a portal set the party down.
TEST(Resume, AGroupBeatenAtAPortalsFarEndStaysBeaten) {
    const TempFolder save;
    const auto addPortalLevel = [] {
        // The two portals are paired by the number 1 across the floors. The "#" sets the group
        // down at the same place as the portal, so the party arrives among the monsters.
        return addTestLevel({{"<|main_door|portal(1)", "||>"}, {"<|portal(1)#group(20000:20100)|", "||>"}},
                            enumLevelCompleteType::FindExit);
    };
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addPortalLevel());
        party.use(mapModel().getMapNodeByType(0, NodeType::portal));
        ASSERT_EQ(Explorer::scene().getcurrentFloor(), 1);
        party.walkTowards(first(NodeType::group)->getPositionX());
        party.winBattle();
        party.settle();
        ASSERT_EQ(mapModel().getMonsterCount(false), 0);
    });
    playGame(save, [&](Driver& driver) {
        addPortalLevel();
        Explorer party(driver);
        party.resume();
        EXPECT_EQ(Explorer::scene().getcurrentFloor(), 1);
        EXPECT_EQ(mapModel().getMonsterCount(false), 0);
        EXPECT_TRUE(nodesOfType(NodeType::group).empty());
    });
}

// The fight that met the goal is won, and the game closes while the party walks back, before the panel is up.
TEST(Resume, TheLevelCompletePanelThatWaitedComesUpOnTheNextStart) {
    const TempFolder save;
    const auto addOneFight = [] { return addOneFightLevel(enumLevelCompleteType::ClearAll); };
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addOneFight());
        party.walkTowards(first(NodeType::group)->getPositionX());
        party.winBattle();
        // These two checks pin the moment at which the game closes. If the party were already back
        // or the panel already up, the restart would test another case than the waiting panel.
        ASSERT_NE(control().getPlayerAction(), PlayerAction::Idle) << "the party is still on its way back";
        ASSERT_FALSE(driver.sees("btn_gohome"));
    });
    playGame(save, [&](Driver& driver) {
        addOneFight();
        Explorer(driver).resume();
        EXPECT_TRUE(driver.waitFor("btn_gohome"));
    });
}

// ---- Damage

TEST(RunFile, ACutOrGarbledOneLeadsToTheSettlement) {
    // The first damage keeps half of the bytes, so that the file breaks off. The second leaves a
    // well-formed message with a floor number that the level does not have. The file is a message
    // plus one closing line break, so that byte is taken off before parsing and put back after
    // serializing.
    const std::function<std::string(const std::string&)> damages[] = {
        [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); },
        [](const std::string& bytes) {
            rogue::DungeonInfo run;
            run.ParseFromString(bytes.substr(0, bytes.size() - 1));
            run.set_current_floor(77);
            return run.SerializeAsString() + '\n';
        },
    };
    for (const auto& damage : damages) {
        // Each damage gets a folder of its own, so the second starts from a fresh run and not from
        // what the first settlement left behind. The file is changed between the two games, when
        // neither has it in use.
        const TempFolder save;
        playGame(save, [](Driver& driver) {
            enterCastle(driver);
            Explorer(driver).setOut(1);
        });
        const std::string path = save.path() + "/scroll_map_info";
        files::write(path, damage(*files::read(path)));
        playGame(save, [](Driver& driver) {
            driver.tap("startButton");
            driver.waitFor("SettlementScene");
        });
    }
}

TEST(RunFile, WhateverPassesTheCheckCanBeShown) {
    playGame([](Driver& driver) {
        enterCastle(driver, kEventsOpen);
        Explorer(driver).setOut(addLevel());
        const std::string path = mapModel().getSavePath();
        const std::string whole = *files::read(path);

        int shown = 0;
        for (int round = 0; round < 150; ++round) {
            // An empty scene takes the dungeon's place before MapManager::destroy(), so that no
            // dungeon scene goes on running over the map that is about to be destroyed.
            director().replaceScene(Scene::create());
            driver.step(2);
            // Each round starts from the whole file again and changes a single byte. The damages
            // do not add up over the 150 rounds.
            std::string bytes = whole;
            bytes[random::index(static_cast<int>(bytes.size()))] = static_cast<char>(random::index(128));
            files::write(path, bytes);

            MapManager::destroy();
            // A file that is refused here is not the matter of this test. One that is accepted has
            // to survive loading, being drawn and a touch on the screen.
            if (!mapModel().tryLoadMapFile()) continue;
            mapModel().loadDungeonInfo();
            director().replaceScene(ScrollMapScene::createScene());
            driver.wait(0.4f);
            driver.hold(Vec2{winSize().width - 72, 115}, 0.3f);
            ++shown;
        }
        // If nearly every file were refused, the loop would show next to nothing and still pass,
        // so more than 20 of the 150 have to reach the screen.
        EXPECT_GT(shown, 20);
        driver.takeProblems();  // unknown units and unpaired doors are reported, as they should be
    });
}

TEST(RunFile, ItsRecordsCountWhateverItsCountsClaim) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        Explorer(driver).setOut(addLevel());
        presentation().dropItems({1200, 0}, {ItemObject::create(item::kGold, 345)});
        driver.wait(2);
        const std::string path = mapModel().getSavePath();
        const std::size_t objects = mapModel().getNodes(0).size();
        director().replaceScene(Scene::create());
        driver.step(2);

        const std::string bytes = *files::read(path);
        rogue::DungeonInfo run;
        ASSERT_TRUE(run.ParseFromString(bytes.substr(0, bytes.size() - 1)));
        // Both counts are far above the number of records that follow them. The loader has to
        // arrive at the same number of nodes as before, and the gold, saved without its count, has
        // to read as 1 and not as the 345 that was dropped.
        run.set_hiding_room_count(50);
        run.mutable_floors(0)->set_node_count(500);
        // As in a file from before items kept their counts.
        for (rogue::MapNode& node : *run.mutable_floors(0)->mutable_nodes()) node.clear_count();
        files::write(path, run.SerializeAsString() + '\n');

        MapManager::destroy();
        mapModel().loadDungeonInfo();
        EXPECT_EQ(mapModel().getNodes(0).size(), objects);
        EXPECT_EQ(first(NodeType::item)->getItemCount(), 1);
    });
}

TEST(RunFile, ASaveThatFailsLeavesTheLastOneWhole) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        Explorer(driver).setOut(addLevel());
        const std::string path = mapModel().getSavePath();
        const std::string before = *files::read(path);

        // Nothing can be written where the draft goes.
        std::filesystem::create_directories(path + ".new/taken");
        // The chest is changed so that the map differs from the file. A save that went through
        // after all would then alter the bytes, and the comparison would notice.
        first(NodeType::chest)->setIsUsed(true);
        mapModel().saveScrollMap();
        EXPECT_EQ(files::read(path), before);
    });
}

TEST(RunFile, ADamagedEndlessOneCountsAsAbsent) {
    playGame([](Driver& driver) {
        enterCastle(driver, 20);
        // The endless level is marked as being played and the file is laid down before the party
        // sets out, so that setting out meets a run to go on with. Finding the main door on floor
        // 0 shows that a new run was begun instead.
        MapManager::setPlayingOnUnlimited(level::kEndless.front());
        files::write(files::writablePath() + "unlimited_map_info", "\x08\x05\x10");
        Explorer(driver).setOut(level::kEndless.front());
        EXPECT_NE(mapModel().getMapNodeByType(0, NodeType::main_door), nullptr);
    });
}

}  // namespace
