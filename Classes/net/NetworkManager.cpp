/*
 * Carries every tagged request from its JSON text to the server and its answer back to a parser. A
 * static table gives each tag its path, what it needs to know about the player and the method that
 * reads the answer. A request that needs a proved user id is held back while the user info is
 * asked for, then sealed and sent, or dropped if that exchange fails. Failures of transport, tag
 * and envelope meet in onRequestFailed.
 */
#include "net/NetworkManager.h"

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "engine/Engine.h"
#include "net/Envelope.h"
#include "net/MessageTags.h"
#include "net/NetWorkLoop.h"
#include "net/RequestParts.h"
#include "platform/QuickSDKMgr.h"

using namespace engine;

namespace {

constexpr int kConnectTimeoutSeconds = 10;
constexpr int kReadTimeoutSeconds = 20;
// An id equal to this counts as no id at all.
constexpr char kPlaceholderUserId[] = "00000000";
constexpr char kRankPath[] = "/conversion/rank";

}  // namespace

struct NetworkManager::Message {
    // kProof: the request names the player and carries what proves it, but need not wait for it.
    enum Needs { kNothing, kProof, kUserId };

    std::string_view tag;
    std::string_view path;
    Needs needs;
    void (NetworkManager::*parse)(const std::string& content);  // null when the answer is of no interest
};

// Null for a tag without a row. The pointer stays valid, since the table is static.
const NetworkManager::Message* NetworkManager::findMessage(const std::string& tag) {
    using namespace http_tag;
    using enum Message::Needs;
    using Self = NetworkManager;
    // The three leaderboards share one path, so only the tag tells their answers apart: each row
    // binds its own board to the parser.
    static constexpr Message kMessages[] = {
        {kNotice, "/conversion/notice2", kNothing, &Self::parseJsonStringVersion},
        {kDateTime, "/conversion/dateTime", kUserId, &Self::parseJsonStringDateTime},
        {kRedeem, "/conversion/redeem", kUserId, &Self::parseJsonStringReedem},
        {kRedeemComplete, "/conversion/redeem_complete", kUserId, nullptr},
        {kRankBattle, kRankPath, kUserId, &Self::parseBoard<enumRankType::Battle>},
        {kRankDiscovery, kRankPath, kUserId, &Self::parseBoard<enumRankType::Discovery>},
        {kRankTower, kRankPath, kUserId, &Self::parseBoard<enumRankType::Tower>},
        {kUserInfo, "/conversion/user", kProof, &Self::parseJsonStringUserInfo},
        {kShareStatus, "/conversion/share_status", kUserId, &Self::parseJsonStringShareStatus},
        {kOrder, "/conversion/order", kUserId, &Self::parseJsonStringOrder},
        {kQuickOrder, "/conversion/purchasedQuickOrder", kUserId, &Self::parseJsonStringOrder},
        {kVanish, "/conversion/vanish", kUserId, &Self::parseJsonStringVanish},
        {kReport, "/conversion/confirm", kUserId, nullptr},
        {kIpa, "/conversion/ipa", kUserId, &Self::parseJsonStringIPA},
        {kIpaComplete, "/conversion/ipa_complete", kUserId, nullptr},
        {kFeedback, "/conversion/report", kUserId, &Self::parseJsonStringFeedback},
        {kPing, "/conversion/ping", kNothing, &Self::parseJsonStringPING},
        {kGamble, "/conversion/gamble", kUserId, nullptr},
        {kUpload, "/conversion/upload", kUserId, &Self::parseJsonStringSaveDBFile},
        {kDownload, "/conversion/download", kUserId, &Self::parseJsonStringLoadDBFile},
        {kTestEncrypt, "/wiki/crypto", kNothing, nullptr},
    };
    const Message* found = std::ranges::find(kMessages, tag, &Message::tag);
    return found == std::end(kMessages) ? nullptr : found;
}

// The pointer is set before selectServerIP runs, so a nested call made from there gets this same
// object instead of creating a second one.
NetworkManager* NetworkManager::sharedInstance() {
    static NetworkManager* instance = nullptr;
    if (!instance) {
        // The first requests read the profile, which may in turn ask for the client.
        instance = new NetworkManager();
        instance->selectServerIP();
    }
    return instance;
}

NetworkManager::NetworkManager() : m_netWorkLoop(make<NetWorkLoop>()) {
    http().setTimeouts(kConnectTimeoutSeconds, kReadTimeoutSeconds);
}

// Defined here, where NetWorkLoop is a complete type; the header only declares it.
NetworkManager::~NetworkManager() = default;

// The test switch wins everywhere, while the server's flag has no effect on the community
// sub-channel.
bool NetworkManager::isReviewing() const {
    return m_isTestReview || (m_isServerReview && QuickSDKMgr::getInstance()->getSubChannel() != SUB_CHANNEL_COMMUNITY);
}

// ---- Requests ----

bool NetworkManager::hasUserId() {
    const std::string id = request::userId();
    return !id.empty() && id != kPlaceholderUserId;
}

bool NetworkManager::canProveUserId() {
    return hasUserId() && !request::userSecret().empty();
}

// The tag travels with the request and later picks the parser, so it must be the one that was
// looked up.
HttpRequest* NetworkManager::generateRequest(const std::string& tag, const std::string& url) {
    HttpRequest* request = HttpRequest::create();
    request->tag = tag;
    request->url = url;
    request->headers = {"Content-Type:application/octet-stream"};
    request->onResponse = [this](const HttpResponse& response) { onHttpRequestCompleted(response); };
    return request;
}

// An unknown tag is dropped without a notice. The address is fixed here even for a request that
// has to wait, so a later change of server does not redirect it.
void NetworkManager::sendPBMessage(const std::string& tag, const std::string& json, const std::string& baseOverride) {
    const Message* message = findMessage(tag);
    if (!message) return;
    HttpRequest* request =
        generateRequest(tag, (baseOverride.empty() ? m_ipAddress : baseOverride) + std::string(message->path));
    if (message->needs != Message::kUserId || canProveUserId()) {
        request->body = envelope::seal(message->needs == Message::kNothing ? json : request::withProof(json));
        http().send(request);
        return;
    }
    // Sealed as it leaves, with the proof that is known by then.
    request->body = json;
    // One request per tag may wait. With an upload already on hold, a second upload is not queued
    // and the first body is the one that goes out.
    if (std::ranges::none_of(m_uidWaitingRequests, [&](const HttpRequest* waiting) { return waiting->tag == tag; })) {
        m_uidWaitingRequests.emplace_back(request);
    }
    trySendMyUserInfo();  // its answer brings the id
}

void NetworkManager::releaseWaitingRequests() {
    // The list is emptied before the first send, so a request that is put on hold meanwhile lands
    // in a fresh list and does not disturb this loop.
    for (HttpRequest* request : std::exchange(m_uidWaitingRequests, {})) {
        request->body = envelope::seal(request::withProof(request->body));
        http().send(request);
    }
}

// No user id is coming, and the leaderboards wait for an end to every request that they have made.
void NetworkManager::failWaitingRankRequests() {
    // The lookup cannot be null here, because sendPBMessage queues a request only after finding
    // its row.
    const auto isForABoard = [](const HttpRequest* request) { return findMessage(request->tag)->path == kRankPath; };
    // Erasing comes first and yields the count: with two boards waiting, the notice is posted
    // twice.
    for (auto left = std::erase_if(m_uidWaitingRequests, isForABoard); left > 0; --left) {
        notifications().post(msg::kRankDiscoveryFailure);
    }
}

void NetworkManager::testEncrypt() {
    sendPBMessage(http_tag::kTestEncrypt, getJsonData("a", "b"));
}

// ---- Answers ----

void NetworkManager::onHttpRequestCompleted(const HttpResponse& response) {
    if (!response.succeeded() || !messageHandler(response)) onRequestFailed(response);
}

// False when the answer is not one of the server's.
bool NetworkManager::messageHandler(const HttpResponse& response) {
    const HttpRequest& request = *response.request;
    // Checked before the lookup, so the flag is set even when the probe's tag has no row. Such an
    // answer then counts as failed, and onRequestFailed ignores it.
    if (request.tag == build_settings::kProbeUrl) m_canReachProbe = true;
    const Message* message = findMessage(request.tag);
    const auto content = message ? envelope::open(response.body) : std::nullopt;
    if (!content) return false;
    // Both servers are pinged under one tag, so the address of the request is what tells which one
    // answered.
    if (request.tag == http_tag::kPing) onPingComing(request.url);
    // A row without a parser still counts as handled once the envelope has opened.
    if (message->parse) (this->*message->parse)(*content);
    return true;
}

void NetworkManager::onRequestFailed(const HttpResponse& response) {
    const Message* message = findMessage(response.request->tag);
    if (!message) return;
    if (message->tag == http_tag::kUserInfo) {
        // The next request that needs the id asks for it afresh.
        m_userInfoPending = false;
        // Must run before the list is cleared, or the leaderboards would not hear of their lost
        // requests. The other waiting requests go without a notice.
        failWaitingRankRequests();
        m_uidWaitingRequests.clear();
    }
    if (message->path == kRankPath) notifications().post(msg::kRankDiscoveryFailure);
    // Only silence counts as a timeout here; a ping answered with an error code does not.
    if (message->tag == http_tag::kPing && response.code == HttpResponse::kNoAnswer) selectServerTimeout();
}
