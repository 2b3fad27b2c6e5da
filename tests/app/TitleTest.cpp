/*
 * Plays the real game through a scripted Driver and checks what a player meets at the title,
 * including music, sign-in, damaged or replaced saves, notices and the new-game question, then how
 * the loading screen carries the game from one screen to another. The title and loading tests do
 * their work in a lambda handed to one of the play functions. Where something must outlive a
 * launch, the same TempFolder goes to several playGame calls in turn, so a later launch finds the
 * save an earlier one left. Values to compare across launches travel through files in that folder,
 * not through captured variables. Targets that begin with "=" are texts on the screen, the others
 * are names of nodes.
 */
#include <array>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/Loading.h"
#include "app/MenuSceneView.h"
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "config/ids/Items.h"
#include "engine/animation/Armature.h"
#include "model/ItemGOManager.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/Schema.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialManager.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/UiKit.h"

using namespace engine;
using play::Driver;
using Channel = host::ChannelStandIn;

namespace {

PlayerManager& player() {
    return *PlayerManager::sharedInstance();
}

// Replaces the running save with a small one whose "owner" row reads "cloud", which lets a test
// tell whose save is in use by that one value. Its second row carries a reward that comes out of
// the redeem list as five diamonds.
void swapInADownload() {
    DBManager* save = DBManager::getInstance();
    // On failure the assertion leaves this helper alone: the exchange is skipped, and the calling
    // test goes on and fails at its own checks.
    ASSERT_TRUE(save->createDBByTable({{"KeyValueInfo", "<<owner|-cloud|->><<reedemStr|-|5|0|0||.|->>"}}));
    save->exchangeDBToCloud();
}

// At every width the four heroes beside the gate stand whole in the window, feet and all, and the player's id clear of
// them.
TEST(Title, ShowsTheHeroesWholeAndClearOfThePlayersId) {
    playAtSizes({Size{1024, 768}, Size{1363, 768}, Size{1792, 768}}, [](Driver& driver) {
        driver.waitFor("MenuScene");
        // The id is stored before the refresh is posted, so that whatever answers the message
        // finds the new value.
        KeyValueDAO::saveValue(key::kServerUid, "10000001");
        notifications().post(msg::kRefreshUid);
        const Armature* gate = nullptr;
        for (const Node* child : Driver::find<Node>("MenuSceneView")->getChildren()) {
            // Only the first armature among the children is kept. The null check in front of the
            // cast stops a later one from taking its place.
            if (!gate) gate = dynamic_cast<const Armature*>(child);
        }
        ASSERT_NE(gate, nullptr);
        const Rect id = Driver::find<Node>("UID_label")->getWorldBox();
        for (const char* name : {"priest", "crusader", "assassin", "hunter"}) {
            // Every picture the bone can show is measured, not just one, so a hero who fits in one
            // of them and is cut in another still fails.
            for (const Sprite* display : gate->getBone(name)->getDisplays()) {
                const Rect hero = display->getWorldBox();
                // The bounds are inclusive: a hero whose box ends exactly at the window's edge
                // passes.
                EXPECT_TRUE(hero.minX() >= 0 && hero.maxX() <= winSize().width)
                    << "the window's side cuts the " << name;
                EXPECT_TRUE(hero.minY() >= 0 && hero.maxY() <= winSize().height)
                    << "the window's bottom or top cuts the " << name;
                EXPECT_FALSE(hero.intersects(id)) << "the id stands on the " << name;
            }
        }
    });
}

// Login is tried twice from the same title. The failure must leave the player there with a button
// that still works, and the success must lead to the run map at playing level 0.
TEST(Title, ANewPlayerHearsTheMusicAndStartsInTheTutorialOnceALoginSucceeds) {
    playGame([](Driver& driver) {
        driver.waitFor("MenuScene");
        EXPECT_EQ(audio().getMusicPath(), "sound/bgm/bgm_title.mp3");
        // The answer has to be scripted before the tap, since the tap is what sets the login
        // going.
        driver.game().channel().script(Channel::Call::Login, Channel::Answer::Fail);
        driver.tap("startButton");
        // The wait gives a wrongly started change of scene time to happen. Checked right after the
        // tap, the title would still be up in either case.
        driver.wait(3.1f);
        EXPECT_TRUE(driver.sees("MenuScene"));

        driver.game().channel().script(Channel::Call::Login, Channel::Answer::Succeed);
        driver.tap("startButton");
        driver.waitFor("ScrollMapScene");
        EXPECT_EQ(player().getPlayinglevel(), 0);
    });
}

// Five launches share one folder: one that writes "device" and swaps the download in, three that
// still find "cloud", and a last one that finds "device" again.
TEST(Title, ADownloadThatFailsToStartThreeTimesGivesWayToTheDevicesSave) {
    const TempFolder folder;
    playGame(folder, [](Driver& driver) {
        driver.waitFor("MenuScene");
        // The mark goes into the device's own save before the exchange, as that is the save that
        // has to come back.
        KeyValueDAO::saveValue("owner", "device");
        swapInADownload();
    });
    for (int start = 0; start < 3; ++start) {
        // The lambda returns as soon as it has read the owner, so the launch ends before the title
        // has stood long enough for the start to count as a good one.
        playGame(folder, [](Driver&) { EXPECT_EQ(KeyValueDAO::loadValue("owner"), "cloud"); });
    }
    playGame(folder, [](Driver& driver) {
        EXPECT_EQ(KeyValueDAO::loadValue("owner"), "device");
        // The count of starts must be back at zero as well, or the restored save would begin its
        // life with the failures of the download.
        EXPECT_EQ(DBManager::getInstance()->getRestartTime(), 0);
        driver.waitFor("=your own is back", 2);
    });
}

TEST(Title, ADownloadThatStartsStaysWithItsOwnRewardsAndNothingOfTheOldBag) {
    playGame([](Driver& driver) {
        play::enterCastle(driver);
        // Three pieces of ore go in before the swap. With an empty bag the later count of zero
        // would prove nothing.
        play::giveItem(item::kOre, 3);
        swapInADownload();
        driver.waitFor("MenuScene");
        // The title has to stand for a while before the start counts as settled; only then is the
        // restart count expected to be zero.
        driver.wait(4.5f);
        EXPECT_EQ(KeyValueDAO::loadValue("owner"), "cloud");
        EXPECT_EQ(DBManager::getInstance()->getRestartTime(), 0);
        EXPECT_EQ(ItemGOManager::getInstance()->checkItemCountByUnitId(item::kOre, ContainerBag), 0);
        // ElementsAre also fixes the length of the list: a reward left over from the old save, or
        // this one handed out twice, fails the test.
        EXPECT_THAT(NetworkManager::sharedInstance()->getRedeemList(), testing::ElementsAre(redeemData{.diamond = 5}));
    });
}

TEST(Title, AnUnreadableSaveIsAnnouncedLeftAloneAndNotPlayedOn) {
    const TempFolder folder;
    // The garbage is kept in a variable because the file is compared with it byte for byte once
    // the game is over.
    const std::string garbage(4096, '?');
    const std::string path = folder.write(save_file::kMain, garbage);
    playGame(folder, [](Driver& driver) {
        driver.wait(5);
        EXPECT_FALSE(driver.sees("startButton"));
        // The message leaves one way on: its button ends the game, so nothing can be played or
        // saved over the unreadable file.
        driver.tap("LC_ok_btn");
        EXPECT_TRUE(director().hasEnded());
    });
    // Read after playGame has returned, so a write made while the game shuts down would be noticed
    // too.
    EXPECT_EQ(files::read(path), garbage);
}

// Root writes a file whatever its mode says: while one of these lives, this thread and those it starts (the game's,
// once it forks) hold no such right, as the file's owner would not.
class WithoutPrivileges {
public:
    // Reads the thread's capabilities, keeps them in m_held and sets a copy with every effective
    // bit cleared. The permitted bits stay as they were, and they are what allows the destructor
    // to raise the effective ones again.
    WithoutPrivileges() {
        syscall(SYS_capget, &m_header, m_held.data());
        auto none = m_held;
        for (__user_cap_data_struct& set : none) set.effective = 0;
        syscall(SYS_capset, &m_header, none.data());
    }
    ~WithoutPrivileges() { syscall(SYS_capset, &m_header, m_held.data()); }
    // A copy would put the rights back at the end of its own life, while the first object was
    // still meant to withhold them.
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

private:
    // A pid of 0 stands for the calling thread. Version 3 of the interface spreads the capability
    // bits over two structures, so m_held is an array of _LINUX_CAPABILITY_U32S_3 entries and its
    // data() is passed to the calls.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> m_held{};
};

// A sound save that may not be written is not called damaged, which would have the player start afresh beside it: the
// title says what is wrong and how to mend it, touches nothing, and once the player has, the game plays on.
TEST(Title, AReadOnlySaveIsNamedAsSuchAndOpensOnceItMayBeWrittenAgain) {
    // Three launches on one folder: the first leaves a sound save, the second meets it without
    // write permission, and the third meets it with the permission restored.
    const TempFolder folder;
    playGame(folder, [](Driver& driver) {
        driver.waitFor("MenuScene");
        KeyValueDAO::saveValue("note", "kept");
    });
    const std::string path = folder.path() + "/" + save_file::kMain;
    // The contents are taken after the first launch has ended, when the save has its final form.
    const auto saved = files::read(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    {
        // Made before playGame, so that the game's thread inherits the reduced rights, and gone at
        // the closing brace, so that the third launch runs with the usual ones.
        const WithoutPrivileges owner;
        playGame(folder, [](Driver& driver) {
            driver.waitFor("=" + kit::msgText("save_read_only"), 5);
            // Both messages would stop the game in the same way, so the test has to rule out the
            // wrong one by name.
            EXPECT_FALSE(driver.sees("=" + kit::msgText("save_unreadable")));
            EXPECT_FALSE(driver.sees("startButton"));
            driver.tap("LC_ok_btn");
            EXPECT_TRUE(director().hasEnded());
        });
    }
    EXPECT_EQ(files::read(path), saved);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    playGame(folder, [](Driver& driver) {
        driver.waitFor("startButton", 5);
        // The note from the first launch shows that the player is back in the same save and not in
        // a new one.
        EXPECT_EQ(KeyValueDAO::loadValue("note"), "kept");
    });
}

TEST(Title, DamagedPreferencesAreResetAndThePlayerIsTold) {
    const TempFolder folder;
    // The text breaks off in the middle of a tag, as a file would whose writing was cut short.
    const std::string path = folder.write("preferences.plist", "<plist><dict><key>CloudSave</key><str");
    playGame(folder, [](Driver& driver) {
        driver.waitFor("=the settings are back to their defaults", 2);
        driver.tap("LC_ok_btn");
        driver.wait(1);
        EXPECT_FALSE(driver.sees("=the settings are back to their defaults"));
        EXPECT_TRUE(driver.sees("startButton"));
    });
    // The file on disk must parse again. Defaults held in memory alone would leave the damage for
    // the next launch to find, and the player would be told a second time.
    EXPECT_TRUE(engine::readPropertyList(files::read(path).value_or("")));
    playGame(folder, [](Driver& driver) {
        driver.wait(3);
        EXPECT_FALSE(driver.sees("=the settings are back to their defaults"));
    });
}

TEST(Title, AFileThatWouldNotLoadLaterIsNamedOnce) {
    playGame([](Driver& driver) {
        driver.waitFor("MenuScene");
        // The same name is reported twice in a row, and a different one after it, so the repeat is
        // not merely hidden by being the last report.
        files::reportUnreadable("MainCastle.csb");
        files::reportUnreadable("MainCastle.csb");
        files::reportUnreadable("no/such/file.png");
        driver.waitFor("=res/MainCastle.csb is damaged or missing. Reinstall the game.", 1);
        // By now the first notice has had its time on the screen. If the text is still there, it
        // comes from the second report.
        driver.wait(3.5f);
        EXPECT_FALSE(driver.sees("=res/MainCastle.csb is damaged")) << "told twice";
    });
}

// Runs the whole story twice, with the skip box left alone and with it ticked, each time in a
// fresh folder so that the second round does not inherit the first one's save.
TEST(Title, ANewGameKeepsGemsAndSettingsAndMaySkipTheTutorial) {
    for (const bool skip : {false, true}) {
        const TempFolder folder;
        playGame(folder, [](Driver& driver) { play::enterCastle(driver, 5); });
        playGame(folder, [skip](Driver& driver) {
            // Read before the restart, as the expected value is whatever the earlier launch left.
            const int gems = player().getResource(enumResourceType::Gem);
            driver.wait(2.1f);
            driver.tap("restartBtnName");
            if (skip) driver.tap("CheckBox");
            driver.tap("LC_yes_btn");
            // The box decides the destination: ticked, the new game opens in the castle; unticked,
            // on the tutorial's map.
            driver.waitFor(skip ? "MainCastle" : "ScrollMapScene");
            EXPECT_EQ(player().getResource(enumResourceType::Gem), gems);
            EXPECT_FALSE(player().isCompleteLevel(3));
        });
        // A third launch reads both settings from disk, which shows that the new game saved them
        // and did not just hold them in memory.
        playGame(folder, [skip](Driver&) {
            EXPECT_EQ(TutorialManager::getInstance()->getIsCompleteTutorial(), skip);
            EXPECT_TRUE(SoundPlayer::getInstance()->isMusicOn());
        });
    }
}

// Writes the current health of each hero in roster order, with a blank after each: two heroes at
// 30 and 25 give "30 25 ". As one string it can be stored in a file and compared in a single
// check.
std::string partyHealth() {
    std::string text;
    for (const HeroData* hero : player().getRoster()) text += std::to_string(hero->getCurrentHp(true)) + " ";
    return text;
}

// The player is told, and the party comes home as it went in: losing the file is not the player's doing.
TEST(Title, ARunWhoseMapIsLostGoesToItsSettlementWithNoPenalty) {
    const TempFolder folder;
    playGame(folder, [&](Driver& driver) {
        play::enterCastle(driver);
        play::enterDungeon(driver, 1);
        driver.wait(2);
        // Taken inside the dungeon, while the map is still sound. The last launch compares the
        // party with this record.
        folder.write("health", partyHealth());
    });
    // The run is first resumed with its map intact. This shows that the save can be resumed, so
    // the settlement in the next launch is owed to the spoilt file alone.
    playGame(folder, [](Driver& driver) { play::resumeGame(driver, "ScrollMapScene"); });
    folder.write("scroll_map_info", "not a map");
    playGame(folder, [&](Driver& driver) {
        play::resumeGame(driver, "SettlementScene");
        EXPECT_TRUE(driver.sees("=" + kit::uiText("run_unreadable")));
        // The items panel need not come up, so its button is tapped only when the panel is there.
        if (driver.sees("=" + kit::msgText("getItems"))) driver.tap("Button_start");
        play::goHome(driver);
        EXPECT_EQ(partyHealth(), files::read(folder / "health"));
    });
}

TEST(Title, AnUpdateIsAnnouncedOncePerVersion) {
    playGame([](Driver& driver) {
        driver.waitFor("MenuScene");
        // The announced version, 1.35, is above the 1.30 recorded as shown, so the first post
        // opens the notice. Answering it must move the record on, because the second post finds
        // the same 1.35 and has to stay silent.
        player().setNewVersion(1.35f);
        KeyValueDAO::saveValue("SHOWED_NEW_VERSION", "1.30");
        notifications().post(msg::kNoticeUpdateVersion);
        driver.tap("LC_no_btn");
        notifications().post(msg::kNoticeUpdateVersion);
        driver.wait(1);
        EXPECT_FALSE(driver.sees("YesNoDialog"));
    });
}

// Every line of `dialog` is clear of the one toast up, with a little room: a line that a toast merely touches is as
// hard to read as one that it covers.
void expectToastClearOf(const Node& dialog, const std::string& where) {
    // Exactly one toast has to be up: with none there is nothing to measure, and with several the
    // first would not speak for the others.
    const RefVector<MsgInfoBox> toasts = CastleUIManager::sharedInstance()->getPendingToasts();
    ASSERT_EQ(toasts.size(), 1u) << where;
    const Rect toast = toasts[0]->getWorldBox();
    // Held in a std::function because the lambda calls itself, which it does through its capture
    // by reference.
    const std::function<void(const Node&)> expectClear = [&](const Node& node) {
        // A hidden node ends the walk for everything below it too, as nothing under it can be
        // seen.
        if (!node.isVisible()) return;
        if (const auto* words = dynamic_cast<const Label*>(&node); words && !words->getString().empty()) {
            // The box of the drawn letters is used and not the label's own, which may be larger.
            // It is moved to world coordinates, where the toast's box already is.
            const Rect ink = words->getWorldTransform().apply(words->getInkBox());
            // The margin grows with the type: at a font size of 30 it is 6, so an ink box of 100
            // by 20 is treated as 112 by 32.
            const float room = words->getFontSize() * 0.2f;
            const Rect kept{ink.minX() - room, ink.minY() - room, ink.size.width + 2 * room,
                            ink.size.height + 2 * room};
            EXPECT_FALSE(toast.intersects(kept)) << where << ": the toast lies on \"" << words->getString() << '"';
        }
        // Parts and children are separate lists, and a line of text may hang in either, so both
        // are walked.
        for (const Node* part : node.getParts()) expectClear(*part);
        for (const Node* child : node.getChildren()) expectClear(*child);
    };
    expectClear(dialog);
}

// The notice opens under the sign-in toast, within the title's own view: the toast moves aside rather than lie across
// the notice's lines.
TEST(Title, TheSignInToastStaysOffTheUpdateNoticesWords) {
    for (const char* language : {"ru", "de"}) {
        play::DriverOptions options;
        options.language = language;
        playGame(
            [language](Driver& driver) {
                driver.waitFor("MenuScene");
                // The title is left alone for a second, and then the toast and the notice are
                // raised by hand in a fixed order. At the check the toast is 1.9 seconds old and
                // must still be up, as expectToastClearOf wants exactly one.
                driver.wait(1);
                player().setNewVersion(1.35f);
                KeyValueDAO::saveValue("SHOWED_NEW_VERSION", "1.30");
                CastleUIManager::sharedInstance()->showExtendLocalMsg("login_success");
                driver.wait(1.2f);
                notifications().post(msg::kNoticeUpdateVersion);
                driver.wait(0.7f);
                const Node* notice = Driver::find<Node>("YesNoDialog");
                ASSERT_NE(notice, nullptr);
                expectToastClearOf(*notice, language);
            },
            options);
    }
}

// Asked for a new game before signing in, the player signs in and is asked at once: on a narrow window the toast is
// too wide to stand beside the question, so it stands above or below it instead.
TEST(Title, TheSignInToastLeavesTheNewGameQuestionWhole) {
    // Four languages at two sizes give eight runs, since both the width of the words and that of
    // the window decide where the toast fits.
    playInLanguagesAtSizes({"ru", "de", "fr", "jp"}, {Size{1024, 768}, Size{1792, 768}},
                           [](Driver& driver, const char* language, Size window) {
                               driver.waitFor("MenuScene");
                               // The button takes taps a moment after the title opens.
                               driver.wait(2.5f);
                               driver.tap("restartBtnName");
                               driver.wait(1.5f);
                               const Node* question = Driver::find<Node>("YesNoDialog");
                               ASSERT_NE(question, nullptr);
                               // Names the run in the failure text, for instance "ru at 1024", as
                               // the same check is made in all eight.
                               const std::string where = fmt::format("{} at {}", language, window.width);
                               expectToastClearOf(*question, where);
                               // Nor does it cross them on its way out, while it can still be seen.
                               for (int frame = 0; frame < 90; frame += 3) {
                                   // Counting to 90 by threes makes thirty rounds of 0.05 seconds,
                                   // so the toast is followed for a second and a half at most.
                                   driver.wait(0.05f);
                                   const RefVector<MsgInfoBox> toasts =
                                       CastleUIManager::sharedInstance()->getPendingToasts();
                                   // Once the toast is gone the loop has to stop, because
                                   // expectToastClearOf fails when none is up.
                                   if (toasts.empty()) break;
                                   // Below an opacity of 60 the toast counts as faded and may lie
                                   // anywhere.
                                   if (toasts[0]->getDisplayedOpacity() >= 60)
                                       expectToastClearOf(*question, where + " leaving");
                               }
                           });
}

TEST(Title, TheDevelopersPanelCanCutARunShort) {
    playGame([](Driver& driver) {
        play::prepareVeteran(driver);
        // Marks a run as under way, so that the button has something to cut short.
        player().saveQuitStatus(enumQuitStatus::Exploring);
        // The button must be absent until the panel is opened, which keeps it out of an ordinary
        // player's sight.
        EXPECT_FALSE(driver.sees("BackToCastle"));
        driver.find<MenuSceneView>("MenuSceneView")->showGMControl();
        driver.tap("BackToCastle");
        driver.waitFor("MainCastle");
    });
}

TEST(Title, TheDevelopersPanelReachesTheServerTheChannelAndTheLaunchCounter) {
    playGame([](Driver& driver) {
        driver.wait(5);
        // The order of the buttons matters: the checks below look at what is left after the whole
        // row has been tapped, not after any single one.
        driver.find<MenuSceneView>("MenuSceneView")->showGMControl();
        // "randomMapTest" is left out: it lays out a hundred thousand maps.
        for (const char* button : {"autoSelectSever", "autoSelectSever", "clearServer", "changeServer", "login",
                                   "requestDateTime", "requestOrder", "video TEST", "showVideo", "clearKeyChain",
                                   "preloadGoods", "setIsCompleteTutorial", "testCrash", "pay"}) {
            // Scripted afresh in each round, so that whichever button asks for a login is refused
            // and the title stays up for the next one.
            driver.game().channel().script(Channel::Call::Login, Channel::Answer::Cancel);
            driver.tap(button);
        }
        EXPECT_EQ(NetworkManager::sharedInstance()->getServerID(), "us");
        EXPECT_EQ(driver.game().channel().getCallCount(Channel::Call::Login), 2);
        EXPECT_TRUE(TutorialManager::getInstance()->getIsCompleteTutorial());
        EXPECT_GT(DBManager::getInstance()->getRestartTime(), DBManager::kMaxUnsettledStarts);
    });
}

TEST(Title, TheDevelopersPanelLeadsToBothTestScreens) {
    // The first entry is spelled out as a pair to fix the element type; the second, in bare
    // braces, takes that type over.
    for (const auto& road : {std::pair("TEST_TUTORIAL", "ScrollMapScene"), {"TEST_BATTLE", "RoundBattleScene"}}) {
        playGame([&road](Driver& driver) {
            driver.waitFor("MenuScene");
            TutorialManager::getInstance()->setLoginData();  // as the first Start does
            driver.find<MenuSceneView>("MenuSceneView")->showGMControl();
            driver.tap(road.first);
            driver.waitFor(road.second);
            // Reaching the screen is not enough: it also has to run for three seconds, which
            // brings out a failure in its first moments.
            driver.wait(3);
        });
    }
}

// ---- The loading screen ----

struct Jump {
    EnumJumpType type;
    const char* from;
    const char* to;
    // Packs that must be in memory after the jump, and below them those that must be gone. A pack
    // in neither list is not checked.
    std::vector<std::string> loaded{};
    std::vector<std::string> unloaded{};
};

constexpr char kTitle[] = "MenuScene", kTown[] = "MainCastle", kRegion[] = "InstanceScene", kRun[] = "ScrollMapScene",
               kSettlement[] = "SettlementScene";

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as Jump. A
// failing case is then named by its jump and not by a dump of its bytes.
void PrintTo(const Jump& jump, std::ostream* out) {
    *out << "jump " << jump.type;
}

// Looks for the pack's first sheet only: "battle" becomes "pack/battle/battle0.plist". A pack of
// several sheets is judged by that one.
bool isLoaded(const std::string& pack) {
    return frames().hasAtlas("pack/" + pack + "/" + pack + "0.plist");
}

// Brings the game to the screen a jump starts from, always by way of the castle. Even a start at
// the title passes through a dungeon first, which gives the resuming jumps a run to come back to.
// The screen is taken as a std::string so that the comparisons are of text and not of pointers.
void goTo(Driver& driver, const std::string& screen, EnumJumpType next) {
    play::enterCastle(driver);
    if (screen == kTown) return;
    if (screen == kRegion) return play::openRegionMap(driver);
    play::enterDungeon(driver, 1);
    // A settlement needs a run that has ended, so the mission is given up here while the dungeon
    // is still open. JUMP_SETTLEMENT_RESUME from the title takes this branch, then reloads the
    // title below.
    if (next == JUMP_SETTLEMENT || next == JUMP_SETTLEMENT_ALT || next == JUMP_SETTLEMENT_RESUME ||
        screen == kSettlement) {
        player().setMissionStatus(enumMissionState::GaveUp);
    }
    if (screen == kRun) return;
    // Only the title and the settlement are left at this point, and each is reached by a loading
    // jump of its own.
    Loading::gotoLoadingScene(screen == kTitle ? JUMP_TITLE_RELOAD : JUMP_SETTLEMENT);
    driver.waitFor(screen);
}

using EveryJump = testing::TestWithParam<Jump>;

TEST_P(EveryJump, ReachesItsScreenWithTheRightPacks) {
    playGame([](Driver& driver) {
        const Jump& jump = GetParam();
        goTo(driver, jump.from, jump.type);
        Loading::gotoLoadingScene(jump.type);
        driver.waitFor("Loading");
        // Rests on the order of the enum: jumps up to and including JUMP_TEST_BATTLE load without
        // a bar, and those after it show one. The check works both ways, so a bar that appears
        // where none belongs fails too.
        EXPECT_EQ(driver.sees("ProgressBar"), jump.type > JUMP_TEST_BATTLE);
        driver.waitFor(jump.to);
        driver.wait(1);
        for (const std::string& pack : jump.loaded) EXPECT_TRUE(isLoaded(pack)) << pack;
        for (const std::string& pack : jump.unloaded) EXPECT_FALSE(isLoaded(pack)) << pack;
    });
}

// Shared by both lists of the table: jumps into a run must load these packs, and most of those
// that leave one must drop them.
const std::vector<std::string> kRunPacks{"battle", "map_shiyan", "map_hideroom"};

// Each row gives the jump, where it starts, where it ends, the packs to be found there and the
// packs to be missed. An empty fourth entry, as for JUMP_TITLE_UNLOAD, is there only so that the
// fifth can be given.
INSTANTIATE_TEST_SUITE_P(
    Loading, EveryJump,
    testing::Values(Jump{JUMP_CASTLE, kTitle, kTown, {"castle", "hero"}},
                    Jump{JUMP_DUNGEON_RESUME, kTitle, kRun, kRunPacks, {"lesson_en"}},
                    Jump{JUMP_BATTLE_RESUME, kTitle, kRun, kRunPacks},
                    Jump{JUMP_SETTLEMENT_RESUME, kTitle, kSettlement, {"hero"}, kRunPacks},
                    Jump{JUMP_TUTORIAL_DUNGEON, kTitle, kRun, {"battle", "lesson_en", "map_jianyu"}},
                    Jump{JUMP_TEST_BATTLE, kTitle, "RoundBattleScene", kRunPacks},
                    Jump{JUMP_TITLE_UNLOAD, kRun, kTitle, {}, kRunPacks}, Jump{JUMP_TITLE, kTown, kTitle, {"common"}},
                    Jump{JUMP_DUNGEON_SELECT, kTown, kRegion, {"castle", "instance"}},
                    Jump{JUMP_SETTLEMENT, kRun, kSettlement, {}, kRunPacks},
                    Jump{JUMP_TITLE_RELOAD, kRun, kTitle, {}, kRunPacks},
                    Jump{JUMP_NEW_RUN, kRun, kRun, kRunPacks, {"castle"}},
                    Jump{JUMP_CASTLE_FROM_SELECT, kRegion, kTown, {"castle"}},
                    Jump{JUMP_SETTLEMENT_ALT, kRun, kSettlement, {}, kRunPacks},
                    Jump{JUMP_CASTLE_FROM_SETTLEMENT, kSettlement, kTown, {"castle"}},
                    Jump{JUMP_CASTLE_FROM_DUNGEON, kRun, kTown, {"castle"}, kRunPacks}));

// The dungeon selection's entries are all sheets, each of which the bar counts once it is in.
TEST(LoadingScreen, MovesTheBarAsEachSheetIsInAndEndsAtAHundred) {
    playGame([](Driver& driver) {
        play::enterCastle(driver);
        // The reference keeps the bar alive after its screen has gone, as the hook goes on reading
        // it until it is removed.
        RefPtr<ProgressBar> bar;
        LoadQueue queue;
        std::vector<float> shown;
        driver.beforeEachStep([&] {
            if (!bar) bar = Driver::find<ProgressBar>("ProgressBar");
            // The queue is copied the first time it is seen with entries in it and then left
            // alone, so the test knows how many there were at the start.
            if (const auto* loading = Driver::find<Loading>("Loading"); loading && queue.empty())
                queue = loading->getLoadQueue();
            // Only changes are noted, so the steps during which the bar stands still add nothing.
            if (bar && (shown.empty() || shown.back() != bar->getPercentage())) shown.push_back(bar->getPercentage());
        });
        Loading::gotoLoadingScene(JUMP_DUNGEON_SELECT);
        driver.waitFor(kRegion);
        // The hook refers to locals of this lambda, so it is taken off before they go out of
        // scope.
        driver.beforeEachStep(nullptr);
        ASSERT_GE(queue.size(), 2U);
        ASSERT_TRUE(std::ranges::all_of(queue, [](const auto& entry) { return entry.second.starts_with("1_"); }));
        std::vector<float> expected;
        for (std::size_t loaded = 0; loaded <= queue.size(); ++loaded) {
            // Whole-number division rounds down: three sheets give 0, 33, 66 and 100. The loop
            // includes the queue's full size, hence one value more than there are sheets.
            const std::size_t wholePercent = loaded * 100 / queue.size();
            expected.push_back(static_cast<float>(wholePercent));
        }
        EXPECT_EQ(shown, expected);
    });
}

// The lessons come in two sheets whose pictures have the same names in every language.
TEST(LoadingScreen, AfterAChangeOfLanguageForgetsEveryTutorialSheetOnceButKeepsItsPicture) {
    playGame([](Driver& driver) {
        play::enterCastle(driver);
        const std::vector<std::string> sheets{"pack/lesson_jp/lesson_jp0", "pack/lesson_jp/lesson_jp1",
                                              "pack/castle_tuto_idn/castle_tuto_idn0", "pack/map_tuto_de/map_tuto_de0"};
        const auto load = [&sheets] {
            for (const std::string& sheet : sheets) ASSERT_TRUE(frames().addAtlas(sheet + ".plist")) << sheet;
        };
        load();
        // Raised after the sheets are in, so that the next jump finds both the change of language
        // and something to forget.
        player().setIsChangedLanguage(true);
        Loading::gotoLoadingScene(JUMP_DUNGEON_SELECT);
        driver.waitFor(kRegion);
        for (const std::string& sheet : sheets) {
            EXPECT_FALSE(frames().hasAtlas(sheet + ".plist")) << sheet;
            // The picture has to survive its sheet, so the texture is looked up by its own file
            // name, apart from the frames.
            EXPECT_TRUE(textures().find(sheet + ".png")) << sheet;
        }
        // The flag must be lowered by the jump. The second half loads the same sheets again and
        // jumps once more to show that, without it, they are left alone.
        EXPECT_FALSE(player().getIsChangedLanguage());

        load();
        Loading::gotoLoadingScene(JUMP_CASTLE_FROM_SELECT);
        driver.waitFor(kTown);
        for (const std::string& sheet : sheets) EXPECT_TRUE(frames().hasAtlas(sheet + ".plist")) << sheet;
    });
}

TEST(LoadingScreen, StillLeavesWhenTheDoorOpensFasterThanTheShortestStay) {
    playGame([](Driver& driver) {
        play::prepareVeteran(driver);
        // At a hundredfold speed a single step covers a great deal of game time, so the door can
        // be done before the shortest stay is over. The loading screen must not depend on which of
        // the two finishes first.
        scheduler().setTimeScale(100);
        Loading::gotoLoadingScene(JUMP_CASTLE);
        driver.waitFor(kTown);
    });
}

}  // namespace
