/*
 * Asks for the server's day and for named notices, and turns the answers into settings on the
 * player, in the key-value store and in the client. A notice is recognised by its title; its
 * "body" holds a number or a version and its "content" the words. Some notices work as switches
 * that only turn on, while others can be reversed, so check the condition of each before adding
 * one.
 */
#include "app/GameVersion.h"
#include "app/Messages.h"
#include "config/TextUtil.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "net/RequestParts.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"

using namespace engine;

namespace {

constexpr char kNoticeSuffix[] = "_android";
constexpr int kBuiltInInformation = 20210115;  // a later number replaces the text that the game ships with
// Leaves room for float rounding: 1.52 against 1.51 differs by 0.01 and is newer, while equal
// versions may differ by a tiny remainder.
constexpr double kVersionTolerance = 0.0001;

bool isNewerThanGame(float version) {
    return version - game_version::number() > kVersionTolerance;
}

// "server_version" is stored even when it is not newer, but then without a notice; "version" is
// ignored unless newer.
void applyVersionNotice(const std::string& name, float version) {
    const bool newer = isNewerThanGame(version);
    // The title screen reads the version when it hears of it, so it is set first.
    if (name == "server_version" || (name == "version" && newer)) {
        PlayerManager::sharedInstance()->setNewVersion(version);
        if (newer) notifications().post(msg::kNoticeUpdateVersion);
    } else if (name == "forceUpdate" && newer) {
        notifications().post(msg::kNoticeForceUpdateVersion);
    }
}

// Words such as "rate(0.8)time(0301-0307)" give the rate 0.8 and the time text "0301-0307". Ending
// the discount sets the rate to 0 and leaves the time text.
void applyDiscount(bool running, const std::string& terms) {
    PlayerManager* player = PlayerManager::sharedInstance();
    player->setdiscountRate(running ? text::toFloat(text::between(terms, "rate(", ")")) : 0);
    if (running) player->setdiscountTimeStr(text::between(terms, "time(", ")"));
}

void applyInformation(int number, const std::string& words) {
    const int stored = KeyValueDAO::loadIntValue(key::kNewestNotice);
    // With nothing stored, 20210115 is refused and 20210116 accepted. After that, a repeat of
    // 20210116 is ignored.
    if (number <= (stored != 0 ? stored : kBuiltInInformation)) return;
    KeyValueDAO::saveIntValue(key::kNewestNotice, number);
    KeyValueDAO::saveValue(key::kNewestNoticeText, words);
}

}  // namespace

void NetworkManager::requestDateTime(int purchase) {
    const std::string account = request::accountId();
    JsonObject body;
    // Without an account the user id stands in as identity, so the two id members are then equal.
    body.add("os", request::kPlatform).add("identity", account.empty() ? request::userId() : account);
    body.add("sub_identity", request::userId()).add("purchase", purchase).add("version", game_version::name());
    sendPBMessage(http_tag::kDateTime, body.str());
}

void NetworkManager::parseJsonStringDateTime(const std::string& content) {
    const auto answer = parseJson(content);
    if (!answer.IsObject()) return;
    const std::string today = tryGetStringFromJS(answer, "today");
    if (!today.empty()) PlayerManager::sharedInstance()->setIsRequestDate(true);
    // The stored day only moves forward: after 20240105, an answer of 20240104 changes nothing.
    // The videos are refreshed once for each new day.
    if (text::toInt(today) > KeyValueDAO::loadIntValue(key::kServerDay)) {
        KeyValueDAO::saveIntValue(key::kServerDay, text::toInt(today));
        refreshVideo();
    }
    tryGetCloudSaveInfo(answer);
    notifications().post(msg::kUpdateCloudDbUi);
}

std::string NetworkManager::getCurrentDateTime() {
    return std::to_string(KeyValueDAO::loadIntValue(key::kServerDay));
}

void NetworkManager::requestNotice(const std::string& name) {
    sendPBMessage(http_tag::kNotice, getJsonData("title", name + kNoticeSuffix));
}

void NetworkManager::parseJsonStringVersion(const std::string& content) {
    const auto answer = parseJson(content);
    if (!hasMember(answer, "body")) return;
    const std::string title = tryGetStringFromJS(answer, "title");
    // Undoes what requestNotice added: "video_android" becomes "video". A title without the suffix
    // is kept whole.
    const std::string name = title.substr(0, title.find(kNoticeSuffix));
    const std::string words = tryGetStringFromJS(answer, "content");
    const int number = tryGetIntFromJS(answer, "body");
    PlayerManager* player = PlayerManager::sharedInstance();

    // RapidJSON reads 2.0 as a double but 2 as an integer, so a version needs its decimal point to
    // be noticed.
    if (answer["body"].IsDouble()) applyVersionNotice(name, answer["body"].GetFloat());
    // 1 allows videos, any other number but 0 forbids them, and 0 keeps the present setting.
    if (name == "video" && number != 0) m_isAllowVideo = number == 1;
    if (name == "redeem" && number == 1) player->setIsOpenRedeem(true);
    // Unlike the switches around it, this one also turns off: any number but 1 ends the discount.
    if (name == "discount") applyDiscount(number == 1, words);
    if (name == "information") applyInformation(number, words);
    if (name == "force_login" && number == 1) player->setForceLogin(true);
    // Tests the type and not the length, so an empty text clears the group while an absent one
    // leaves it.
    if (name == "qq_group" && memberOf(answer, "content").IsString()) player->setQQGroupStr(words);
    if (name == "review" && number != 0) m_isServerReview = true;
    if (name == "blacklist" && number != 0 && !words.empty())
        m_blacklistStr = "\n" + text::replaceAll(words, "|", "\n");
}
