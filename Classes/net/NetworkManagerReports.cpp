/*
 * Sends feedback, gamble figures and the question about the share status, and handles the answers
 * to feedback and share status. A feedback answer becomes a notification for the interface, while
 * a true share status renews the player's adverts through refreshVideo.
 */
#include "app/GameVersion.h"
#include "app/Messages.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "net/RequestParts.h"
#include "platform/ProductConfig.h"
#include "player/PlayerManager.h"

using namespace engine;

namespace {

constexpr int kFeedbackHeroes = 8;

}  // namespace

// The hero list goes out with eight entries whatever the size of heroes, since heroScores fills
// the missing ones with a score of 0.
void NetworkManager::submitFeedbackData(const std::string& userName, const std::string& userId, int discovery, int cost,
                                        const std::string& content, int diamond, int buyDiamond, const Heroes& heroes) {
    JsonObject profile;
    profile.add("username", userName).add("discovery", discovery).add("cost", cost);
    profile.add("diamond", diamond).add("buyDiamond", buyDiamond);
    JsonObject body;
    body.add("identity", userId).add("version", double{game_version::number()}).add("content", content);
    body.add("data", profile).add("heros", request::heroScores(heroes, kFeedbackHeroes));
    sendPBMessage(http_tag::kFeedback, body.str());
}

void NetworkManager::parseJsonStringFeedback(const std::string& content) {
    const auto answer = parseJson(content);
    // Without a verdict neither notification is posted, so a listener must not count on hearing
    // back.
    if (!hasMember(answer, "success")) return;
    notifications().post(tryGetBoolFromJS(answer, "success") ? msg::kFeedbackOk : msg::kFeedbackFail);
}

void NetworkManager::requestRefreshVideo() {
    sendPBMessage(http_tag::kShareStatus, getJsonData("identity", request::userId()));
}

void NetworkManager::parseJsonStringShareStatus(const std::string& content) {
    if (tryGetBoolFromJS(parseJson(content), "status")) refreshVideo();
}

// Restores the full daily number of adverts and resets the reward state with it.
void NetworkManager::refreshVideo() {
    PlayerManager* player = PlayerManager::sharedInstance();
    player->setLeftAd(kAdvertsPerDay);
    player->setIsRewardWatchedAd(false);
    player->setWatchedAdReward();
}

// Leaves one advert, replacing the number left rather than adding to it. The reward state is not
// touched.
void NetworkManager::refreshOneVideo() {
    PlayerManager::sharedInstance()->setLeftAd(1);
}

void NetworkManager::reportGamleInfo(int times, int gold, const std::string& refresh, const std::string& gains) {
    JsonObject body;
    body.add("identity", request::userId()).add("times", times).add("gold", gold);
    sendPBMessage(http_tag::kGamble, body.add("refresh", refresh).add("gains", gains).str());
}
