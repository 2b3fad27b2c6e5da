#include <thread>

#include <gmock/gmock.h>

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
        driver.game().channel().onPaid([this](const Channel::Payment& paid) {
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
    });
    expectDeliveries(1);
}

TEST_F(Purchase, ThatWasNeverPaidGivesNothing) {
    play([](Driver& driver) {
        driver.game().channel().onPaid([](const Channel::Payment&) {});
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
