/*
 * Chooses the server to talk to, starts the requests that follow from the choice, and measures the
 * servers with pings. Selection, check and refresh each have a flag, and both onPingComing and
 * selectServerTimeout test the flags in that order, serving the first one set. A selection ends
 * when both servers have answered or selectServerTimeout cuts it short; selectOne then stores the
 * result and loads the pending rewards and orders.
 */
#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "engine/Engine.h"
#include "net/Json.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"

using namespace engine;

namespace {

constexpr const char* kChina = build_settings::kServerChina;
constexpr const char* kInternational = build_settings::kServerInternational;
constexpr const char* kServers[] = {kChina, kInternational, build_settings::kServerDevelopment};
constexpr const char* kNotices[] = {"video",       "redeem",   "discount",       "information", "version",
                                    "force_login", "qq_group", "server_version", "review",      "blacklist"};

constexpr char kFailedChecksKey[] = "SELECTED_SERVER_PING_FAILED";
constexpr int kToleratedFailedChecks = 3;
constexpr int kNegligibleLagMillis = 200;
constexpr float kSelectionSeconds = 10;
constexpr float kCheckSeconds = 6;

// Three failures in a row are tolerated. The fourth empties the stored choice, so that
// trySelectSeverPing selects again, and starts the count from 0.
void countFailedCheck() {
    const int failures = KeyValueDAO::loadIntValue(kFailedChecksKey) + 1;
    const bool givesUp = failures > kToleratedFailedChecks;
    if (givesUp) KeyValueDAO::saveValue(key::kSelectedServer, "");
    KeyValueDAO::saveIntValue(kFailedChecksKey, givesUp ? 0 : failures);
}

}  // namespace

// ---- The current server ----

void NetworkManager::selectServerIP() {
    m_ipAddress = kChina;
    reportWhenFirstSelect();
}

void NetworkManager::requestNotices() {
    for (const char* notice : kNotices) requestNotice(notice);
}

// Both callers settle m_ipAddress first. The loads replace the pending rewards and orders in
// memory with the stored ones.
void NetworkManager::reportWhenFirstSelect() {
    requestDateTime();
    requestNotices();
    loadRedeemInfoFromDisk();
    loadOrderInfoFromDisk();
}

// Any address other than the two public servers counts as "test".
std::string NetworkManager::getServerID() const {
    if (m_ipAddress == kChina) return "cn";
    return m_ipAddress == kInternational ? "us" : "test";
}

// Changes the address in memory without storing it, unlike selectOne.
void NetworkManager::selectIPAddress(const std::string& base) {
    m_ipAddress = base;
    notifications().post(msg::kRefreshUid);
}

// Steps from China to international to development and back to China, as (2 + 1) % 3 is 0. An
// address outside the list is left alone.
void NetworkManager::changeIpAddress() {
    const int current = indexOf(kServers, m_ipAddress);
    if (current >= 0) m_ipAddress = kServers[(current + 1) % std::ssize(kServers)];
}

std::string NetworkManager::getURLByCountryCode() {
    static constexpr const char* kNearChina[] = {"CN", "MO", "HK", "TW", "SG", "MY", "VN", "PH", "TH", "ID", "AU"};
    return contains(kNearChina, java::getCountryCodeJNI()) ? kChina : kInternational;
}

// ---- Pings ----

void NetworkManager::requestPing(const std::string& base) {
    sendPBMessage(http_tag::kPing, getJsonData("a", "b"), base);
}

void NetworkManager::parseJsonStringPING(const std::string& content) {
    if (tryGetBoolFromJS(parseJson(content), "success")) m_justPingOK = true;
}

void NetworkManager::testPingUrl(const std::string& url) {
    HttpRequest* request = generateRequest(url, url);
    request->method = HttpRequest::Method::Get;
    http().send(request);
}

void NetworkManager::trySelectSeverPing() {
    // A stored choice rules out a new selection until countFailedCheck empties it.
    if (!KeyValueDAO::loadValue(key::kSelectedServer).empty()) return;
    pingBothServers();
    m_isSelectingServer = true;
    CastleUIManager::sharedInstance()->delayCallNetwork(kSelectionSeconds);
}

void NetworkManager::pingSelectServer() {
    m_isCheckingServer = true;
    m_justPingOK = false;
    requestPing();
    CastleUIManager::sharedInstance()->delayCallNetwork(kCheckSeconds);
}

void NetworkManager::RefreshPing() {
    pingBothServers();
    m_isRefreshingPing = true;
}

void NetworkManager::pingBothServers() {
    for (const char* server : {kChina, kInternational}) {
        // The whole entry is replaced, so results of an earlier round do not count. The time is
        // taken separately for each server, just before its own request.
        m_routes[server] = {.sentAt = clock::nowMillis()};
        requestPing(server);
    }
}

// During a selection the first answer from each server counts. A refresh accepts later ones too
// and notifies at each answer, not just when both are in.
void NetworkManager::onPingComing(const std::string& url) {
    if (m_isSelectingServer) {
        recordPing(url, false);
        if (haveBothAnswered()) selectOne();
    } else if (m_isCheckingServer) {
        // Any answer during a check ends the run of failures.
        KeyValueDAO::saveIntValue(kFailedChecksKey, 0);
        m_isCheckingServer = false;
    } else if (m_isRefreshingPing) {
        recordPing(url, true);
        m_isRefreshingPing = !haveBothAnswered();
        notifications().post(msg::kPingMsgReceived);
    }
}

void NetworkManager::recordPing(const std::string& url, bool replace) {
    for (auto& [base, route] : m_routes) {
        // The slash after the base keeps an address that merely begins with the same text from
        // matching. Without replace, a route that has answered keeps its first lag.
        if (!url.starts_with(base + "/") || (route.answered && !replace)) continue;
        route.lag = static_cast<int>(clock::nowMillis() - route.sentAt);
        route.answered = true;
    }
}

// True for an empty map as well, so pingBothServers has to fill the routes first.
bool NetworkManager::haveBothAnswered() const {
    return std::ranges::all_of(m_routes, [](const auto& entry) { return entry.second.answered; });
}

// A selection has to end with whatever has arrived, while a check that is still open counts as
// failed.
void NetworkManager::selectServerTimeout() {
    if (m_isSelectingServer) {
        selectOne();
    } else if (m_isCheckingServer) {
        countFailedCheck();
        m_isCheckingServer = false;
    } else {
        m_isRefreshingPing = false;
    }
}

// A lone answer wins whatever its lag. With lags of 120 and 450 the difference of 330 decides for
// the faster server; with 120 and 300 it is 180, too little to leave the current one. If neither
// has answered, the lags are still equal and the address stays.
void NetworkManager::selectOne() {
    const Route& china = m_routes[kChina];
    const Route& international = m_routes[kInternational];
    if (china.answered != international.answered) {
        m_ipAddress = china.answered ? kChina : kInternational;
    } else if (std::abs(china.lag - international.lag) > kNegligibleLagMillis) {
        m_ipAddress = china.lag < international.lag ? kChina : kInternational;
    }
    // Stored even if the address did not change, so that the next trySelectSeverPing finds a
    // choice.
    KeyValueDAO::saveValue(key::kSelectedServer, m_ipAddress);
    preferences::setString(preference::kSelectedServer, m_ipAddress);
    reportWhenFirstSelect();
    m_isSelectingServer = false;
    notifications().post(msg::kSelectedServerUrl);
}

// ---- What the last pings measured ----

const NetworkManager::Route* NetworkManager::findRoute(const std::string& base) const {
    if (m_routes.contains(base)) return &m_routes.at(base);
    CastleUIManager::printAssertInfo("invalid url");
    return nullptr;
}

bool NetworkManager::IsRouteOK(const std::string& base) const {
    const Route* route = findRoute(base);
    return route && route->answered;
}

// An unknown base gives 0, which looks like a perfect lag, so ask IsRouteOK before relying on the
// number.
int NetworkManager::GetRouteLag(const std::string& base) const {
    const Route* route = findRoute(base);
    return route ? route->lag : 0;
}
