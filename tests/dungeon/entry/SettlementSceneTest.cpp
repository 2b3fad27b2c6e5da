/*
 * Tests the settlement that follows a dungeon run: what it shows, pays and costs, and what is
 * still there when the game ends on it and starts again. The tests enter the castle, prepare
 * heroes, containers or stored values, bring about an outcome with settleRun and compare the
 * screen with the profile. Where a test depends on a roll, the draw is fixed before settleRun, and
 * that order has to stay. The restart tests play two games over one temporary save folder, with a
 * text ledger carried from the first to the second.
 */
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Messages.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "model/CharactorData.h"
#include "model/ItemGameObject.h"
#include "model/ItemObject.h"
#include "storage/KeyValueDAO.h"
#include "tests/castle/TownPlay.h"
#include "ui/MsgInfoBox.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

// Everything that a second roll or a second payment would change.
std::string ledger() {
    // The number of empty bag slots stands for the bag's contents: items lost or handed out a
    // second time would change it.
    std::string lines = formatText("gold %d water %d room %d day %d", gold(), water(),
                                   inventory().getEmptyCount(ContainerBag), profile().getDay());
    for (const HeroData* member : profile().getSelectedHeroList()) {
        lines += formatText("\n%d dead %d traits %s", member->getGlobalId(), member->isDead(),
                            member->getSerialStrByCharactor());
    }
    // Only labels that are found add a line, so a label that is missing after a restart makes the
    // ledgers differ just as a changed one does.
    for (const char* line : {"lc_charactor_txt", "lc_lose_charactor_txt"}) {
        for (const Node* shown : screen::findAll(line)) lines += "\n" + screen::textOf(*shown);
    }
    // The list is used without a check, so a ledger can be taken only while the settlement with
    // its reward list is open.
    return lines + formatText("\nlisted %d", Driver::find<ListView>("rewardlist")->getItemCount());
}

std::string storedLedger(const TempFolder& save) {
    std::stringstream stored;
    // The temporary file stream lives until the end of this statement, long enough for its whole
    // buffer to be copied, line breaks included.
    stored << std::ifstream(save / "ledger").rdbuf();
    return stored.str();
}

// Plays up to a moment of the settlement, dies there, and expects the next start to show the same.
void expectSameAfterRestart(const std::function<void(Driver&)>& firstLife) {
    // Declared outside both games, so that the second one starts from whatever the first one
    // stored.
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        firstLife(driver);
        // Written after firstLife has finished, so it records the state in which the first game
        // ends. Anything that firstLife does to the screen or the save is part of what the second
        // game has to reproduce.
        save.write("ledger", ledger());
    });
    playGame(save, [&](Driver& driver) {
        resumeGame(driver, "SettlementScene");
        EXPECT_EQ(ledger(), storedLedger(save));
        // Leaving is part of the test: a restored settlement that shows the right things but
        // cannot be left would fail here.
        goHome(driver);
    });
}

TEST(Settlement, AWinPaysOnceAndCostsTheDaysThatItShows) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        profile().addDay(9);
        const int day = profile().getDay();
        // Adds what is needed for the next level, less what the hero has, less one. With 100
        // needed and 40 held that is 59, which brings the hero to 99, so the smallest pay is
        // enough for a level-up and the checks on risen heroes have something to find.
        hero(0).gainExp(HeroData::getLvNeedExp(hero(0).getLevel() + 1) - hero(0).getExp() - 1);
        const int experience = hero(0).getExp();
        const int cost = DropsManager::getDayCostByLevel(1);
        settleRun(driver, enumMissionState::Won);
        EXPECT_EQ(driver.textOf("text_costday_value"), std::to_string(cost));
        // Noted before the payment and keyed by global id, because the checks after it go through
        // the roster, which need not have the party's order or only its members.
        std::map<int, int> levels;
        for (const HeroData* member : profile().getSelectedHeroList())
            levels[member->getGlobalId()] = member->getLevel();
        // The level-up mark and the level beside the name both name the level that the pay brings.
        const auto shown = [](const char* name) {
            // A multiset keeps duplicates, as two heroes may show the same level, and it makes the
            // order of the rows irrelevant.
            std::multiset<std::string> texts;
            for (const Node* text : screen::findAll(name)) {
                // The parent is asked too, so that a label inside a hidden mark or row is not
                // counted as shown.
                if (text->isVisible() && text->getParent()->isVisible()) texts.insert(screen::textOf(*text));
            }
            return texts;
        };
        // Both sets are read before the payment, while the screen still foretells the levels. They
        // are compared with the real levels once the heroes have been paid.
        const std::multiset<std::string> marks = shown("LC_upgrade_text");
        const std::multiset<std::string> shownLevels = shown("level_text");

        const std::string unpaid = ledger();
        driver.tap("Button_start");
        EXPECT_NE(ledger(), unpaid);
        // The first tap on this button paid and left the settlement open. These two go home, and
        // the exact day count below would show it if the second of them charged the days again.
        doubleTap(driver, "Button_start");
        driver.waitFor("HeroCureInfo");
        EXPECT_EQ(profile().getDay(), day + cost);
        EXPECT_GT(hero(0).getExp(), experience);
        EXPECT_EQ(profile().getDiscoveryLv(), 2);
        std::multiset<std::string> risen;
        for (const HeroData* member : profile().getRoster()) {
            // A roster hero who was not in the party has no earlier level and is passed over. A
            // party member counts as risen only if its level is now higher than the noted one.
            const auto before = levels.find(member->getGlobalId());
            if (before != levels.end() && member->getLevel() > before->second)
                risen.insert(formatText(kit::msgText("levelUpTo"), member->getLevel()));
        }
        // Two empty sets would also be equal, so at least one hero must have risen for the next
        // comparison to mean anything.
        EXPECT_FALSE(risen.empty());
        EXPECT_EQ(marks, risen);
        std::multiset<std::string> reached;
        for (const HeroData* member : profile().getRoster()) {
            if (levels.contains(member->getGlobalId())) reached.insert(std::to_string(member->getLevel()));
        }
        EXPECT_EQ(shownLevels, reached);
    });
}

TEST(Settlement, ARestartDoesNotPayAgain) {
    expectSameAfterRestart([](Driver& driver) {
        // Fixes the draw so that the run brings an entry in lc_charactor_txt. The check after
        // settleRun makes sure of it, since a ledger without such an entry would test less.
        loadDie(0.01);
        settleRun(driver, enumMissionState::Won);
        EXPECT_TRUE(Driver::sees("lc_charactor_txt"));
        // Paid before the ledger is taken, so the second game has to come up in the paid state,
        // with the same purse, bag, days and list.
        driver.tap("Button_start");
    });
}

TEST(Settlement, ARestartDoesNotRollAgain) {
    expectSameAfterRestart([](Driver& driver) {
        // Starting from a full bag, each empty slot found after the settlement is an item that the
        // defeat took away.
        fillUp(ContainerBag);
        for (int index = 0; index < kPartySize; ++index) {
            // Each hero gets an entry that the settlement can take away again, and is marked dead
            // so that its fate has to be rolled as well.
            hero(index).addCharactorById(101);
            hero(index).setIsDead(true);
        }
        // Gives a varied but repeatable series of draws. As 37 and 100 share no factor, the
        // hundredths run 0, 37, 74, 11 and so on, and each comes up once in a hundred draws.
        // Dividing kMax by 100 before multiplying keeps the product below kMax, so it cannot
        // overflow.
        random::setSource([draw = 0]() mutable { return random::kMax / 100 * (draw++ * 37 % 100); });
        settleRun(driver, enumMissionState::Lost);
        EXPECT_TRUE(Driver::sees("lc_charactor_txt"));
        EXPECT_TRUE(Driver::sees("lc_lose_charactor_txt"));
        EXPECT_GT(inventory().getEmptyCount(ContainerBag), 0);
    });
}

TEST(Settlement, AGiveUpThatLostItsFlagCanStillBeLeft) {
    expectSameAfterRestart([](Driver& driver) {
        settleRun(driver, enumMissionState::GaveUp);
        // Sets the stored flag back to 0 after the settlement has opened. The second game must
        // still show the same ledger and be able to go home.
        KeyValueDAO::saveIntValue("settleHasGotReward", 0);
    });
}

TEST(Settlement, StoredResultsNeitherComeFromAnEarlierRunNorOutliveThisOne) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        const auto lists = {"settle_saved_charactor", "settle_saved_lose_charactor", "settleLoseItem"};
        const auto litter = [&] {
            // The checks ask only whether a key is empty again, so this text serves as a mark that
            // shows up wherever a clearing is left out.
            for (const char* key : lists) KeyValueDAO::saveValue(key, "1_101");
        };
        // The marks are planted twice: here, to show that a new settlement does not take over old
        // results, and again before going home, to show that leaving clears them.
        litter();
        settleRun(driver, enumMissionState::Retreated);
        for (const char* key : lists) EXPECT_EQ(KeyValueDAO::loadValue(key), "") << key;
        litter();
        goHome(driver);
        for (const char* key : lists) EXPECT_EQ(KeyValueDAO::loadValue(key), "") << key;
        EXPECT_EQ(KeyValueDAO::loadIntValue("settleHasGotReward"), 0);
        EXPECT_FALSE(Driver::sees("HeroCureInfo")) << "a retreat is not reported";
    });
}

// A blessing of health can leave a hero with more than the most it has at home; the give-up takes its share of what the
// run left, as it does from anyone else.
TEST(Settlement, TheDeadGoToTheGraveyardAndAGiveUpWoundsTheRest) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Pointers are taken before the run, because the same index may name another hero once the
        // fallen one has left the roster.
        HeroData* fallen = &hero(0);
        const HeroData* living = &hero(1);
        HeroData* blessed = &hero(2);
        fallen->setIsDead(true);
        // Puts the hero above its maximum. With a maximum of 100 it has 116 and should keep 76
        // after losing 40; if its health were first cut down to the maximum, it would end with 60.
        const float blessedHp = 1.16f * maxHp(*blessed);
        blessed->setCurrentHp(blessedHp);
        profile().saveHero(blessed);
        // With this draw the fallen hero stays dead, which the graveyard check confirms. The tests
        // below that load 0.5 for a won run get theirs back alive.
        loadDie(0.29);
        settleRun(driver, enumMissionState::GaveUp);
        // Read between the settlement and the way home, so the difference checked below is the
        // wound of the give-up alone and not damage from the run.
        const float hp = living->getCurrentHp();
        goHome(driver);
        EXPECT_TRUE(contains(profile().getDeadHeroes(), fallen));
        EXPECT_FALSE(contains(profile().getRoster(), fallen));
        EXPECT_NEAR(living->getCurrentHp(), hp - 0.4f * maxHp(*living), 0.01f);
        EXPECT_NEAR(blessed->getCurrentHp(), blessedHp - 0.4f * maxHp(*blessed), 0.01f);
        EXPECT_FALSE(profile().isCompleteLevel(1));
    });
}

// A hero whom the party saw die and whom the settlement lets come home is not called merely hurt, before a restart
// or after it.
TEST(Settlement, SaysThatAHeroCameBackFromDeathAlsoAfterARestart) {
    const TempFolder save;
    const auto backFromDeath = [] {
        const std::string words = kit::msgText("msg_hero_back_from_death");
        // Counts by the words on the screen, so the result speaks for what the player reads and
        // not for the hero's state.
        return std::ranges::count_if(screen::findAll("lc_islive_txt"),
                                     [&](const Node* fate) { return screen::textOf(*fate) == words; });
    };
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        hero(0).setIsDead(true);
        loadDie(0.5);
        settleRun(driver, enumMissionState::Won);
        // The hero is alive again at this point, so the dead flag can no longer tell it from one
        // that never fell. After a restart the text has to come from something else that was
        // stored.
        EXPECT_FALSE(hero(0).isDead());
        EXPECT_EQ(backFromDeath(), 1);
    });
    playGame(save, [&](Driver& driver) {
        resumeGame(driver, "SettlementScene");
        EXPECT_EQ(backFromDeath(), 1);
    });
}

// A hero who comes back from death carries a scar home, and its health and blows are those of a scarred hero at once,
// on the settlement and in the town, not only once something later works them out again.
TEST(Settlement, AScarFromDeathWeighsOnTheHeroAtOnce) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        HeroData& scarred = hero(0);
        scarred.setIsDead(true);
        loadDie(0.5);
        settleRun(driver, enumMissionState::Won);
        // Stops here if the hero stayed dead, since the figures below would then say nothing about
        // a scar.
        ASSERT_FALSE(scarred.isDead());
        const float health = maxHp(scarred);
        const float attack = scarred.getProperty(EnumBaseProperty::Attack, PropComeFrom::Final);
        // Working the properties out again must change nothing. If the scar had been added without
        // this step, health or attack would move now and differ from the values read just before.
        scarred.caculateFinalProperty(false);
        EXPECT_EQ(maxHp(scarred), health);
        EXPECT_EQ(scarred.getProperty(EnumBaseProperty::Attack, PropComeFrom::Final), attack);
    });
}

TEST(Settlement, PaintsTheOutcomeAndEachFateInItsOwnColour) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        hero(0).setIsDead(true);
        settleRun(driver, enumMissionState::Won);
        constexpr Color kRemarkGreen{48, 208, 11};
        EXPECT_EQ(Driver::find<Text>("LC_give_up_punish")->getTextColor(), kRemarkGreen);
        const std::vector<Node*> fates = screen::findAll("lc_islive_txt");
        ASSERT_GE(fates.size(), 2U);
        // Only these two texts have a colour to compare. No die is loaded in this test, so hero 0
        // may also come back from death; that text has no entry here and the loop passes over it.
        const std::map<std::string, Color> byText{{kit::msgText("msg_hero_dead"), colors::kRed},
                                                  {kit::msgText("msg_hero_survive"), colors::kGreen}};
        for (const Node* fate : fates) {
            const auto shown = byText.find(screen::textOf(*fate));
            if (shown == byText.end()) continue;
            EXPECT_EQ(static_cast<const Text*>(fate)->getTextColor(), shown->second) << shown->first;
        }
        for (const Node* level : screen::findAll("level_text")) {
            EXPECT_EQ(static_cast<const Text*>(level)->getTextColor(), colors::kGreen);
        }
    });
}

// Only a completed level is shown under the victory's emblem and light; a run given up or retreated from comes home
// under the retreat's flag, as the day's report tells it too.
TEST(Settlement, OnlyAWinIsShownUnderTheVictorysEmblem) {
    const std::pair<enumMissionState, const char*> outcomes[] = {
        {enumMissionState::Won, "jiesuan_win.png"},
        {enumMissionState::GaveUp, "jiesuan_retreat.png"},
        {enumMissionState::Retreated, "jiesuan_retreat.png"},
        {enumMissionState::Lost, "jiesuan_dead.png"},
    };
    for (const auto& [state, emblem] : outcomes) {
        // Each outcome gets a game of its own, so nothing that one settlement stores can affect
        // the next emblem.
        playGame([state, emblem](Driver& driver) {
            enterCastle(driver);
            settleRun(driver, state);
            EXPECT_EQ(Driver::find<Sprite>("icon")->getSpriteFrame()->name, emblem);
            // There are three emblems but two lights: giving up, retreating and losing all share
            // the light of a loss.
            const bool won = state == enumMissionState::Won;
            EXPECT_EQ(Driver::find<Sprite>("guang")->getSpriteFrame()->name,
                      won ? "settle_light_win.png" : "settle_light_lose.png")
                << emblem;
        });
    }
}

// Taking what fits names the piece that the bag turns away and leaves it; the warehouse takes the next ones.
TEST(Settlement, TakingWhatFitsLeavesThePieceThatTheBagRefused) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        RefVector<ItemObject> rewards;
        MapManager::loadRewardsByLevel(rewards, 1);
        // The test needs two pieces that take up a slot, one for the bag to refuse and one for the
        // warehouse to take. Resources need no slot and are left out of the count.
        ASSERT_GE(std::ranges::count_if(
                      rewards, [](const ItemObject* item) { return item->getItemType() != EnumItemType::Resource; }),
                  2);
        fillUp(ContainerBag);
        // Leaves one slot free here and none in the bag, so exactly one piece can still be stored.
        fillUp(ContainerWareHouse, 1);
        settleRun(driver, enumMissionState::Won);
        driver.tap("Button_start");
        EXPECT_EQ(inventory().getEmptyCount(ContainerWareHouse), 1) << "nothing is handed out before the answer";
        // Counted while the question is still open, so that only messages caused by the answer are
        // new.
        const size_t toastsBefore = ui().getPendingToasts().size();
        const int goldBefore = gold();
        const int waterBefore = water();
        driver.tap("LC_no_btn");
        EXPECT_EQ(inventory().getEmptyCount(ContainerWareHouse), 0);
        // Gold and water may each bring a toast of their own, and those must not pass for the two
        // about pieces. If both amounts rise and three toasts are new, only one is left after the
        // subtraction and the check fails; four are needed.
        const size_t resourceToasts = (gold() > goldBefore ? 1 : 0) + (water() > waterBefore ? 1 : 0);
        EXPECT_GE(ui().getPendingToasts().size() - resourceToasts, toastsBefore + 2)
            << "the piece that the bag refused is named beside the one that the warehouse took";
        driver.waitFor("MainCastle");
    });
}

// What the player is told of the purse agrees with what is put in it: the gold of the reward list is counted on its
// icon, and once handed out it is counted in the total beside the purse.
// The rewards are told while the heroes' rows are still on the screen: the player reads both, in a long language and
// on a narrow window as well.
TEST(Settlement, TheRewardsToastsLeaveTheHeroRowsAndTheOutcomeToBeRead) {
    // One window is 4:3 and the other close to 16:9, so the toasts are checked with little and
    // with much room at the sides.
    for (const Size window : {Size{1024, 768}, Size{1363, 768}}) {
        DriverOptions options;
        options.frameSize = window;
        options.language = "ru";
        playGame(
            [window](Driver& driver) {
                enterCastle(driver);
                settleRun(driver, enumMissionState::Won);
                std::vector<std::pair<std::string, Rect>> words;
                // A named std::function, because the walk calls itself. It follows parts as well
                // as children, as labels may hang in either, and a hidden node ends its whole
                // branch.
                const std::function<void(const Node&)> collect = [&](const Node& node) {
                    if (!node.isVisible()) return;
                    const auto* label = dynamic_cast<const Label*>(&node);
                    // Keeps the box of the drawn letters in world coordinates, the same space as
                    // the toast's box, so that touching the blank margin of a label does not count
                    // as covering it.
                    if (label && !label->getString().empty())
                        words.emplace_back(label->getString(), label->getWorldTransform().apply(label->getInkBox()));
                    for (const Node* part : node.getParts()) collect(*part);
                    for (const Node* child : node.getChildren()) collect(*child);
                };
                // The boxes are taken once, before the payment, and are not refreshed while the
                // toasts go by.
                collect(*Driver::find("hero_list"));
                collect(*Driver::find("title_bg"));
                ASSERT_FALSE(words.empty());
                driver.tap("Button_start");
                int seen = 0;
                // Looks up to 30 times, 0.2 seconds apart, so for 6 seconds at most, and stops
                // sooner when no message is showing.
                for (int look = 0; look < 30 && ui().isWeakMsgShowing(); ++look) {
                    driver.wait(0.2f);
                    for (const MsgInfoBox* toast : ui().getPendingToasts()) {
                        // A pending toast without a parent is still waiting its turn and covers
                        // nothing yet.
                        if (!toast->getParent() || !toast->isVisible()) continue;
                        ++seen;
                        for (const auto& [text, ink] : words) {
                            EXPECT_FALSE(toast->getWorldBox().intersects(ink))
                                << window.width << ": a toast covers \"" << text << '"';
                        }
                    }
                }
                // Without this the test would also pass if no toast had ever been on the screen.
                EXPECT_GT(seen, 0);
            },
            options);
    }
}

TEST(Settlement, TheGoldHandedOutIsCountedOnItsIconAndThenInTheTotal) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        settleRun(driver, enumMissionState::Won);
        auto* list = Driver::find<ListView>("rewardlist");
        int listed = 0;
        for (const Widget* cell : list->getItems()) {
            const auto* icon = cell->getUserObject<ItemGameObject>();
            if (!icon || icon->getItem()->getUnitID() != item::kGold) continue;
            // Added up, because the list may hold gold in more than one cell.
            listed += icon->getCountLabel();
            const Rect shown = list->getWorldBox();
            for (const Node* child : icon->getNode()->getChildren()) {
                if (!dynamic_cast<const Label*>(child)) continue;
                const Rect count = child->getWorldBox();
                // If two opposite corners lie inside the list's box, the whole label does.
                EXPECT_TRUE(shown.contains(count.origin) && shown.contains({count.maxX(), count.maxY()}))
                    << "the count stands inside the list that shows it";
            }
        }
        ASSERT_GT(listed, 1);
        // What the run itself did to the purse, which may be nothing or a loss; hence the choice
        // between the two messages. With 100 at first, 130 now and 50 listed, the text reads 30
        // before the payment and 80 after it.
        const int found = gold() - profile().getOldGold();
        EXPECT_EQ(driver.textOf("gold_icon_text"), formatText(kit::msgText(found > 0 ? "msg_5" : "msg_6"), found));
        driver.tap("Button_start");
        EXPECT_EQ(gold() - profile().getOldGold(), found + listed);
        EXPECT_EQ(driver.textOf("gold_icon_text"), formatText(kit::msgText("msg_5"), found + listed));
    });
}

TEST(Settlement, AGameThatDiesWhileHandingOutHasHandedOutNothing) {
    const TempFolder save;
    playGame(save, [&](Driver& driver) {
        enterCastle(driver);
        settleRun(driver, enumMissionState::Won);
        save.write("ledger", ledger());
        // Ends the process at the first news of a changed resource, in the middle of the payment.
        // std::_Exit runs no destructors, so nothing can be tidied up or saved on the way out, and
        // the ledger has to be written before.
        notifications().observe(Driver::find("SettlementScene"), msg::kResourceChanged, [] { std::_Exit(0); });
        driver.tap("Button_start");
        // Reached only if the tap changed no resource, because the observer would otherwise have
        // ended this game already.
        ADD_FAILURE() << "no gold was paid";
    });
    playGame(save, [&](Driver& driver) {
        resumeGame(driver, "SettlementScene");
        EXPECT_EQ(ledger(), storedLedger(save));
        // The rewards must still be on offer, and not merely unpaid, so that the player can take
        // them after the restart.
        EXPECT_TRUE(Driver::sees("=" + kit::msgText("getItems")));
    });
}

TEST(Settlement, AClimbCostsItsNewFloorsAndTheTopCompletesTheTower) {
    playGame([](Driver& driver) {
        enterCastle(driver, kMaxDiscoveryLevel);
        // Floor 20 is stored under true and the highest normal floor under false. The distance
        // between them is the climb to be paid for, and after going home both must be equal.
        profile().setReachUnlimitedFloorDB(20, true);
        profile().setReachUnlimitedFloorDB(MapManager::maxUnlimitedFloor(enumDifficultMode::Normal), false);
        const int day = profile().getDay();
        // The same draw brings lc_charactor_txt after a win on level 1, so its absence below is
        // due to the climb and not to the roll.
        loadDie(0.01);
        settleRun(driver, enumMissionState::Won, level::kEndless.front());

        EXPECT_EQ(driver.textOf("LC_title_text"), kit::msgText("survive"));
        EXPECT_FALSE(Driver::sees("LC_give_up_punish") || Driver::sees("remark_bg"));
        EXPECT_FALSE(Driver::sees("lc_charactor_txt"));
        EXPECT_TRUE(profile().getIsCompleteUnlimited());
        // The button is tapped only if it is offered, so the test does not depend on whether this
        // climb has rewards to hand out.
        if (Driver::sees("=" + kit::msgText("getItems"))) driver.tap("Button_start");
        goHome(driver);
        EXPECT_EQ(profile().getDay(), day + 3);
        EXPECT_EQ(profile().getReachUnlimitedFloorDB(true), profile().getReachUnlimitedFloorDB(false));
    });
}

}  // namespace
