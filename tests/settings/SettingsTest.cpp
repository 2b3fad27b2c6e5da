/*
 * Plays the settings, cloud save and leaderboards through scripted sessions, and checks the short
 * texts and the introduction's typing directly. A session is one playGame call: its script drives
 * the interface by node name or, after "=", by the words on screen, and may also call the
 * singletons behind it. Two sessions given the same TempFolder share a save, so the second sees
 * what the first left after a restart. DriverOptions pick the network and, for cloud saves, the
 * server's folder. Tests built on GameFixture need no session: they call the formatters or step
 * frames themselves.
 */
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "net/Envelope.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "settings/GameIntroduceDialog.h"
#include "settings/GameSettingsDialog.h"
#include "settings/RankDialog.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tests/play/Journeys.h"
#include "tests/play/SettingsErrands.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayFixture.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace play;

namespace {

// Changes just the network and leaves the other options at their defaults; tests pass the result
// as playGame's last argument.
DriverOptions with(Network network) {
    DriverOptions options;
    options.network = network;
    return options;
}

PlayerManager& player() {
    return *PlayerManager::sharedInstance();
}

int gold() {
    return player().getGold();
}

// The first session makes the changes and the second, on the same folder, reads them back from the
// save.
TEST(Settings, SwitchesNameAndLanguageLastThroughARestart) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        openSettings(driver);
        // One tap turns the music off. The sound switch is left alone, so the restart must bring
        // back music off and sound on, which shows that the two are kept apart.
        driver.tap("CheckBox_music");
        // Refused are an empty name, a swear word spaced out, the characters | and -, and the byte
        // 0xFF, which never occurs in UTF-8. Each has to leave the old name standing.
        for (const char* refused : {"", "B a s t a r d", "a|-b", "bad\xff"}) {
            answerEditPanel(driver, "Button_modify_name", refused);
            EXPECT_EQ(player().getUserName(), "Maud") << refused;
        }
        // A space, an apostrophe and a three-byte character are allowed, so a space alone is no
        // ground for refusal. The name must return from the save byte for byte.
        answerEditPanel(driver, "Button_modify_name", "O'Neill 龙");
        driver.tap("LC_btn_switchLanguage");
        driver.tap("btn_familiar_cn");
        driver.tap("YesNoDialog/LC_yes_btn");
        // The confirmed switch leads back to the title; waiting for it keeps the session from
        // ending halfway through the change.
        driver.waitFor("MenuScene");
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        openSettings(driver);
        EXPECT_EQ(driver.textOf("User_text"), "O'Neill 龙");
        EXPECT_EQ(driver.textOf("LC_Text_familiar_language"), "简体中文");
        EXPECT_FALSE(SoundPlayer::getInstance()->isMusicOn());
        EXPECT_TRUE(SoundPlayer::getInstance()->isSoundOn());
    });
}

// The title and the settings, before and after the publisher's login, name the player by the one id.
TEST(Settings, TheTitleAndTheSettingsNameThePlayerByOneId) {
    playGame([](Driver& driver) {
        driver.waitFor("MenuScene");
        driver.tap("settingsButton");
        driver.waitFor("GameSettingsDialog");
        // Before any id is stored the label is absent altogether, not shown as "uid: " with
        // nothing behind it.
        EXPECT_FALSE(Driver::sees("GameSettingsDialog/text_uid")) << "an empty id";
        driver.tap("GameSettingsDialog/btnClose");
        driver.waitGone("GameSettingsDialog");

        // The id is stored before the message is posted, so whoever refreshes on the message
        // already finds it.
        KeyValueDAO::saveValue(key::kServerUid, "10000001");
        notifications().post(msg::kRefreshUid);
        EXPECT_EQ(driver.textOf("UID_label"), "uid: 10000001");
        driver.tap("settingsButton");
        driver.waitFor("GameSettingsDialog");
        EXPECT_EQ(driver.textOf("GameSettingsDialog/text_uid"), "uid: 10000001");
        driver.tap("GameSettingsDialog/btnClose");
        driver.waitGone("GameSettingsDialog");

        enterCastle(driver);
        // The login has to have brought an id of its own; without one, the check below could not
        // show that the settings still prefer the stored id.
        ASSERT_FALSE(QuickSDKMgr::getInstance()->getThirdUID().empty());
        openSettings(driver);
        EXPECT_EQ(driver.textOf("GameSettingsDialog/text_uid"), "uid: 10000001");
    });
}

// This build has no store page, so the rating is not offered; a reward that waits still comes, once.
TEST(Settings, AGiftCodeAndTheRatingEachPayOnce) {
    playGame(
        [](Driver& driver) {
            enterCastle(driver);
            openSettings(driver);
            const int before = gold();
            // The three answers add 0, 2000 and 0: an unknown code pays nothing, and neither does
            // a code used before.
            for (const char* code : {"NONSENSE", "BRANNOCH", "BRANNOCH"}) answerEditPanel(driver, "LC_cdkey_btn", code);
            EXPECT_EQ(gold(), before + 2000);
            driver.tap("LC_cdkey_btn");
            ASSERT_TRUE(driver.waitUntil([] { return EditBox::focused() != nullptr; }, "the gift-code panel"));
            EXPECT_EQ(EditBox::focused()->getText(), "") << "a new code is not typed after the last one";
            // The button is looked up under the focused box's parent, so the tap reaches this
            // panel and not a node of the same name elsewhere.
            driver.tap(EditBox::focused()->getParent()->require("LC_btn_no"));
            driver.wait(1);

            ASSERT_TRUE(QuickSDKMgr::getInstance()->getStorePage().empty());
            for (const char* offer : {"good_comment_btn", "Node_comment", "LC_comment_desc"})
                EXPECT_FALSE(driver.sees(offer)) << offer;
            int rewards = 0;
            // The counter's address doubles as the observer's key, by which removeAll finds it
            // again. The handler holds a reference to the counter, so it must be removed before
            // the counter goes out of scope.
            notifications().observe(&rewards, "MSG_Redeem_Succeed", [&rewards] { ++rewards; });
            player().setprepareCommentReward(true);
            // The waiting reward is paid on the return to the foreground. The first return pays
            // and clears it, so the second must leave the count at 1.
            for (int visit = 0; visit < 2; ++visit) {
                driver.game().enterBackground();
                driver.game().enterForeground();
            }
            notifications().removeAll(&rewards);
            EXPECT_EQ(rewards, 1);
            EXPECT_TRUE(player().getHasComment());
        },
        with(Network::Tls));
}

TEST(Settings, OutlinesTheTitlesOfItsOwnButtonsThinAndBlack) {
    playGame(
        [](Driver& driver) {
            enterCastle(driver);
            openSettings(driver);
            ASSERT_TRUE(driver.sees("LC_cdkey_btn"));
            driver.tap("LC_cdkey_btn");
            // The panel's two buttons exist only once it is open, and its focused edit box is the
            // way to find it.
            ASSERT_TRUE(driver.waitUntil([] { return EditBox::focused() != nullptr; }, "the gift-code panel"));
            const Node* panel = EditBox::focused()->getParent();
            for (const Button* button :
                 {driver.find<Button>("LC_cdkey_btn"), driver.find<Button>("LC_game_detail_btn"),
                  panel->require<Button>("LC_btn_confirm"), panel->require<Button>("LC_btn_no")}) {
                const TextStyle& title = button->getTitleLabel()->getStyle();
                // Width and colour are compared as one pair, so a failure prints both, along with
                // the button's name.
                EXPECT_EQ(std::pair(title.outline, title.outlineColor), std::pair(1.0f, colors::kBlack))
                    << button->getName();
            }
        },
        with(Network::Tls));
}

TEST(Settings, TheServerCanBeChosenAndFeedbackIsAnswered) {
    playGame(
        [](Driver& driver) {
            enterCastle(driver);
            openSettings(driver);
            driver.tap("button_select_server");
            driver.tap("CheckBox_US");
            EXPECT_EQ(driver.textOf("button_select_server"), "svr: us");
            // A second tap on the chosen server must not clear it: the box acts as a radio button,
            // and one server stays chosen.
            driver.tap("CheckBox_US");
            EXPECT_TRUE(driver.find<CheckBox>("CheckBox_US")->isSelected());

            // The feedback goes straight to the network manager, past any form, so what is tested
            // is the sending and the answer shown on screen.
            NetworkManager::sharedInstance()->submitFeedbackData("Maud", player().GetDeviceID(), 1, 1, "More turnips.",
                                                                 0, 0, {});
            driver.waitFor("=Your words have reached us");
        },
        with(Network::Tls));
}

TEST(Settings, AnEditPanelGoesWithItsDialog) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openSettings(driver);
        driver.press(*driver.locate("Button_modify_name"));
        driver.release();
        // No wait stands between the release and this call, so the dialog closes when its edit
        // panel has only just been asked for. The panel, its modal layer and the keyboard focus
        // must all go with it.
        driver.find<GameSettingsDialog>("GameSettingsDialog")->hideDialog(true);
        driver.wait(1);
        EXPECT_FALSE(driver.sees("editbox"));
        EXPECT_FALSE(driver.sees("ModalLayer"));
        EXPECT_EQ(EditBox::focused(), nullptr);
    });
}

TEST(Settings, DeletingTheAccountLogsOutAndStartsAfresh) {
    playGame([](Driver& driver) {
        enterCastle(driver, 7);
        // The sub channel is set before the dialog is opened, so that the dialog is built for a
        // channel that offers deletion.
        QuickSDKMgr::getInstance()->setSubChannel(SUB_CHANNEL_WITH_DELETION);
        openSettings(driver);
        driver.tap("LC_game_detail_btn");
        driver.tap("YesNoDialog/LC_yes_btn");
        driver.waitFor("MenuScene");
        EXPECT_FALSE(QuickSDKMgr::getInstance()->getIsLogin());
        driver.tap("startButton");
        driver.waitFor("ScrollMapScene");
        // The old game had reached level 7, so level 3 counting as not completed shows that a new
        // game has begun.
        EXPECT_FALSE(player().isCompleteLevel(3));
    });
}

// Gives each test a server that already holds an uploaded game: level 7, 4321 gold and four
// heroes. Googletest builds the fixture anew for each test, so one that damages the server's files
// cannot disturb another. m_otherDevice stays empty until a test plays on it.
class CloudSave : public testing::Test {
protected:
    CloudSave() {
        // The members are initialised before this body runs, so the server folder exists here. The
        // options must be complete before playGame receives them.
        m_options.serverDir = m_server.path();
        unlockCloudSave(m_options);
        playGame(
            [](Driver& driver) {
                enterCastle(driver, 7);
                // gainGold adds to the purse, so the difference is passed: with 1000 in hand it
                // adds 3321 and the purse holds exactly 4321.
                player().gainGold(4321 - gold());
                transfer(driver, "LC_btn_cloudsave");
            },
            m_options);
    }

    // Starts from a screen where the settings can be opened, and returns right after the tap. A
    // caller that needs the outcome of a download waits for it itself.
    static void transfer(Driver& driver, const char* button) {
        openSettings(driver);
        driver.tap("LC_btn_cloud_setting");
        driver.tap(button);
    }

    TempFolder m_server;
    TempFolder m_otherDevice;
    DriverOptions m_options = with(Network::Tls);
};

TEST_F(CloudSave, BringsTheSameGameToAnotherDevice) {
    // Used twice: straight after the download, and again in a fresh session, where the game can
    // only come from the second device's own save.
    const auto expectUploadedGame = [](Driver& driver) {
        enterCastle(driver);
        EXPECT_EQ(gold(), 4321);
        EXPECT_EQ(player().getDiscoveryLv(), 7);
        EXPECT_EQ(player().getRoster().size(), 4u);
    };
    playGame(
        m_otherDevice,
        [&](Driver& driver) {
            enterCastle(driver);
            transfer(driver, "LC_btn_cloudload");
            expectUploadedGame(driver);
        },
        m_options);
    playGame(m_otherDevice, expectUploadedGame, m_options);
}

TEST_F(CloudSave, ADamagedCopyLeavesTheDevicesSaveAsItWas) {
    for (const auto& file : std::filesystem::directory_iterator(m_server.path())) {
        // The replacement is still well-formed JSON, so the damage lies in the value of Hero and
        // not in the syntax. Files without the prefix are left as they are.
        if (file.path().filename().string().starts_with("save-")) files::write(file.path(), R"({"Hero": "<<1|-2"})");
    }
    playGame(
        m_otherDevice,
        [](Driver& driver) {
            // Level 3 differs from the uploaded 7, so the last check can tell the device's own
            // game from the downloaded one.
            enterCastle(driver, 3);
            transfer(driver, "LC_btn_cloudload");
            driver.waitFor("=The download failed");
            // The failed download is expected to report problems; taking them here empties the
            // list.
            driver.takeProblems();
            // The server counted it all the same.
            EXPECT_EQ(driver.textOf("text_load_left"), "4 left today");
        },
        m_options);
    // This session runs without the cloud options, so the level it reads comes from the device
    // alone.
    playGame(m_otherDevice, [](Driver& driver) {
        enterCastle(driver);
        EXPECT_EQ(player().getDiscoveryLv(), 3);
    });
}

// Asks a board for its next page. The list is first put at its end, so the drag pulls beyond the
// last row. It runs from 20 inside one edge to 20 inside the other: in a box from 100 to 500, from
// 120 to 480. The wait gives the page time to arrive.
void pullPastTheEnd(Driver& driver, ListView* list) {
    list->scrollToPercentVertical(100);
    const Rect box = list->getWorldBox();
    driver.drag({box.midX(), box.minY() + 20}, {box.midX(), box.maxY() - 20});
    driver.wait(1);
}

TEST(Leaderboards, PageThroughEveryRowOfEveryBoard) {
    playGame(
        [](Driver& driver) {
            enterCastle(driver, 30);
            NetworkManager::sharedInstance()->setRobotRankData();
            openLeaderboards(driver);
            // The first entry is spelled as std::pair to give the list its element type; the
            // braced ones convert to it.
            for (const auto& [tab, name] : {std::pair("LC_btn_combat", "power_list"),
                                            {"LC_btn_treasure", "discovery_list"},
                                            {"LC_btn_tower", "tower_list"}}) {
                driver.tap(tab);
                auto* list = driver.find<ListView>(name);
                // A board opens with 100 rows. Three pulls bring it to 200, 300 and 301, and the
                // fourth finds nothing more and raises the box that is tapped away below.
                for (int page = 0; page < 4; ++page) pullPastTheEnd(driver, list);
                ASSERT_EQ(list->getItemCount(), 301) << name;
                // Items count from 0 and ranks from 1, so item 300 shows rank 301.
                EXPECT_EQ(list->getItem(300)->find<Text>("lc_txt_rank")->getString(), "301");
                driver.tap("=That is everyone");
                driver.waitGone("UnLockLevelBox");
            }
        },
        with(Network::InProcess));
}

TEST(Leaderboards, TakeAPageUnderAnotherTabAndNeverLeaveTheLoadingBoxUp) {
    playGame(
        [](Driver& driver) {
            enterCastle(driver, 30);
            NetworkManager* network = NetworkManager::sharedInstance();
            network->setRobotRankData();
            openLeaderboards(driver);
            auto* list = driver.find<ListView>("power_list");
            driver.tap("LC_btn_tower");
            // Rows 100 to 199 of the battle board are asked for while the tower tab is open. They
            // must join the 100 already in power_list, not the list on view.
            network->requestRankListData(enumRankType::Battle, 100, 199);
            driver.wait(1);
            EXPECT_EQ(list->getItemCount(), 200);

            // Three ways to fail: a response with nothing set, a server error, and a success whose
            // body cannot be read. Each must take the loading box down and tell the player.
            for (const HttpResponse& failure : {HttpResponse{}, {.code = 500}, {.code = 200, .body = "garbage"}}) {
                // The failure is captured by copy, because the responder stays installed after
                // this turn of the loop ends.
                http().setResponder([failure](const HttpRequest&) { return failure; });
                pullPastTheEnd(driver, driver.find<ListView>("tower_list"));
                EXPECT_FALSE(driver.sees("UnLockLevelBox")) << failure.code;
                EXPECT_TRUE(driver.sees("=did not answer")) << failure.code;
                // Lets the message fade, or the next round could pass on the words left by this
                // one.
                driver.wait(5);
            }
        },
        with(Network::InProcess));
}

TEST(Leaderboards, EndTheirWaitForAPlayerWhoCanGetNoUserId) {
    playGame([](Driver& driver) {
        enterCastle(driver, 30);
        openLeaderboards(driver);
        // The second answer is properly sealed and arrives with code 200, but its empty object
        // holds no user id, so the wait has to end even though the request itself succeeded.
        for (const HttpResponse& answer : {HttpResponse{}, {.code = 200, .body = envelope::seal("{}")}}) {
            driver.wait(5);
            http().setResponder([answer](const HttpRequest&) { return answer; });
            pullPastTheEnd(driver, driver.find<ListView>("power_list"));
            EXPECT_FALSE(driver.sees("UnLockLevelBox")) << answer.code;
            EXPECT_TRUE(driver.sees("=did not answer")) << answer.code;
        }
    });
}

using RankTexts = GameFixture;

TEST_F(RankTexts, ScoresAreShortenedAndTowerScoresNameTheirDifficulty) {
    // Digits are cut off, never rounded up: 10099 is 10.099 thousand and shows as 10.0k, and
    // 999999 stays at 999.9k. 9999 is still written in full, and a negative score reads "error".
    for (const auto& [score, text] : {std::pair(0, "0"),
                                      {-1, "error"},
                                      {9999, "9999"},
                                      {10099, "10.0k"},
                                      {999999, "999.9k"},
                                      {1248900, "1248.9k"},
                                      {123456789, "123.4m"}}) {
        EXPECT_EQ(RankDialog::powerText(score), text);
    }
    // 1000 is the last Normal score; 1001 is already Nightmare, and its count starts again at 1.
    for (const auto& [score, text] :
         {std::pair(1000, "Normal 1000"), {1001, "Nightmare 1"}, {10000, "Nightmare 0"}, {25000, "Hell 5000"}}) {
        EXPECT_EQ(RankDialog::towerText(score), text);
    }
}

// A level and a large number are written short as each language writes them: the English "Lv" only where the
// language's own games write it too, never the English "k", and millions from a million on where a language counts
// in thousands, from a hundred million where it counts in ten thousands.
TEST_F(RankTexts, ShortFormsAreTheLanguages) {
    const std::tuple<const char*, std::int64_t, const char*, const char*> cases[] = {
        {"en", 39'250, "39.2k", "Lv.5"},
        {"ru", 39'250, "39,2\u00a0тыс.", "Ур.5"},
        {"ru", 123'456'789, "123,4\u00a0млн", "Ур.5"},
        {"ru", 1'248'900, "1,2\u00a0млн", "Ур.5"},
        {"de", 39'250, "39,2\u00a0Tsd.", "St.5"},
        {"de", 1'248'900, "1,2\u00a0Mio.", "St.5"},
        {"fr", 999'999, "999,9\u00a0k", "Niv.5"},
        {"es", 1'248'900, "1,2\u00a0M", "Nv.5"},
        {"idn", 1'248'900, "1,2\u00a0jt", "Lv.5"},
        {"cn", 1'248'900, "124.8万", "5级"},
        {"cn", 123'456'789, "1.2亿", "5级"},
        {"pt", 39'250, "39,2\u00a0mil", "Nv.\u00a05"},
        {"kr", 39'250, "3.9만", "Lv.5"},
        {"kr", 1'248'900, "124.8만", "Lv.5"},
        {"jp", 123'456'789, "1.2億", "Lv.5"},
    };
    for (const auto& [language, score, power, level] : cases) {
        // The formatters read the pack in force, so the switch must come before them and must
        // succeed, or the row would be checked against another language.
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        EXPECT_EQ(RankDialog::powerText(score), power) << language;
        EXPECT_EQ(kit::levelText(5), level) << language;
    }
    ASSERT_TRUE(StringManager::sharedInstance()->switchPack("ru"));
    // After a name, Russian takes a comma and a small letter where the level alone has a capital;
    // English drops the dot it writes in "Lv.5".
    EXPECT_EQ(kit::nameAndLevel("Сокрушение", 2), "Сокрушение, ур.\u00a02");
    StringManager::sharedInstance()->switchPack("en");
    EXPECT_EQ(kit::nameAndLevel("Crush", 2), "Crush Lv2");
}

using PackTexts = GameFixture;

// The Korean pack writes both forms of a particle after a name; the player reads the one the name takes.
TEST_F(PackTexts, KoreanParticlesFitTheNamePutIn) {
    ASSERT_TRUE(StringManager::sharedInstance()->switchPack("kr"));
    // Both names end in a vowel, so they take 가 and 를; after a final consonant it would be 이 and
    // 을.
    EXPECT_EQ(formatText(kit::msgText("heroHired"), "철벽 드로고"), "철벽 드로고가 요새에 합류했습니다.");
    EXPECT_THAT(formatText(kit::msgText("fireHero"), "미친 피치"), testing::StartsWith("미친 피치를 해고"));
    StringManager::sharedInstance()->switchPack("en");
    EXPECT_EQ(formatText(kit::msgText("heroHired"), "Drogo"), "Drogo joins the keep.");
}

TEST_F(RankTexts, AHugeNameIsCutToWholeCharactersBeforeItIsMeasured) {
    EXPECT_EQ(RankDialog::shownName("Maud"), "Maud");
    std::string dragons;
    // The shift binds tighter than the comparison, so this makes 5,242,880 characters of three
    // bytes each, close to 16 million bytes.
    for (int i = 0; i < 5 << 20; ++i) dragons += "龙";
    const std::string shown = RankDialog::shownName(dragons);
    EXPECT_LT(shown.size(), 400u);
    // Fewer than 400 bytes leave room for at most 133 of these characters. Splitting the result
    // must give nothing but whole ones, so a character cut in half or a mark added at the end
    // would fail here.
    EXPECT_EQ(text::utf8Characters(shown), std::vector<std::string>(text::utf8Length(shown), "龙"));
}

using Introduction = GameFixture;

// A tick every 0.08 s, which is every fifth frame.
TEST_F(Introduction, StartsEmptyAndTypesTwoCharactersATick) {
    startInCastle();
    GameIntroduceDialog* layer = GameIntroduceDialog::create();
    layer->setDescriptions(28);
    screen()->addChild(layer);
    const Text* typed = layer->find<Text>("introduction");
    const std::vector<std::string> whole =
        text::utf8Characters(StringManager::sharedInstance()->getStringURI("LC_TEXTCONFIG_dialognfo_gameIntroduce"));
    ASSERT_GT(whole.size(), 4U);
    std::string shown;
    // The expected text grows after the check, so it lags one tick behind: nothing at the first
    // tick, two characters at the second, four at the third.
    for (std::size_t tick = 0; tick < 3; ++tick) {
        step(5);
        EXPECT_EQ(typed->getString(), shown) << tick;
        shown += whole[2 * tick] + whole[2 * tick + 1];
    }
}

TEST_F(Introduction, TypesWholeCharactersToTheVeryEndAndATapFinishesTheLine) {
    startInCastle();
    for (const char* language : {"en", "cn"}) {
        StringManager::sharedInstance()->switchPack(language);
        const std::string whole =
            StringManager::sharedInstance()->getStringURI("LC_TEXTCONFIG_dialognfo_gameIntroduce");
        GameIntroduceDialog* layer = GameIntroduceDialog::create();
        layer->setDescriptions(28);
        screen()->addChild(layer);
        const Text* typed = layer->find<Text>("introduction");

        tap({1, 1});
        // Three frames are fewer than the five of a tick, so the full first line can only come
        // from the tap, not from typing.
        step(3);
        EXPECT_EQ(typed->getString(), whole.substr(0, whole.find('\n')));
        // At two characters a tick, 400 ticks have room for up to 800. Each text is checked before
        // the next step.
        for (int tick = 0; tick < 400; ++tick, step(5)) {
            const std::size_t length = typed->getString().size();
            // A byte of the form 10xxxxxx continues a character, so finding one next would mean
            // the typed text stops inside a character. Once all is typed, the index equals the
            // size, where std::string yields a zero byte, and the check still holds.
            ASSERT_TRUE(whole.starts_with(typed->getString()) && (whole[length] & 0xC0) != 0x80);
        }
        EXPECT_EQ(typed->getString(), whole);
        // The layer goes before the next language adds its own, so that two of them never share
        // the screen and the tap.
        layer->removeFromParent();
    }
}

}  // namespace
