/*
 * Checks the game server through its answers to sealed requests: paid orders, gift codes, player
 * names, cloud saves and damaged files. Requests go through ask(), which starts a new server on
 * the test's folder each time, so a later answer can rest only on what an earlier request left in
 * the files. The tests also write payments and files into that folder directly, and use a captured
 * log where the server has to report a problem.
 */
#include <gmock/gmock.h>

#include "engine/Engine.h"
#include "net/Envelope.h"
#include "net/Json.h"
#include "server/GameServer.h"
#include "server/Ledger.h"
#include "tests/play/rough/PowerCut.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using testing::HasSubstr;

namespace {

// The log of the server while this lives.
class Logged {
public:
    Logged() {
        engine::setLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    // The sink holds a pointer to this object, so it has to be replaced before the lines go away.
    // For the same reason the object cannot be copied.
    ~Logged() { engine::setLogSink({}); }
    Logged(const Logged&) = delete;
    Logged& operator=(const Logged&) = delete;
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

class ServerRules : public testing::Test {
protected:
    ServerRules() {
        // Records a login for each account used below, matching the token that ask() sends along.
        // The last name looks like a path on purpose.
        for (const char* account : {"maud", "odo", "../../escape"}) {
            server::recordLogin(m_folder.path(), account, loginOf(account));
        }
    }
    static std::string loginOf(const std::string& account) { return account + " logged in"; }

    // Each request meets a server that has just been started, so all that it remembers has been through its files.
    // Like the game's, it carries the login of the account that it names.
    std::string ask(const std::string& path, std::map<std::string, std::string> members) const {
        // A request that names no account gets no token. If it named several, the last of these
        // keys would decide.
        for (const char* naming : {"identity", "uid", "game_user_id"}) {
            if (members.contains(naming)) members["third_token"] = loginOf(members[naming]);
        }
        const auto answer = server::GameServer(m_folder.path())
                                .answer("/conversion/" + path, envelope::seal(getJsonDataByMap(members)));
        // A refused request and a reply that cannot be opened both end as "no answer", which is
        // neither JSON nor a text that a test expects.
        return envelope::open(answer.value_or("")).value_or("no answer");
    }

    bool confirms(const char* order, const char* product, const char* account) const {
        return tryGetBoolFromJS(
            parseJson(ask("vanish", {{"order_id", order}, {"product_id", product}, {"uid", account}})), "success");
    }

    TempFolder m_folder;
};

// The game delivers what the record says was paid, so a power cut must not take the record back.
TEST_F(ServerRules, APaymentOnRecordOutlivesAPowerCut) {
    const std::string server = m_folder / "server";
    server::recordPayment(server, {"A", "diamond_06", "maud"});
    play::power::keepRecord(server, m_folder / "synced");
    // B is recorded after keepRecord(), so it is the payment that the cut could take. Both must be
    // read afterwards, with B last.
    server::recordPayment(server, {"B", "diamond_30", "maud"});
    play::power::restore(server, m_folder / "synced");
    const std::vector<server::PaidOrder> orders = server::readPayments(server);
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_EQ(orders.back().orderId, "B");
}

TEST_F(ServerRules, AnOrderIsConfirmedOnlyAsItWasPaidAndOnlyUntilItIsDelivered) {
    server::recordPayment(m_folder.path(), {"A", "diamond_06", "maud"});
    // Each of the three refusals differs from the payment in just one point: the order, the
    // product or the account.
    EXPECT_FALSE(confirms("B", "diamond_06", "maud"));
    EXPECT_FALSE(confirms("A", "diamond_198", "maud"));
    EXPECT_FALSE(confirms("A", "diamond_06", "odo"));
    EXPECT_TRUE(confirms("A", "diamond_06", "maud"));
    EXPECT_EQ(ask("purchasedQuickOrder", {{"game_user_id", "odo"}}), "[]");
    EXPECT_THAT(ask("purchasedQuickOrder", {{"game_user_id", "maud"}}), HasSubstr("diamond_06"));

    // Confirming has left the order open, as the list above shows. This request ends it: the order
    // leaves the list and is not confirmed a second time.
    ask("ipa_complete", {{"order_id", "A"}, {"uid", "maud"}});
    EXPECT_EQ(ask("purchasedQuickOrder", {{"game_user_id", "maud"}}), "[]");
    EXPECT_FALSE(confirms("A", "diamond_06", "maud"));
}

TEST_F(ServerRules, OnlyTheBuyerCanEndAPaidOrder) {
    server::recordPayment(m_folder.path(), {"A", "diamond_06", "maud"});
    // Another account, no account, and an order that nobody has paid yet. None of these may end an
    // order, and the last must not spoil B for its later payment.
    for (const auto& [order, caller] : {std::pair("A", "odo"), std::pair("A", ""), std::pair("B", "maud")}) {
        EXPECT_EQ(ask("ipa_complete", {{"order_id", order}, {"uid", caller}}), R"({"success":false})") << caller;
    }
    EXPECT_TRUE(confirms("A", "diamond_06", "maud"));
    server::recordPayment(m_folder.path(), {"B", "diamond_06", "maud"});
    EXPECT_TRUE(confirms("B", "diamond_06", "maud")) << "an order ended before it was paid stays open";
}

TEST_F(ServerRules, ALongNameIsCutBeforeItIsStoredOrSent) {
    std::string name = std::string(20 << 20, 'x');
    // The character takes three bytes and starts at the last byte that fits. Cutting by bytes
    // would leave a broken third of it, so the whole character has to go, and the name ends one
    // byte short of the limit.
    name.replace(server::kLongestName - 1, 3, "\xe9\xbe\x99");  // a character across the cut
    ask("user", {{"identity", "maud"}, {"name", name}});
    const rapidjson::Document ranks = parseJson(ask("rank", {{"type", "level"}, {"from", "0"}, {"to", "9"}}));
    const std::string sent = Json(ranks)["ranks"].at(0)["name"].text();
    EXPECT_EQ(sent, std::string(server::kLongestName - 1, 'x'));
    // The name came in with 20 MiB, so a small state file shows that it was cut before it was
    // stored.
    EXPECT_LT(files::read(m_folder / "state.json")->size(), 1000u);
}

// Losing the state would make used gift codes good again.
TEST_F(ServerRules, ADamagedStateIsSetAsideAndSaid) {
    ask("redeem", {{"identity", "maud"}, {"code", "BRANNOCH"}});
    const std::string whole = *files::read(m_folder / "state.json");
    // Half of a JSON object does not parse, so the server cannot take the file for a valid,
    // emptier state.
    const std::string cut = whole.substr(0, whole.size() / 2);
    m_folder.write("state.json", cut);
    // Has to stand before the request, since the server that meets the damaged file is started
    // inside ask().
    const Logged logged;
    ask("ping", {});
    // The damaged text is kept byte for byte under another name.
    EXPECT_EQ(files::read(m_folder / "state.json.damaged"), cut);
    EXPECT_THAT(logged.lines(), testing::Contains(HasSubstr("state.json")));
}

TEST_F(ServerRules, AGiftCodeThatGivesNothingIsNotUsedUpAndJunkIsSaid) {
    // Both codes exist, but a number and a list hold no named rewards, so they are answered like
    // codes that do not exist.
    m_folder.write("gift-codes.json", R"({"FIVE": 5, "LIST": [1]})");
    for (const char* code : {"FIVE", "LIST"}) {
        EXPECT_THAT(ask("redeem", {{"identity", "maud"}, {"code", code}}), HasSubstr("unknown code")) << code;
    }
    m_folder.write("gift-codes.json", R"({"FIVE": {"gold": 5}})");
    // The same account now gets the gold from the code it tried before, so the failed attempt was
    // not noted as a use.
    EXPECT_THAT(ask("redeem", {{"identity", "maud"}, {"code", "FIVE"}}), HasSubstr("gold"));

    m_folder.write("gift-codes.json", "{ junk");
    const Logged logged;
    EXPECT_THAT(ask("redeem", {{"identity", "maud"}, {"code", "FIVE"}}), HasSubstr("error"));
    EXPECT_THAT(logged.lines(), testing::Contains(HasSubstr("gift-codes.json")));
}

TEST_F(ServerRules, ACloudSaveIsItsAccountsAloneAndItsNameIsNoPath) {
    const std::string account = "../../escape";
    EXPECT_EQ(ask("upload", {{"identity", account}}), R"({"status":1})");
    for (const std::string& buyer : {account, std::string("odo")}) {
        // Each buyer's name serves as the order id too, which keeps the two orders apart. Both
        // accounts pay, so the different answer that odo gets at the end is not for want of a
        // payment.
        server::recordPayment(m_folder.path(), {buyer, "diamond_30", buyer});
    }
    ask("upload", {{"identity", account}, {"Hero", "<<1>>"}});
    EXPECT_THAT(ask("download", {{"identity", account}}), HasSubstr("<<1>>"));
    // odo has uploaded nothing, and must get neither the other account's data nor a hint of it.
    EXPECT_EQ(ask("download", {{"identity", "odo"}}), R"({"status":3})");
}

TEST_F(ServerRules, EveryPathAnswersAnEmptyRequestAndNoneAnUnreadableOne) {
    server::GameServer server(m_folder.path());
    for (const std::string path :
         {"notice2", "dateTime", "user", "rank", "redeem", "redeem_complete", "report", "order", "purchasedQuickOrder",
          "vanish", "ipa", "ipa_complete", "confirm", "upload", "download", "ping", "gamble", "share_status"}) {
        // An empty request need not succeed, but the reply has to be JSON that the game can read.
        EXPECT_FALSE(parseJson(ask(path, {})).HasParseError()) << path;
        // The first body is no envelope at all; the second opens properly but holds JSON that
        // breaks off. Both have to end without an answer, not with an error reply.
        for (const std::string& body : {std::string("garbage"), envelope::seal("{")}) {
            EXPECT_FALSE(server.answer("/conversion/" + path, body)) << path;
        }
    }
}

}  // namespace
