#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/BuildSettings.h"
#include "engine/input/InputDispatcher.h"
#include "host/LocalServer.h"
#include "net/NetworkManager.h"
#include "player/PlayerManager.h"
#include "server/Ledger.h"
#include "tests/play/Journeys.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayFixture.h"

using namespace engine;
using namespace play;
using testing::HasSubstr;

namespace {

using Channel = host::ChannelStandIn;

constexpr int kSmallPackGems = 60;

int gems() {
    return PlayerManager::sharedInstance()->getResource(enumResourceType::Gem);
}

// A purchase of the smallest pack of gems, against the real server over TLS.
class Purchase : public testing::Test {
protected:
    Purchase() {
        m_options.network = Network::Tls;
        play([this](Driver& driver) { m_save.write("gems", std::to_string(gems())), driver.wait(1); });
    }

    void play(const std::function<void(Driver&)>& inCastle) {
        playGame(
            m_save,
            [&](Driver& driver) {
                enterCastle(driver);
                inCastle(driver);
            },
            m_options);
    }

    // Stops in the step in which the channel takes the payment.
    static void pressBuy(Driver& driver) {
        driver.tap("btn_shangdian");
        driver.tap("first_consume_panel/btnClose");
        const Vec2 offer = driver.locate("iap_diamond_06").value_or(Vec2());
        driver.press(offer);
        input().endTouch(offer);
        ASSERT_EQ(driver.game().channel().getCallCount(Channel::Call::Pay), 1);
    }

    // Long enough for every re-check, in two more lives.
    void expectDeliveries(int count) {
        for (int life = 0; life < 2; ++life) {
            play([&](Driver& driver) {
                driver.wait(10);
                EXPECT_EQ(gems(), std::stoi(*files::read(m_save / "gems")) + count * kSmallPackGems);
            });
        }
    }

    TempFolder m_save;
    DriverOptions m_options;
};

TEST_F(Purchase, IsDeliveredOnce) {
    play([](Driver& driver) {
        const int before = gems();
        pressBuy(driver);
        driver.wait(2);
        EXPECT_EQ(gems(), before + kSmallPackGems);
    });
    expectDeliveries(1);
}

TEST_F(Purchase, IsDeliveredOnceThroughAPause) {
    play([](Driver& driver) {
        const int before = gems();
        pressBuy(driver);
        driver.game().enterBackground();
        driver.wait(30);
        EXPECT_EQ(gems(), before);
        driver.game().enterForeground();
        driver.wait(2);
        EXPECT_EQ(gems(), before + kSmallPackGems);
    });
    expectDeliveries(1);
}

TEST_F(Purchase, IsDeliveredOnceAfterAKillBetweenPaymentAndCheck) {
    play([this](Driver& driver) {
        driver.game().channel().onPaid([this](const Channel::Payment& paid) -> bool {
            server::recordPayment(m_save / "server", {paid.orderId, paid.productId, paid.accountId});
            _exit(EXIT_SUCCESS);
        });
        pressBuy(driver);
        driver.wait(2);
        ADD_FAILURE() << "nothing was paid";
    });
    expectDeliveries(1);
}

TEST_F(Purchase, IsDeliveredOnceAfterATimeOut) {
    play([](Driver& driver) {
        const int before = gems();
        pressBuy(driver);
        driver.stopServer();
        driver.wait(20);
        EXPECT_EQ(gems(), before);
    });
    expectDeliveries(1);
}

TEST_F(Purchase, IsDeliveredOnceWhenTheAnswerComesAgain) {
    play([](Driver& driver) {
        pressBuy(driver);
        scheduler().runPostedCalls();
        NetworkManager* network = NetworkManager::sharedInstance();
        ASSERT_EQ(network->getOrderItems().size(), 1u);
        const OrderItem order = network->getOrderItems().front();
        for (int again = 0; again < 3; ++again) network->requestIPAorVanish(order.orderId, order.productId);
        driver.wait(2);
        // A check still on its way as the goods arrive hears that the order is closed: no fault of anyone's.
        network->requestIPAorVanish(order.orderId, order.productId);
        driver.wait(2);
        EXPECT_THAT(driver.takeProblems(), testing::IsEmpty());
    });
    expectDeliveries(1);
}

// A channel takes no payment that it cannot put on record: the game hears that the payment failed, and nothing is
// checked or delivered, then or later.
TEST_F(Purchase, ThatItsChannelCannotRecordIsNotTaken) {
    const std::string ledger = m_save / "server/paid-orders.txt";
    std::filesystem::create_directories(ledger);  // so that no file can be written there
    play([](Driver& driver) {
        const int before = gems();
        pressBuy(driver);
        driver.wait(20);
        EXPECT_EQ(gems(), before);
        EXPECT_THAT(driver.takeProblems(), testing::IsEmpty());
    });
    std::filesystem::remove(ledger);
    expectDeliveries(0);
}

TEST_F(Purchase, ThatWasNeverPaidGivesNothing) {
    play([](Driver& driver) {
        driver.game().channel().onPaid([](const Channel::Payment&) { return true; });  // but the server never hears
        pressBuy(driver);
        driver.wait(20);
        EXPECT_THAT(driver.takeProblems(), testing::Each(HasSubstr("parseJsonStringVanish faild")));
    });
    play([this](Driver& driver) {
        driver.wait(10);
        driver.takeProblems();
        EXPECT_EQ(gems(), std::stoi(*files::read(m_save / "gems")));
    });
}

class Wire : public GameFixture {
protected:
    static int codeOfPing(const std::string& origin) {
        std::optional<int> code;
        HttpRequest* request = HttpRequest::create();
        request->url = origin + "/conversion/ping";
        request->onResponse = [&code](const HttpResponse& response) { code = response.code; };
        http().send(request);
        for (; !code; step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return *code;
    }

    // "127.0.0.1:PORT"
    static std::string addressOf(const host::LocalServer& server) {
        return server.getOrigin().substr(std::string_view("https://").size());
    }

    std::string run(const std::string& command) const {
        EXPECT_EQ(std::system(("cd " + m_dataDir.path() + " && (" + command + ") > output").c_str()), 0) << command;
        return files::read(m_dataDir / "output").value_or("");
    }
};

TEST_F(Wire, OnlyTheCertificateThatTheGameWasToldToTrustIsAccepted) {
    const auto trusted = host::LocalServer::start(m_dataDir / "trusted");
    const auto stranger = host::LocalServer::start(m_dataDir / "stranger");
    ASSERT_TRUE(trusted && stranger);
    http().setResponder({});
    EXPECT_EQ(codeOfPing(trusted->getOrigin()), HttpResponse::kNoAnswer);

    http().setTrustedCertificate(m_dataDir / "trusted/certificate.pem");
    EXPECT_EQ(codeOfPing(trusted->getOrigin()), 400) << "an empty body is no envelope";
    EXPECT_EQ(codeOfPing(stranger->getOrigin()), HttpResponse::kNoAnswer);
}

TEST_F(Wire, RequestsWaitForAServerThatIsComingUpAndGoUnansweredWhenNoneCame) {
    const auto server = host::LocalServer::spawn(m_dataDir / "late");
    ASSERT_TRUE(server);
    server->connectGame();
    EXPECT_EQ(codeOfPing("https://brannoch.invalid"), 400);

    std::promise<std::string> none;
    none.set_value("");
    http().setOriginOverride(none.get_future().share());
    EXPECT_EQ(codeOfPing("https://brannoch.invalid"), HttpResponse::kNoAnswer);
}

// The game holds its requests while the title is put up, so that the transfer library does not load beside it.
TEST_F(Wire, RequestsHeldAtTheStartAreNotSentUntilReleasedAndThenGoInTheOrderAsked) {
    const auto server = host::LocalServer::start(m_dataDir / "server");
    ASSERT_TRUE(server);
    server->connectGame();
    http().holdRequests();
    std::vector<int> answered;
    for (const int sent : {0, 1, 2}) {
        HttpRequest* request = HttpRequest::create();
        request->url = "https://brannoch.invalid/conversion/ping";
        request->onResponse = [&answered, sent](const HttpResponse& response) {
            EXPECT_EQ(response.code, 400);
            answered.push_back(sent);
        };
        http().send(request);
    }
    for (int frame = 0; frame < 50; ++frame, step()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_THAT(answered, testing::IsEmpty());
    EXPECT_EQ(dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr) << "opened while requests were held";

    http().releaseRequests();
    for (int frame = 0; frame < 10'000 && answered.size() < 3; ++frame, step())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_THAT(answered, testing::ElementsAre(0, 1, 2));
}

// Server processes that this one started and has not reaped.
int ourServers() {
    int ours = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string stat;
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        // "pid (name) state parent ..."
        const std::size_t name = stat.find("(brannoch-server) ");
        if (name == std::string::npos) continue;
        std::istringstream rest(stat.substr(name + std::string_view("(brannoch-server) ").size()));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        ours += parent == getpid();
    }
    return ours;
}

// Its program starts on a thread of its own, so a server dropped at once, as a refused start drops it, may not
// have been started yet: it must still be stopped and reaped.
TEST_F(Wire, AServerDroppedAsSoonAsItIsAskedForIsNotLeftRunning) {
    for (int round = 0; round < 10; ++round) {
        EXPECT_TRUE(host::LocalServer::spawn(m_dataDir / std::to_string(round)));
    }
    EXPECT_EQ(ourServers(), 0) << "servers still running or never reaped";
}

// Page faults of the children that this process has reaped. A program that was started, however soon it was
// stopped, leaves some here once it is reaped.
long reapedFaults() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The game's server waits for the title's first picture. Dropped before that, as a start refused in its window drops
// it, it is let go at once and its program never runs.
TEST_F(Wire, AServerHeldUntilReleasedStartsThenAndNotAtAllIfDroppedFirst) {
    using Start = host::LocalServer::Start;
    const long faults = reapedFaults();
    host::LocalServer::spawn(m_dataDir / "dropped", Start::OnRelease).reset();
    EXPECT_EQ(reapedFaults(), faults) << "its program was started";
    const auto server = host::LocalServer::spawn(m_dataDir / "held", Start::OnRelease);
    ASSERT_TRUE(server);
    server->connectGame();
    // Far longer than a thread takes to start a program, had it been let.
    constexpr std::chrono::milliseconds kTimeToHaveStarted{200};
    std::this_thread::sleep_for(kTimeToHaveStarted);
    EXPECT_EQ(ourServers(), 0) << "started before it was released";

    server->release();
    server->release();
    EXPECT_EQ(codeOfPing("https://brannoch.invalid"), 400);
    EXPECT_EQ(ourServers(), 1);
}

// Each sends its request a byte every two seconds, which would hold a worker for as long as it liked, and there are
// more of them than the server has workers: each is let go within a second, and the game's request waits for a few
// of them at most, where it would wait for all of them to end.
TEST_F(Wire, ClientsThatTrickleTheirRequestsInAreLetGoAndHoldUpNoOne) {
    constexpr int kTricklers = 16;
    const auto server = host::LocalServer::start(m_dataDir / "server");
    ASSERT_TRUE(server);
    http().setResponder({});
    http().setOriginOverride(std::string());
    http().setTrustedCertificate(m_dataDir / "server/certificate.pem");
    // A byte that can no longer be sent ends the trickle.
    const std::string trickle =
        "(for byte in P O S T; do printf $byte || exit; sleep 2; done) | "
        "openssl s_client -quiet -connect " +
        addressOf(*server) + " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    auto tricklers = std::async(std::launch::async, [&] {
        std::system(formatText("for n in $(seq %d); do (%s) & done; wait", kTricklers, trickle).c_str());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(codeOfPing(server->getOrigin()), 400);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
    tricklers.wait();
    // Each is let go at a pause, and gone at its next byte.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(7));
}

TEST_F(Wire, AConnectionLeftOpenAfterItsAnswerIsClosedWithinSeconds) {
    const auto server = host::LocalServer::start(m_dataDir / "server");
    ASSERT_TRUE(server);
    const std::string request = R"(POST /conversion/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n)";
    const std::string answers =
        run("(printf '" + request + "'; sleep 4; printf '" + request + "') | openssl s_client -quiet -connect " +
            addressOf(*server) + " 2>/dev/null | grep -c '^HTTP/1.1 400'; true");
    EXPECT_EQ(answers, "1\n") << "the second request, four seconds later, came on a connection still open";
}

// While it is too busy to take them, the system holds a burst of connections for it.
TEST_F(Wire, ABurstOfConnectionsWaitsForAServerThatIsSlowToTakeThem) {
    constexpr int kBurst = 64;
    const auto server = host::LocalServer::start(m_dataDir / "server");
    ASSERT_TRUE(server);
    const std::string address = addressOf(*server);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(std::stoi(address.substr(address.find(':') + 1)))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);

    kill(server->getProcess(), SIGSTOP);
    std::vector<pollfd> sockets;
    for (int n = 0; n < kBurst; ++n) {
        const int handle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // Not blocking, so it is under way as it returns, and done once the socket can be written.
        static_cast<void>(connect(handle, reinterpret_cast<const sockaddr*>(&to), sizeof to));
        sockets.push_back({.fd = handle, .events = POLLOUT});
    }
    int connected = 0;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         connected < kBurst && std::chrono::steady_clock::now() < until;) {
        poll(sockets.data(), sockets.size(), 100);
        connected = static_cast<int>(std::ranges::count_if(sockets, [](const pollfd& one) {
            int error = -1;
            socklen_t size = sizeof error;
            return (one.revents & POLLOUT) && getsockopt(one.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                   error == 0;
        }));
    }
    kill(server->getProcess(), SIGCONT);
    for (const pollfd& one : sockets) close(one.fd);
    EXPECT_EQ(connected, kBurst);
}

TEST_F(Wire, ACapturedRequestIsReadByStandardTools) {
    http().setResponder([this](const HttpRequest& request) {
        if (request.url.ends_with("/conversion/ping")) m_dataDir.write("request", request.body);
        return HttpResponse{};
    });
    NetworkManager::sharedInstance()->requestPing();
    step(2);

    EXPECT_THAT(run("protoc -I " SCHEMA_DIR " --decode pb.Body body.proto < request"),
                testing::StartsWith("secret: \"\"\ncontent: \""));
    std::string key;
    for (const char byte : std::string_view(build_settings::kMessageKey)) key += formatText("%02x", byte);
    EXPECT_EQ(run("tail -c +5 request | openssl enc -d -rc4 -provider legacy -K " + key), R"({"a":"b"})");
}

}  // namespace
