#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/LocalServer.h"
#include "net/Envelope.h"
#include "net/Json.h"
#include "server/GameServer.h"
#include "server/Ledger.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using testing::HasSubstr;
using testing::Not;

namespace {

using Clock = std::chrono::steady_clock;

// The real server, asked as any program on the machine could ask it.
class Stranger : public GameFixture {
protected:
    Stranger() { restart(); }

    void restart() {
        m_server.reset();
        m_server = host::LocalServer::start(folder());
        ASSERT_TRUE(m_server);
        http().setResponder({});
        http().setOriginOverride(std::string());
        // The transfer library keeps what it read of a file of authorities by the file's name.
        const std::string trusted = m_dataDir / fmt::format("trusted-{}.pem", ++m_starts);
        std::filesystem::copy_file(folder() + "/certificate.pem", trusted);
        http().setTrustedCertificate(trusted);
    }
    std::string folder() const { return m_dataDir / "server"; }

    // The answer's content, or what became of the request.
    std::string ask(const std::string& path, const std::string& json) const {
        std::optional<HttpResponse> answer;
        HttpRequest* request = HttpRequest::create();
        request->url = m_server->getOrigin() + "/conversion/" + path;
        request->headers = {"Content-Type:application/octet-stream"};
        request->body = envelope::seal(json);
        request->onResponse = [&answer](const HttpResponse& response) { answer = response; };
        http().send(request);
        for (; !answer; step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (answer->code != 200) return fmt::format("status {}", answer->code);
        return envelope::open(answer->body).value_or("no envelope");
    }
    // Sent all at once, as many clients would; the answers in the order of the requests.
    std::vector<std::string> askAll(const std::vector<std::pair<std::string, std::string>>& requests) const {
        std::vector<std::optional<HttpResponse>> answers(requests.size());
        std::size_t answered = 0;
        for (std::size_t n = 0; n < requests.size(); ++n) {
            HttpRequest* request = HttpRequest::create();
            request->url = m_server->getOrigin() + "/conversion/" + requests[n].first;
            request->headers = {"Content-Type:application/octet-stream"};
            request->body = envelope::seal(requests[n].second);
            request->onResponse = [&answers, &answered, n](const HttpResponse& response) {
                answers[n] = response;
                ++answered;
            };
            http().send(request);
        }
        for (; answered < requests.size(); step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<std::string> contents;
        contents.reserve(answers.size());
        for (const auto& answer : answers) {
            contents.push_back(answer->code == 200 ? envelope::open(answer->body).value_or("no envelope")
                                                   : fmt::format("status {}", answer->code));
        }
        return contents;
    }
    std::string member(const std::string& answer, const char* name) const {
        return tryGetStringFromJS(parseJson(answer), name);
    }

    // A new player: its id and its secret.
    std::pair<std::string, std::string> newPlayer(const std::string& name) const {
        const std::string answer = ask("user", fmt::format(R"({{"identity":"","name":"{}"}})", name));
        return {member(answer, "identity"), member(answer, "uid_secret")};
    }

    // What the shell command printed; it runs in the test's folder.
    std::string run(const std::string& command) const {
        EXPECT_EQ(std::system(("cd " + m_dataDir.path() + " && (" + command + ") > output").c_str()), 0) << command;
        return files::read(m_dataDir / "output").value_or("");
    }

    std::size_t stateSize() const {
        std::error_code ignored;
        return std::filesystem::file_size(folder() + "/state.json", ignored);
    }

    std::unique_ptr<host::LocalServer> m_server;
    int m_starts = 0;
};

// ---- Whose requests are acted on ----

TEST_F(Stranger, ListensOnTheLoopbackAddressAlone) {
    const std::string origin = m_server->getOrigin();
    const int port = std::stoi(origin.substr(origin.rfind(':') + 1));
    std::vector<std::string> listeners;
    for (const char* sockets : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream table(sockets);
        for (std::string line; std::getline(table, line);) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (state == "0A" && local.ends_with(fmt::format(":{:04X}", port))) listeners.push_back(local);
        }
    }
    EXPECT_THAT(listeners, testing::ElementsAre(fmt::format("0100007F:{:04X}", port)));
}

// Each stranger's request names the victim and carries no secret, a made-up one, or its own.
TEST_F(Stranger, GetsNothingOfAnotherPlayerAndChangesNothing) {
    const auto [victim, secret] = newPlayer("Maud");
    const auto [stranger, strangerSecret] = newPlayer("Odo");
    ASSERT_FALSE(victim.empty() || secret.empty() || strangerSecret.empty());
    constexpr char kAccount[] = "local-player";
    constexpr char kLogin[] = "login-token-of-maud";
    server::recordLogin(folder(), kAccount, kLogin);
    server::recordPayment(folder(), {"A", "diamond_30", kAccount});
    server::recordPayment(folder(), {"U", "diamond_30", victim});
    const std::string victimsProof = fmt::format(R"("uid_secret":"{}","third_token":"{}")", secret, kLogin);
    const auto asVictim = [&](const std::string& members) { return "{" + members + "," + victimsProof + "}"; };
    ASSERT_THAT(ask("upload", asVictim(R"("identity":"local-player","Hero":"<<maud>>")")), HasSubstr(R"("status":0)"));

    for (const std::string& proof : {std::string(), std::string(R"(,"uid_secret":"0123456789abcdef")"),
                                     fmt::format(R"(,"uid_secret":"{}","third_token":"made-up")", strangerSecret)}) {
        const auto as = [&proof](const std::string& members) { return "{" + members + proof + "}"; };
        SCOPED_TRACE(proof);
        EXPECT_EQ(ask("order", as(R"("game_user_id":"local-player")")), "[]");
        EXPECT_EQ(ask("purchasedQuickOrder", as(fmt::format(R"("game_user_id":"{}")", victim))), "[]");
        EXPECT_THAT(ask("vanish", as(R"("order_id":"A","product_id":"diamond_30","uid":"local-player")")),
                    HasSubstr(R"("success":false)"));
        EXPECT_THAT(ask("ipa_complete", as(R"("order_id":"A","uid":"local-player")")), HasSubstr(R"("success":false)"));
        EXPECT_THAT(ask("ipa_complete", as(fmt::format(R"("order_id":"U","uid":"{}")", victim))),
                    HasSubstr(R"("success":false)"));
        EXPECT_THAT(ask("download", as(R"("identity":"local-player")")), Not(HasSubstr("maud")));
        EXPECT_THAT(ask("upload", as(R"("identity":"local-player","Hero":"<<odo>>")")),
                    Not(HasSubstr(R"("status":0)")));
        EXPECT_THAT(ask("dateTime", as(R"("identity":"local-player")")), Not(HasSubstr(R"("save_file_unlock":true)")));
        EXPECT_THAT(ask("redeem", as(fmt::format(R"("identity":"{}","code":"BRANNOCH")", victim))), HasSubstr("error"));
        EXPECT_THAT(ask("user", as(fmt::format(R"("identity":"{}","name":"Odo")", victim))), Not(HasSubstr(victim)));
        EXPECT_THAT(ask("report", as(fmt::format(R"("identity":"{}","content":"odo was here")", victim))),
                    HasSubstr(R"("success":false)"));
    }

    restart();  // all that it kept has been through its files
    EXPECT_THAT(ask("rank", R"({"type":"level","from":0,"to":9})"), HasSubstr("Maud"));
    EXPECT_THAT(ask("order", asVictim(R"("game_user_id":"local-player")")), HasSubstr(R"("order_id":"A")"));
    EXPECT_THAT(ask("order", asVictim(fmt::format(R"("game_user_id":"{}")", victim))), HasSubstr(R"("order_id":"U")"));
    EXPECT_THAT(ask("download", asVictim(R"("identity":"local-player")")), HasSubstr("<<maud>>"));
    EXPECT_THAT(ask("redeem", asVictim(fmt::format(R"("identity":"{}","code":"BRANNOCH")", victim))),
                HasSubstr("loot"));
    EXPECT_THAT(ask("ipa_complete", asVictim(R"("order_id":"A","uid":"local-player")")),
                HasSubstr(R"("success":true)"));
    EXPECT_FALSE(std::filesystem::exists(folder() + "/feedback.txt"));
}

// The channel's account and the server's players share one field of names: a stranger that names the account as
// a new player must not gain a secret that passes for the account's login, before or after it first logs in.
TEST_F(Stranger, CannotBecomeTheChannelsAccountByNamingItAsAPlayer) {
    constexpr char kAccount[] = "local-player";
    const std::string early = member(ask("user", R"({"identity":"local-player","name":"Odo"})"), "uid_secret");
    server::recordLogin(folder(), kAccount, "login-token-of-maud");
    server::recordPayment(folder(), {"A", "diamond_30", kAccount});
    const std::string late = member(ask("user", R"({"identity":"local-player","name":"Odo"})"), "uid_secret");
    EXPECT_EQ(late, "");
    for (const std::string& secret : {early, late}) {
        const auto as = [&secret](const std::string& members) {
            return fmt::format(R"({{{},"uid_secret":"{}"}})", members, secret);
        };
        EXPECT_EQ(ask("order", as(R"("game_user_id":"local-player")")), "[]");
        EXPECT_THAT(ask("ipa_complete", as(R"("order_id":"A","uid":"local-player")")), HasSubstr(R"("success":false)"));
        EXPECT_THAT(ask("upload", as(R"("identity":"local-player","Hero":"<<odo>>")")),
                    Not(HasSubstr(R"("status":0)")));
    }
    EXPECT_THAT(ask("vanish", R"({"order_id":"A","product_id":"diamond_30","uid":"local-player",)"
                              R"("third_token":"login-token-of-maud"})"),
                HasSubstr(R"("success":true)"));
}

constexpr char kStateFromBeforeSecrets[] =
    R"({"players": {"10000001": ["Maud", 10, 3, 4, 0]}, "clouds": {}, "delivered": [], "usedCodes": []})";

// A player made before secrets existed gets one on its first claim, and nobody after that.
TEST_F(Stranger, AnIdentityFromBeforeSecretsIsClaimedOnce) {
    std::ofstream(folder() + "/state.json") << kStateFromBeforeSecrets;
    restart();
    const std::string claim = R"({"identity":"10000001","name":"Maud"})";
    const std::string secret = member(ask("user", claim), "uid_secret");
    EXPECT_FALSE(secret.empty());
    EXPECT_THAT(ask("user", claim), Not(HasSubstr("10000001")));
    EXPECT_THAT(ask("user", fmt::format(R"({{"identity":"10000001","name":"Maud","uid_secret":"{}"}})", secret)),
                HasSubstr("10000001"));
}

// As it was written before players gave way by their use: the player keeps its id, and the next is handed out.
TEST_F(Stranger, ReadsTheStateOfTheServerBeforeAndKeepsItsPlayers) {
    constexpr char kSecret[] = "secret-of-maud";
    std::ofstream(folder() + "/state.json") << fmt::format(
        R"({{"players": {{"10000001": ["Maud", 10, 3, 4, 0]}}, "secrets": {{"10000001": "{}"}}, "clouds": {{}},)"
        R"( "delivered": [], "usedCodes": [], "neverUsed": [], "nextUserId": 10000002}})",
        server::digestOf(kSecret));
    restart();
    EXPECT_THAT(ask("user", fmt::format(R"({{"identity":"10000001","uid_secret":"{}","name":"Maud"}})", kSecret)),
                HasSubstr("10000001"));
    EXPECT_EQ(newPlayer("Odo").first, "10000002");
}

// A claim that the server could not keep leaves no secret behind that nobody holds, which a later write would keep.
TEST_F(Stranger, AClaimThatCannotBeKeptCanBeMadeAgain) {
    std::ofstream(folder() + "/state.json") << kStateFromBeforeSecrets;
    restart();
    const std::string claim = R"({"identity":"10000001","name":"Maud"})";
    std::filesystem::create_directory(folder() + "/state.json.good");  // where the next write must go first
    EXPECT_EQ(member(ask("user", claim), "uid_secret"), "");
    std::filesystem::remove(folder() + "/state.json.good");
    ASSERT_FALSE(newPlayer("Odo").second.empty());
    restart();
    EXPECT_NE(member(ask("user", claim), "uid_secret"), "");
}

// ---- What one client can make it keep ----

TEST_F(Stranger, KeepsNoLongField) {
    const std::string huge(20 << 20, 'x');
    const auto [player, secret] = newPlayer("Maud");
    EXPECT_THAT(ask("report", fmt::format(R"({{"identity":"{}","uid_secret":"{}","content":"{}"}})", player, secret,
                                          huge.substr(0, 1 << 20))),
                HasSubstr(R"("success":true)"));
    for (int call = 0; call < 3; ++call) ask("dateTime", R"({"identity":")" + huge + R"("})");
    ask("user", R"({"identity":")" + huge + R"(","name":"Odo"})");
    ask("redeem", R"({"identity":")" + huge + R"(","code":"BRANNOCH"})");
    std::error_code ignored;
    const std::size_t afterLongFields = stateSize();
    const std::uintmax_t feedback = std::filesystem::file_size(folder() + "/feedback.txt", ignored);
    EXPECT_LT(afterLongFields, 4096u);
    EXPECT_LT(feedback, 16384u);
    std::cout << fmt::format("state.json: {} bytes after the long fields; feedback.txt: {}\n", afterLongFields,
                             feedback);
}

// Anyone may ask for ids until there is no room. Those handed out and never used since give way to new players,
// the oldest first; a player that has used its id keeps it, and one whose unused id gave way gets it back by its
// secret, which nobody else can.
TEST_F(Stranger, IdsNeverUsedAgainGiveWayToNewPlayersButNoPlayerLosesItsOwn) {
    const auto claim = [this](const std::string& id, const std::string& secret, const char* name) {
        return ask("user", fmt::format(R"({{"identity":"{}","uid_secret":"{}","name":"{}"}})", id, secret, name));
    };
    const auto [player, secret] = newPlayer("Maud");
    ASSERT_THAT(claim(player, secret, "Maud"), HasSubstr(player));
    const auto [quiet, quietSecret] = newPlayer("Quiet");  // handed out, and its game has not been back since

    // Many more players than a machine's game makes.
    constexpr int kMany = static_cast<int>(server::kMostPlayers) + 100;
    askAll(std::vector(kMany, std::pair<std::string, std::string>("user", R"({"identity":"","name":"Odo"})")));
    const auto [late, lateSecret] = newPlayer("Late");
    EXPECT_NE(late, "") << "no room for a new player";
    EXPECT_NE(lateSecret, "");

    restart();
    EXPECT_THAT(claim(player, secret, "Maud"), HasSubstr(player));
    EXPECT_THAT(
        ask("redeem", fmt::format(R"({{"identity":"{}","uid_secret":"{}","code":"BRANNOCH"}})", player, secret)),
        HasSubstr("loot"));
    const auto flooded = engine::loadJson(folder() + "/state.json");
    ASSERT_TRUE(flooded);
    EXPECT_FALSE(Json(*flooded)["players"][quiet]) << "the oldest unused id kept its place";
    EXPECT_THAT(claim(quiet, "", "Odo"), Not(HasSubstr(quiet)));
    EXPECT_THAT(claim(quiet, std::string(quietSecret).replace(0, 1, "x"), "Odo"), Not(HasSubstr(quiet)));
    EXPECT_THAT(claim(quiet, quietSecret, "Quiet"), HasSubstr(quiet));
    EXPECT_THAT(claim(quiet, quietSecret, "Quiet"), HasSubstr(quiet));
    const auto state = engine::loadJson(folder() + "/state.json");
    ASSERT_TRUE(state);
    EXPECT_LE(Json(*state)["players"].members().size(), server::kMostPlayers);
    EXPECT_LT(stateSize(), 512u * 1024);
    std::cout << fmt::format("state.json: {} bytes after {} new players\n", stateSize(), kMany);
}

// A stranger makes a full room of players, calls once with the secret of each, and makes one more and uses it: in an
// empty call, and in one as the game makes with its standing. Still a new player gets a place, and a player whose
// place gave way gets its own id back by its secret, and nobody else does.
TEST_F(Stranger, NoStrangerCanCloseTheRoomForGood) {
    const auto claim = [this](const std::string& id, const std::string& secret, const char* name) {
        return ask("user", fmt::format(R"({{"identity":"{}","uid_secret":"{}","name":"{}"}})", id, secret, name));
    };
    const std::map<std::string, std::string> kCalls{
        {"dateTime", R"({{"identity":"{}","uid_secret":"{}"}})"},
        {"user", R"({{"identity":"{}","uid_secret":"{}","name":"Odo","discovery":{{"level":9}}}})"},
    };
    const auto [player, secret] = newPlayer("Maud");
    ASSERT_THAT(claim(player, secret, "Maud"), HasSubstr(player));
    for (const auto& [call, body] : kCalls) {
        SCOPED_TRACE(call);
        const auto [quiet, quietSecret] = newPlayer("Quiet");  // its game has not been back since
        std::vector<std::pair<std::string, std::string>> calls;
        for (const std::string& made : askAll(std::vector(
                 server::kMostPlayers, std::pair<std::string, std::string>("user", R"({"identity":""})")))) {
            calls.emplace_back(call,
                               fmt::format(fmt::runtime(body), member(made, "identity"), member(made, "uid_secret")));
        }
        askAll(calls);
        const auto [extra, extraSecret] = newPlayer("Odo");
        ask(call, fmt::format(fmt::runtime(body), extra, extraSecret));

        const auto [late, lateSecret] = newPlayer("Late");
        EXPECT_NE(late, "") << "no room for a new player";
        EXPECT_NE(lateSecret, "");
        EXPECT_THAT(
            ask("redeem", fmt::format(R"({{"identity":"{}","uid_secret":"{}","code":"BRANNOCH"}})", late, lateSecret)),
            HasSubstr("loot"));
        for (const std::string& taken : {quiet, player}) EXPECT_THAT(claim(taken, "", "Odo"), Not(HasSubstr(taken)));
        EXPECT_THAT(claim(quiet, quietSecret, "Quiet"), HasSubstr(quiet));
        EXPECT_THAT(claim(player, secret, "Maud"), HasSubstr(player));
    }
    restart();
    EXPECT_THAT(claim(player, secret, "Maud"), HasSubstr(player));
    const auto state = engine::loadJson(folder() + "/state.json");
    ASSERT_TRUE(state);
    EXPECT_LE(Json(*state)["players"].members().size(), server::kMostPlayers);
    EXPECT_LT(stateSize(), 512u * 1024);
}

// A stranger names ids of the server's own form that it has still to hand out, and has the server hand out the next
// one, which passes over all of them. The ids so named are the stranger's, not the server's, and they give way to new
// players as any named ids do.
TEST_F(Stranger, CannotKeepAPlaceForGoodByNamingIdsStillToCome) {
    const auto claim = [](const std::string& id, const std::string& secret) {
        return std::pair<std::string, std::string>(
            "user", fmt::format(R"({{"identity":"{}","uid_secret":"{}","name":"Odo"}})", id, secret));
    };
    const int first = std::stoi(newPlayer("Maud").first) + 1;
    std::vector<std::pair<std::string, std::string>> naming;
    for (int id = first; id < first + static_cast<int>(server::kMostPlayers) - 2; ++id)
        naming.push_back(claim(std::to_string(id), ""));
    std::vector<std::pair<std::string, std::string>> uses;
    for (const std::string& named : askAll(naming))
        uses.push_back(claim(member(named, "identity"), member(named, "uid_secret")));
    newPlayer("Odo");  // handed out past every named id
    askAll(uses);

    std::vector<std::pair<std::string, std::string>> newcomers;
    for (const std::string& made :
         askAll(std::vector(server::kMostPlayers, std::pair<std::string, std::string>("user", R"({"identity":""})"))))
        newcomers.push_back(claim(member(made, "identity"), member(made, "uid_secret")));
    askAll(newcomers);  // each plays with its id
    const auto state = engine::loadJson(folder() + "/state.json");
    ASSERT_TRUE(state);
    for (const auto& [call, body] : uses) {
        const std::string named = member(body, "identity");
        EXPECT_FALSE(Json(*state)["players"][named]) << named << " kept its place";
    }
}

// What it answers is what its files hold: a change that it cannot store is refused and undone, and an order whose
// delivery it could not store is still open, to the game's check and after a start.
TEST_F(Stranger, RefusesWhatItCannotStoreAndAnswersAsItsFilesHold) {
    const auto [player, secret] = newPlayer("Maud");
    const auto as = [&](const std::string& members) {
        return fmt::format(R"({{"identity":"{}","uid":"{}","uid_secret":"{}"{}{}}})", player, player, secret,
                           members.empty() ? "" : ",", members);
    };
    server::recordPayment(folder(), {"A", "diamond_30", player});
    ASSERT_THAT(ask("upload", as(R"("Hero":"<<before>>")")), HasSubstr(R"("status":0)"));
    const auto isOpen = [&] { return ask("vanish", as(R"("order_id":"A","product_id":"diamond_30")")); };
    const auto ranks = [&] { return ask("rank", R"({"type":"level","from":0,"to":9})"); };
    const std::string cloud = ask("dateTime", as(""));

    std::filesystem::remove(folder() + "/state.json.good");
    std::filesystem::create_directory(folder() + "/state.json.good");  // where the next write must go first
    struct Change {
        const char* path;
        std::string members;
        const char* refusal;
    };
    for (const Change& change :
         {Change{"ipa_complete", R"("order_id":"A")", R"("success":false)"},
          Change{"redeem", R"("code":"BRANNOCH")", "error"},
          Change{"user", R"("name":"Renamed","discovery":{"level":9})", "error"},
          Change{"upload", R"("Hero":"<<after>>")", R"("status":3)"}, Change{"download", "", R"("status":3)"}}) {
        EXPECT_THAT(ask(change.path, as(change.members)), HasSubstr(change.refusal)) << change.path;
    }
    const auto expectAsBefore = [&] {
        EXPECT_THAT(isOpen(), HasSubstr(R"("success":true)"));
        EXPECT_THAT(ranks(), HasSubstr("Maud"));
        EXPECT_THAT(ranks(), Not(HasSubstr("Renamed")));
        EXPECT_EQ(ask("dateTime", as("")), cloud);
    };
    expectAsBefore();
    std::filesystem::remove(folder() + "/state.json.good");
    expectAsBefore();
    restart();
    expectAsBefore();
    EXPECT_THAT(ask("download", as("")), HasSubstr("<<before>>"));
    EXPECT_THAT(ask("redeem", as(R"("code":"BRANNOCH")")), HasSubstr("loot"));
    EXPECT_THAT(ask("ipa_complete", as(R"("order_id":"A")")), HasSubstr(R"("success":true)"));
    EXPECT_THAT(isOpen(), HasSubstr(R"("success":false)"));
}

// The channel records a login at each start of the game, with the server or without it. Only the latest logins of
// each account prove it, and the record stays small however often the game is started.
TEST_F(Stranger, KeepsTheChannelsLoginsFewAndTheAccountsKnown) {
    constexpr int kStarts = 200;
    constexpr char kAccount[] = "local-player";
    server::recordLogin(folder(), "odo", "login-token-of-odo");
    for (int start = 0; start < kStarts; ++start)
        server::recordLogin(folder(), kAccount, fmt::format("login-{}", start));
    std::error_code ignored;
    EXPECT_LT(std::filesystem::file_size(folder() + "/channel-logins.txt", ignored), 1024u);

    server::recordPayment(folder(), {"A", "diamond_30", kAccount});
    server::recordPayment(folder(), {"B", "diamond_30", "odo"});
    const auto confirms = [this](const char* order, const char* account, const std::string& login) {
        return ask("vanish",
                   fmt::format(R"({{"order_id":"{}","product_id":"diamond_30","uid":"{}","third_token":"{}"}})", order,
                               account, login));
    };
    EXPECT_THAT(confirms("A", kAccount, fmt::format("login-{}", kStarts - 1)), HasSubstr(R"("success":true)"));
    EXPECT_THAT(confirms("A", kAccount, "login-0"), HasSubstr(R"("success":false)"));
    EXPECT_THAT(confirms("B", "odo", "login-token-of-odo"), HasSubstr(R"("success":true)"));
    // Still the channel's: naming it as a player gives no secret.
    EXPECT_EQ(member(ask("user", R"({"identity":"local-player","name":"Odo"})"), "uid_secret"), "");
}

// ---- Its state through damage ----

// A state that is not the server's own, cut short or of another shape, is set aside. Were it taken for an empty one,
// its first write would replace the good copy: the player's id would go to the next who named it, and its used gift
// codes would be good again.
TEST_F(Stranger, StartsFromTheLastGoodStateAndKeepsEveryDamagedCopy) {
    const auto [player, secret] = newPlayer("Maud");
    const std::string asPlayer = fmt::format(R"("identity":"{}","uid_secret":"{}")", player, secret);
    const std::string redeem = "{" + asPlayer + R"(,"code":"BRANNOCH"})";
    ASSERT_THAT(ask("redeem", redeem), HasSubstr("loot"));
    const auto shaped = [](const char* players, const char* secrets, const char* clouds, const char* codes) {
        return fmt::format(R"({{"players":{},"secrets":{},"clouds":{},"delivered":[],"usedCodes":{}}})", players,
                           secrets, clouds, codes);
    };
    const std::vector<std::string> damages{
        "{\"players\": {\"1",
        "\xff\xfe junk",
        "{}",
        R"({"players": 5, "secrets": [1], "usedCodes": "x"})",
        R"({"players":{},"clouds":{},"delivered":[],"usedCodes":[]})",  // as from before secrets, beside a good copy
        shaped(R"({"10000009":["Odo",1,2,3]})", "{}", "{}", "[]"),
        shaped(R"({"10000009":["Odo",1,2,3,"4"]})", "{}", "{}", "[]"),
        shaped("{}", R"({"10000009":7})", "{}", "[]"),
        shaped("{}", "{}", R"({"local-player":[1,"",0,0,""]})", "[]"),
        shaped("{}", "{}", "{}", "[1]"),
        shaped("{}", "{}", "{}", "[]").replace(0, 1, R"({"more":0,)"),
    };
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        m_server.reset();
        std::ofstream(folder() + "/state.json", std::ios::trunc) << damage;
        restart();
        EXPECT_THAT(ask("user", fmt::format(R"({{"identity":"{}","name":"Odo"}})", player)), Not(HasSubstr(player)));
        EXPECT_THAT(ask("user", "{" + asPlayer + R"(,"name":"Maud"})"), HasSubstr(player));
        EXPECT_THAT(ask("redeem", redeem), HasSubstr("already used"));
    }
    std::vector<std::string> kept;
    for (const auto& file : std::filesystem::directory_iterator(folder())) {
        if (file.path().filename().string().starts_with("state.json.damaged"))
            kept.push_back(*files::read(file.path().string()));
    }
    EXPECT_THAT(kept, testing::UnorderedElementsAreArray(damages));
}

// The address sanitizer, when the tests and the server are built with it, keeps freed memory a while, up to a quarter
// of a gigabyte, to catch a late use of it.
long quarantineMiB() {
    return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr ? 256 : 0;
}

// The most memory that the process has held at once, in MiB.
long peakMiB(pid_t process) {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

// Clients on the machine that send bodies near the largest that the server takes, and larger, again and again, as
// fast as they can: the game's pings are still answered within a second, a body that says it is too large is refused
// before it is sent, and one that does not say its length is cut off where it grows too large.
TEST_F(Stranger, AnswersTheGameWithinASecondWhileLargeBodiesPourIn) {
    constexpr int kSenders = 8;
    constexpr int kRounds = 4;
    constexpr int kLoadSeconds = 20;
    constexpr std::size_t kNearlyLargest = 30 << 20;
    constexpr std::size_t kTooLarge = 40 << 20;
    constexpr double kAnswerSeconds = 1;
    http().setTimeouts(5, 5);
    const std::string origin = m_server->getOrigin();
    const std::string address = origin.substr(std::string_view("https://").size());
    m_dataDir.write("large", envelope::seal(fmt::format(R"({{"identity":"{}","content":"{}"}})", "Odo",
                                                        std::string(kNearlyLargest, 'x'))));
    m_dataDir.write("too-large", std::string(kTooLarge, 'x'));

    // Said too large: the answer comes before a byte of the body is sent.
    const std::string head = fmt::format(
        "POST /conversion/report HTTP/1.1\\r\\nHost: {}\\r\\nContent-Length: {}\\r\\n\\r\\n", address, kTooLarge);
    FILE* said = popen(
        fmt::format("(printf '{}'; sleep 3) | openssl s_client -quiet -connect {} 2>/dev/null", head, address).c_str(),
        "r");
    ASSERT_TRUE(said);
    const auto asked = Clock::now();
    char line[128] = {};
    const bool answered = fgets(line, sizeof line, said) != nullptr;
    const std::chrono::duration<double> refusedIn = Clock::now() - asked;
    pclose(said);
    EXPECT_TRUE(answered);
    EXPECT_THAT(line, testing::StartsWith("HTTP/1.1 413"));
    EXPECT_LT(refusedIn.count(), 0.5);

    // The load: each sender sends the large body, with its length and without, and the one that is too large
    // without its length, for a few rounds or until the time is up. Each answer is said with what it answers.
    const auto curl = [&](const char* what, const char* how) {
        return fmt::format(
            "curl -s -o /dev/null -w '{} %{{http_code}}\\n' --max-time {} --cacert {} -H 'Content-Type: "
            "application/octet-stream' {} {}/conversion/report",
            what, kLoadSeconds, folder() + "/certificate.pem", how, origin);
    };
    const std::string sender = fmt::format(
        "end=$(($(date +%s)+{})); for round in $(seq {}); do [ $(date +%s) -lt $end ] || break; {}; {}; {}; done",
        kLoadSeconds, kRounds, curl("large", "--data-binary @large"),
        curl("large-unsaid", "-H 'Transfer-Encoding: chunked' --data-binary @large"),
        curl("too-large-unsaid", "-H 'Transfer-Encoding: chunked' --data-binary @too-large"));
    auto load = std::async(std::launch::async, [&] {
        return run(fmt::format("for n in $(seq {}); do ({}) & done; wait", kSenders, sender));
    });
    std::vector<double> seconds;
    while (load.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready) {
        const auto sent = Clock::now();
        EXPECT_EQ(ask("ping", "{}"), R"({"success":true})");
        const std::chrono::duration<double> took = Clock::now() - sent;
        seconds.push_back(took.count());
        EXPECT_LT(took.count(), kAnswerSeconds);
    }
    ASSERT_FALSE(seconds.empty());
    const std::string codes = load.get();
    // Some may find no room; the rest are answered, but those too large.
    std::map<std::string, int> answers;
    std::istringstream lines(codes);
    for (std::string answer; std::getline(lines, answer);) ++answers[answer];
    std::string tally;
    for (const auto& [answer, count] : answers) {
        EXPECT_THAT(answer, testing::AnyOf("large 200", "large 503", "large-unsaid 200", "large-unsaid 503",
                                           "too-large-unsaid 413", "too-large-unsaid 503"));
        tally += fmt::format(", {} {}", count, answer);
    }
    EXPECT_GE(answers["large 200"] + answers["large-unsaid 200"], 2);
    EXPECT_GE(answers["too-large-unsaid 413"], 1);
    const long peak = peakMiB(m_server->getProcess());
    EXPECT_LT(peak, 400 + quarantineMiB());
    std::cout << fmt::format(
        "refused in {:.3f} s; {} senders: {} pings, the slowest {:.3f} s; server at most {} MiB{}\n", refusedIn.count(),
        kSenders, seconds.size(), std::ranges::max(seconds), peak, tally);
}

// ---- Slow clients ----

// Clients that send the first byte of their greeting and then nothing, each on a connection of its own. The server
// ends each of them in time; those that reconnect start again at once.
class Tricklers {
public:
    Tricklers(int port, int count, bool reconnect) : m_thread([=, this] { run(port, count, reconnect); }) {}
    ~Tricklers() {
        m_stop = true;
        m_thread.join();
    }
    Tricklers(const Tricklers&) = delete;
    Tricklers& operator=(const Tricklers&) = delete;
    int connections() const { return m_connections; }

private:
    void run(int port, int count, bool reconnect) {
        sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        const auto open = [&] {
            const int handle = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(handle, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 ||
                send(handle, "\x16", 1, MSG_NOSIGNAL) != 1) {
                close(handle);
                return -1;
            }
            ++m_connections;
            return handle;
        };
        std::vector<pollfd> sockets(count, pollfd{.fd = -1, .events = POLLIN});
        for (pollfd& one : sockets) one.fd = open();
        while (!m_stop) {
            poll(sockets.data(), sockets.size(), 50);
            for (pollfd& one : sockets) {
                if (one.fd >= 0 && (one.revents & (POLLIN | POLLHUP | POLLERR))) {
                    close(one.fd);
                    one.fd = -1;
                }
                if (one.fd < 0 && reconnect) one.fd = open();
                one.revents = 0;
            }
        }
        for (const pollfd& one : sockets) {
            if (one.fd >= 0) close(one.fd);
        }
    }

    std::atomic<bool> m_stop = false;
    std::atomic<int> m_connections = 0;
    std::thread m_thread;
};

TEST_F(Stranger, AnswersTheGameWithinASecondWhileSlowClientsCrowdIn) {
    constexpr int kPings = 4;
    constexpr auto kAnswerTime = std::chrono::seconds(1);
    // Longer than the server keeps a connection open, so that each ping comes on a new one.
    constexpr auto kPause = std::chrono::milliseconds(2500);
    http().setTimeouts(3, 3);  // a starved request ends sooner than the game's own would
    const std::string origin = m_server->getOrigin();
    const int port = std::stoi(origin.substr(origin.rfind(':') + 1));
    struct Crowd {
        int count;
        bool reconnect;
    };
    for (const Crowd crowd : {Crowd{150, true}, Crowd{200, false}}) {
        const Tricklers tricklers(port, crowd.count, crowd.reconnect);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<double> seconds;
        for (int ping = 0; ping < kPings; ++ping) {
            const auto sent = Clock::now();
            const std::string answer = ask("ping", "{}");
            const std::chrono::duration<double> took = Clock::now() - sent;
            seconds.push_back(took.count());
            EXPECT_EQ(answer, R"({"success":true})");
            EXPECT_LT(took, kAnswerTime) << crowd.count << (crowd.reconnect ? " reconnecting" : " once");
            std::this_thread::sleep_for(kPause);
        }
        std::cout << fmt::format("{} slow clients ({}), {} connections: pings took {:.3f} s\n", crowd.count,
                                 crowd.reconnect ? "reconnecting" : "once", tricklers.connections(),
                                 fmt::join(seconds, " "));
    }
}

}  // namespace
