/*
 * Checks what the network client sends, keeps, saves and announces for answers from the server. A
 * test sets an answer for a tag and lets a request run with settle, or hands a text straight to
 * the tag's handler with hear. It then looks at the bodies sent, the client's and player's state,
 * the save, the messages broadcast and the problems reported. Saved values set at the start of a
 * test decide whether requests may leave at once or wait for the user info.
 */
#include <sstream>

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "storage/DBManager.h"
#include "tests/net/ServerFixture.h"
#include "tests/support/Heard.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using namespace http_tag;
using namespace testing;

namespace {

using ServerClient = ServerFixture;

// They leave as they were built, with the proof of the id beside their members.
TEST_F(ServerClient, RequestsWaitForTheUserIdOnePerTagAndLeaveWithItsSecret) {
    KeyValueDAO::saveValue(key::kServerUid, "00000000");
    answer(kUserInfo, R"({"identity": "fresh", "uid_secret": "s2"})");
    // Both redeem requests share a tag while the id is awaited, and the first one is kept: the
    // second code is not sent.
    client().requestReedem("first");
    client().requestReedem("second");
    client().requestRankListData(enumRankType::Tower, 0, 99);
    settle();
    EXPECT_EQ(player().GetDeviceID(), "fresh");
    EXPECT_THAT(sent(kUserInfo), SizeIs(1));
    EXPECT_THAT(sent(kRedeem), ElementsAre(HasSubstr("first")));
    // The self member still carries the former id, since this body was built before the answer
    // came. The secret is added on leaving and is therefore the new one.
    EXPECT_THAT(sent(kRankTower), ElementsAre(R"({"type":"tower","os":"android","from":0,"to":99,"self":"00000000",)"
                                              R"("uid_secret":"s2"})"));
}

// A save from before the server handed out secrets claims one for its id, which stays.
TEST_F(ServerClient, AUserIdWithoutItsSecretClaimsItAndIsNeverReplaced) {
    KeyValueDAO::saveValue(key::kServerUidSecret, "");
    // The first answer has a secret but for another id, the second the right id but no secret.
    // Neither completes the pair, so the order keeps waiting.
    for (const char* other : {R"({"identity": "other", "uid_secret": "s3"})", R"({"identity": "u1"})"}) {
        answer(kUserInfo, other);
        client().requestOrder();
        settle();
        EXPECT_THAT(sent(kOrder), IsEmpty()) << other;
    }
    answer(kUserInfo, R"({"identity": "u1", "uid_secret": "s4"})");
    client().requestOrder();
    settle();
    EXPECT_THAT(sent(kUserInfo), Each(HasSubstr(R"("identity":"u1")")));
    // Three calls to requestOrder lead to a single order, as they share one tag.
    EXPECT_THAT(sent(kOrder), ElementsAre(R"({"game_user_id":"u1","uid_secret":"s4"})"));
    EXPECT_EQ(player().GetDeviceID(), "u1");

    // Once a secret is saved, a later answer does not replace it.
    answer(kUserInfo, R"({"identity": "u1", "uid_secret": "s5"})");
    client().trySendMyUserInfo();
    settle();
    EXPECT_EQ(KeyValueDAO::loadValue(key::kServerUidSecret), "s4");
}

TEST_F(ServerClient, NoFailureOfTheUserInfoPostBlocksLaterRequests) {
    KeyValueDAO::saveValue(key::kServerUid, "");
    // These are no answer at all, a server error, and a success whose body is not JSON. Each time
    // the waiting request is dropped and the next one posts the user info again, which makes 3
    // failed posts and 1 good one.
    for (const HttpResponse& failure :
         {HttpResponse{}, HttpResponse{.code = 500}, HttpResponse{.code = 200, .body = "<html>"}}) {
        m_answers[kUserInfo] = failure;
        client().requestReedem("lost");
        settle();
    }
    answer(kUserInfo, R"({"identity": "fresh"})");
    client().requestReedem("heard");
    settle();
    EXPECT_THAT(sent(kUserInfo), SizeIs(4));
    EXPECT_THAT(sent(kRedeem), ElementsAre(HasSubstr("heard")));
}

TEST_F(ServerClient, NoBadAnswerOnAnyTagChangesTheSave) {
    const std::string members =
        "identity success order_id product_id receipt status title body content today error loot redeemcode ranks "
        "self error_msg upload_count download_count save_file_unlock Hero KeyValueInfo";
    // Among these are invalid UTF-8, an object cut off inside a string, and about a million
    // opening brackets, which would exhaust the stack of a parser that recurses without limit.
    std::vector<std::string> texts{
        "", "\xFF\xFE", "null", "7", "{}", R"({"status": 0, "Hero": "<<1|-)", std::string(1 << 20, '[')};
    // Builds an object that gives all the listed members the same odd value, such as
    // {"identity":null,"success":null and so on, then adds it both bare and inside an array.
    for (const std::string value : {"null", "1.5e300", "[[]]", R"({"name": 1})"}) {
        std::string object;
        std::istringstream names(members);
        for (std::string name; names >> name;) object += (object.empty() ? "{\"" : ",\"") + name + "\":" + value;
        texts.insert(texts.end(), {object + "}", "[" + object + "}]"});
    }
    DBManager::TableTexts before, after;
    client().saveRedeemInfoToDisk();
    DBManager::getInstance()->getTableStr(before);

    for (const char* tag :
         {kNotice,      kDateTime,    kRedeem, kRedeemComplete, kRankBattle, kRankDiscovery, kRankTower,
          kUserInfo,    kShareStatus, kOrder,  kQuickOrder,     kVanish,     kReport,        kIpa,
          kIpaComplete, kFeedback,    kPing,   kGamble,         kUpload,     kDownload,      kTestEncrypt}) {
        for (const std::string& text : texts) {
            hear(tag, text);
            takeProblems();  // some are not what the tag's answer must be
        }
        // Nine characters of a sealed body make a broken envelope, which tests the step before the
        // JSON is read.
        m_answers[tag] = {.code = 200, .body = envelope::seal(R"({"success": true})").substr(0, 9)};
        client().sendPBMessage(tag, "{}");
        settle();
        // A refusal without a text of its own still waits for the castle, which grants nothing for it.
        ASSERT_THAT(client().getRedeemList(), Each(redeemData{})) << tag;
        // Refusals left in the list would be saved and differ from the first snapshot, so the list
        // is emptied and written again before the tables are compared.
        client().getRedeemList().clear();
        client().saveRedeemInfoToDisk();
        DBManager::getInstance()->getTableStr(after = {});
        ASSERT_EQ(after, before) << tag;
    }
    EXPECT_FALSE(DBManager::getInstance()->isCreateDB(true));
}

// They are told to the developer, and the player sees nothing.
TEST_F(ServerClient, AnswersThatBreakTheirRulesAreReportedAsProblems) {
    struct Case {
        const char* tag;
        const char* answer;
        const char* problem;
    };
    // A missing error_msg leaves the text after the status empty, hence the trailing space in the
    // second case. In the fifth, a null and an empty id both count as absent.
    for (const Case& odd : {
             Case{kUpload, R"({"status": 7, "error_msg": "late"})", "reportCloudSaveError unhandle case! 7 late"},
             Case{kDownload, R"({"status": 7})", "reportCloudSaveError unhandle case! 7 "},
             Case{kVanish, R"({"success": false, "order_id": "S1", "product_id": "p"})",
                  "parseJsonStringVanish faild order_id[S1]"},
             Case{kVanish, R"({"success": true})", "parseJsonStringVanish unhandle case"},
             Case{kVanish, R"({"success": true, "order_id": null, "product_id": ""})",
                  "unhandle case orderId == null && productId == null "},
             Case{kIpa, R"({"success": true})", "NetworkManager::parseJsonStringIPA should include receipt !"},
         }) {
        hear(odd.tag, odd.answer);
        EXPECT_THAT(takeProblems(), ElementsAre(std::string("[error]") + odd.problem)) << odd.answer;
        EXPECT_THAT(CastleUIManager::sharedInstance()->getPendingToasts(), IsEmpty()) << odd.answer;
    }
}

TEST_F(ServerClient, APendingRewardSurvivesARestartWholeAndServerTextForgesNone) {
    hear(kRedeem,
         R"({"loot": "{\"diamond\": \"50\", \"gold\": 7, \"water\": 8, \"function\": \"2\"}", "redeemcode": "GIFT"})");
    // The error holds the marks that separate saved records and fields. Written as it is, the full
    // stop would end this record and the rest would read back as a reward of 999 diamonds.
    hear(kRedeem, R"({"error": "no.|999|0|0||"})");
    client().loadRedeemInfoFromDisk();
    EXPECT_THAT(client().getRedeemList(),
                ElementsAre(redeemData{.diamond = 50, .gold = 7, .water = 8, .redeemCode = "GIFT"},
                            AllOf(Field(&redeemData::diamond, 0), Field(&redeemData::error, StartsWith("no")))));

    // A full stop ends a record and bars divide its fields: b|0|3|0|| is unit b with 0 diamonds
    // and function 3.
    KeyValueDAO::saveValue("reedemStr", "a|5|0|0||.b|0|3|0||.");
    client().loadRedeemInfoFromDisk();
    EXPECT_THAT(client().getRedeemList(),
                ElementsAre(redeemData{.unitId = "a", .diamond = 5}, redeemData{.unitId = "b", .function = 3}));
}

TEST_F(ServerClient, EveryRefusalWaitsForTheCastleButOnlyOneWithATextIsAnnounced) {
    Heard heard{msg::kRedeemSucceed};
    // An empty error is kept in the list but broadcasts nothing. The refusal with a text goes out
    // under kRedeemSucceed too, so listeners must look at the entry itself.
    hear(kRedeem, R"({"error": ""})");
    EXPECT_THAT(heard.take(), IsEmpty());
    hear(kRedeem, R"({"error": "used"})");
    EXPECT_THAT(heard.take(), ElementsAre(msg::kRedeemSucceed));
    client().loadRedeemInfoFromDisk();
    EXPECT_THAT(client().getRedeemList(), ElementsAre(redeemData{}, redeemData{.error = "used"}));
}

TEST_F(ServerClient, NoticesApplyOnlyWithABodyOfTheRightKind) {
    std::vector<float> announced;
    notifications().observe(screen(), msg::kNoticeUpdateVersion,
                            [&] { announced.push_back(player().getNewVersion()); });
    // A version must be a number with a fraction part, so the integer 9 is ignored. The redeem
    // switch below is the reverse: 1.0 is ignored and 1 opens it.
    for (const std::string body : {"1.00005", "9", "9.5"})
        hear(kNotice, R"({"title": "version_android", "body": )" + body + "}");
    EXPECT_THAT(announced, ElementsAre(9.5f));

    hear(kNotice, R"({"title": "redeem_android", "body": 1.0})");
    EXPECT_FALSE(player().getIsOpenRedeem());
    hear(kNotice, R"({"title": "redeem_android", "body": 1})");
    EXPECT_TRUE(player().getIsOpenRedeem());
    hear(kNotice, R"({"title": "blacklist", "body": 1, "content": "a|b"})");
    EXPECT_EQ(client().getBlacklistStr(), "\na\nb");
    // The text contains a closing bracket followed by a quote, which would end a plain raw string,
    // so this one needs a delimiter.
    hear(kNotice, R"j({"title": "discount_android", "body": 1, "content": "time(today) rate(0.25)"})j");
    EXPECT_EQ(player().getdiscountRate(), 0.25f);
}

TEST_F(ServerClient, OnlyALaterServerDayRenewsTheAdverts) {
    hear(kDateTime, R"({"today": "20300102", "save_file_unlock": true, "upload_count": 3})");
    EXPECT_EQ(player().getLeftAd(), 8);
    player().setLeftAd(0);
    // An earlier day neither refills the adverts nor turns the stored date back. The upload count
    // from the first answer also stays, although this answer has none.
    hear(kDateTime, R"({"today": "20300101"})");
    EXPECT_EQ(player().getLeftAd(), 0);
    EXPECT_EQ(NetworkManager::getCurrentDateTime(), "20300102");
    EXPECT_FALSE(client().isUnlockCloudSave());
    EXPECT_EQ(client().getCloudLeftSaveCount(), 3);
}

TEST_F(ServerClient, PagesOfABoardAddUpAndAnUnreachableOneIsReported) {
    EXPECT_FALSE(client().getRankDataTowerInfoFromMap(0));
    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("m_rankDataTowerInfoMap.size() == 0")));
    Heard heard{msg::kRankBattleSucceed, msg::kRankEmpty, msg::kRankDiscoveryFailure};
    hear(kRankBattle, R"({"ranks": [{"name": "a"}]})");
    // The second page is appended to the first, so its entry is found at index 1, counted from 0.
    hear(kRankBattle, R"({"ranks": [{"name": "b", "score": 9}]})");
    // An empty page is announced as kRankEmpty, yet the player's own rank in it is still taken.
    hear(kRankBattle, R"({"ranks": [], "self": {"rank": 12}})");
    client().requestRankListData(enumRankType::Tower, 0, 99);
    settle();
    EXPECT_THAT(heard.take(), ElementsAre(msg::kRankBattleSucceed, msg::kRankBattleSucceed, msg::kRankEmpty,
                                          msg::kRankDiscoveryFailure));
    EXPECT_EQ(client().getRankDataInfoFromMap(1)->score, 9);
    EXPECT_FALSE(client().getRankDataInfoFromMap(2));
    EXPECT_EQ(player().getMaxRank(), 12);
}

TEST_F(ServerClient, OnlyAnAcceptedDownloadWithRowsIsOffered) {
    Heard heard{msg::kDbIsDownload, msg::kDbDownloadFailed};
    hear(kDownload, "{}");
    EXPECT_THAT(heard.take(), ElementsAre(msg::kDbDownloadFailed));
    // The server took the download all the same, and the dialog shows what it has left.
    Heard redrawn{msg::kUpdateCloudDbUi};
    // The row text is not closed, so the download fails, but the count beside it is applied and
    // the dialog is told to redraw.
    hear(kDownload, R"({"download_count": 4, "KeyValueInfo": "<<a|-1"})");
    EXPECT_THAT(heard.take(), ElementsAre(msg::kDbDownloadFailed));
    EXPECT_EQ(client().getCloudLeftLoadCount(), 4);
    EXPECT_THAT(redrawn.take(), SizeIs(1));
    // A status, even 0 given as text, keeps complete rows from being offered and broadcasts
    // neither message. The last answer has the same rows without a status and is accepted.
    hear(kDownload, R"({"status": "0", "KeyValueInfo": "<<a|-1|->>"})");
    hear(kDownload, R"({"status": 2, "KeyValueInfo": "<<a|-1|->>"})");
    EXPECT_THAT(heard.take(), IsEmpty());
    hear(kDownload, R"({"KeyValueInfo": "<<a|-1|->>"})");
    EXPECT_THAT(heard.take(), ElementsAre(msg::kDbIsDownload));
}

TEST_F(ServerClient, ASelectionTakesTheServerThatAnswersAndFourFailedChecksForgetIt) {
    // One server answers by its address and the others refuse, so the selection can end in just
    // one way.
    http().setResponder([](const HttpRequest& request) {
        const bool answers = request.url.starts_with(build_settings::kServerInternational);
        return answers ? HttpResponse{.code = 200, .body = envelope::seal("{}")} : HttpResponse{.code = 503};
    });
    client().trySelectSeverPing();
    wait(11);
    EXPECT_EQ(client().getServerID(), "us");

    client().changeIpAddress();
    for (int check = 1; check <= 4; ++check) {
        // Read before each check starts, so the saved choice is seen to outlast three failures;
        // the fourth clears it.
        EXPECT_EQ(KeyValueDAO::loadValue(key::kSelectedServer), build_settings::kServerInternational);
        client().pingSelectServer();
        wait(7);
    }
    EXPECT_EQ(KeyValueDAO::loadValue(key::kSelectedServer), "");
    client().changeIpAddress();
    EXPECT_EQ(client().getServerID(), "cn");
}

}  // namespace
