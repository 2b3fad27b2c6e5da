#include <gmock/gmock.h>

#include "net/Envelope.h"
#include "net/Json.h"
#include "server/GameServer.h"
#include "server/Ledger.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;

namespace {

class ServerRules : public testing::Test {
protected:
    // Each request meets a server that has just been started, so all that it remembers has been through its files.
    std::string ask(const std::string& path, const std::map<std::string, std::string>& members) const {
        const auto answer = server::GameServer(m_folder.path())
                                .answer("/conversion/" + path, envelope::seal(getJsonDataByMap(members)));
        return envelope::open(answer.value_or("")).value_or("no answer");
    }

    bool confirms(const char* order, const char* product, const char* account) const {
        return tryGetBoolFromJS(
            parseJson(ask("vanish", {{"order_id", order}, {"product_id", product}, {"uid", account}})), "success");
    }

    TempFolder m_folder;
};

TEST_F(ServerRules, AnOrderIsConfirmedOnlyAsItWasPaidAndOnlyUntilItIsDelivered) {
    server::recordPayment(m_folder.path(), {"A", "diamond_06", "maud"});
    EXPECT_FALSE(confirms("B", "diamond_06", "maud"));
    EXPECT_FALSE(confirms("A", "diamond_198", "maud"));
    EXPECT_FALSE(confirms("A", "diamond_06", "odo"));
    EXPECT_TRUE(confirms("A", "diamond_06", "maud"));
    EXPECT_EQ(ask("purchasedQuickOrder", {{"game_user_id", "odo"}}), "[]");
    EXPECT_THAT(ask("purchasedQuickOrder", {{"game_user_id", "maud"}}), HasSubstr("diamond_06"));

    ask("ipa_complete", {{"order_id", "A"}});
    EXPECT_EQ(ask("purchasedQuickOrder", {{"game_user_id", "maud"}}), "[]");
    EXPECT_FALSE(confirms("A", "diamond_06", "maud"));
}

TEST_F(ServerRules, ACloudSaveIsItsAccountsAloneAndItsNameIsNoPath) {
    const std::string account = "../../escape";
    EXPECT_EQ(ask("upload", {{"identity", account}}), R"({"status":1})");
    for (const std::string& buyer : {account, std::string("odo")}) {
        server::recordPayment(m_folder.path(), {buyer, "diamond_30", buyer});
    }
    ask("upload", {{"identity", account}, {"Hero", "<<1>>"}});
    EXPECT_THAT(ask("download", {{"identity", account}}), HasSubstr("<<1>>"));
    EXPECT_EQ(ask("download", {{"identity", "odo"}}), R"({"status":3})");
}

TEST_F(ServerRules, EveryPathAnswersAnEmptyRequestAndNoneAnUnreadableOne) {
    server::GameServer server(m_folder.path());
    for (const std::string path :
         {"notice2", "dateTime", "user", "rank", "redeem", "redeem_complete", "report", "order", "purchasedQuickOrder",
          "vanish", "ipa", "ipa_complete", "confirm", "upload", "download", "ping", "gamble", "share_status"}) {
        EXPECT_FALSE(parseJson(ask(path, {})).HasParseError()) << path;
        for (const std::string& body : {std::string("garbage"), envelope::seal("{")}) {
            EXPECT_FALSE(server.answer("/conversion/" + path, body)) << path;
        }
    }
}

}  // namespace
