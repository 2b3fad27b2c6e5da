/*
 * Sends redeem codes and keeps the rewards they bring in a pending list that outlasts the session.
 * An answer is turned into a redeemData, added to m_redeemList and written out with the whole list
 * before listeners are told. Loading replaces the list in memory with the stored one. Telling the
 * server that a code is finished is a separate step, requestReedemComplete.
 */
#include "app/Messages.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "net/RequestParts.h"
#include "storage/KeyValueDAO.h"

using namespace engine;

namespace {

constexpr char kPendingRewardsKey[] = "reedemStr";
// Must match the number of fields that saveRedeemInfoToDisk writes for a reward.
constexpr std::size_t kStoredFields = 9;

// The stored form has no escapes, and a separator inside a text would forge a reward.
std::string withoutSeparators(std::string text) {
    // A space takes the place of each separator, so "a.b|c" is stored as "a b c" and the record
    // keeps its field count.
    std::ranges::replace_if(
        text, [](char c) { return c == '.' || c == '|'; }, ' ');
    return text;
}

// Takes an amount sent either as text or as a number, "50" or 50.
int amountOf(const rapidjson::Value& loot, const char* key) {
    return memberOf(loot, key).IsString() ? text::toInt(tryGetStringFromJS(loot, key)) : tryGetIntFromJS(loot, key);
}

std::optional<redeemData> readReward(const rapidjson::Value& answer) {
    // An error wins over any loot: the reward then carries nothing but the text.
    if (hasMember(answer, "error")) return redeemData{.error = tryGetStringFromJS(answer, "error")};
    // The loot is itself JSON packed into a string, so it needs a second parse. If that fails
    // there is no reward at all, and nothing joins the list.
    const auto loot = parseJson(tryGetStringFromJS(answer, "loot"));
    if (loot.HasParseError()) return std::nullopt;
    return redeemData{.unitId = tryGetStringFromJS(loot, "unitid"),
                      .hero = tryGetStringFromJS(loot, "hero"),
                      .diamond = amountOf(loot, "diamond"),
                      .gold = amountOf(loot, "gold"),
                      .water = amountOf(loot, "water"),
                      .function = tryGetIntFromJS(loot, "function"),
                      .discovery = tryGetIntFromJS(loot, "discovery"),
                      .redeemCode = tryGetStringFromJS(answer, "redeemcode")};
}

// Compares with a blank reward that has the same code, so a code alone does not count. 100 gold
// does, and so does a refusal that has a text.
bool isWorthAnnouncing(const redeemData& reward) {
    return reward != redeemData{.redeemCode = reward.redeemCode};
}

}  // namespace

void NetworkManager::requestReedem(const std::string& code) {
    JsonObject body;
    body.add("os", request::kPlatform).add("code", code).add("identity", request::userId());
    request::addAccountId(body, request::userId());
    sendPBMessage(http_tag::kRedeem, body.str());
}

void NetworkManager::parseJsonStringReedem(const std::string& content) {
    // A refusal with an empty text is kept too: the castle takes it off the list with the others, granting nothing.
    if (const auto reward = readReward(parseJson(content))) addPendingRewards({*reward});
}

void NetworkManager::requestReedemComplete(const std::string& redeemCode) {
    if (redeemCode.empty()) return;
    sendPBMessage(http_tag::kRedeemComplete,
                  JsonObject().add("deviceId", request::userId()).add("redeemcode", redeemCode).str());
}

void NetworkManager::addPendingRewards(const std::vector<redeemData>& rewards) {
    m_redeemList.insert(m_redeemList.end(), rewards.begin(), rewards.end());
    // Saved before the notification, so listeners act on a list that has already been handed to
    // storage. A batch posts at most one notification.
    saveRedeemInfoToDisk();
    if (std::ranges::any_of(rewards, isWorthAnnouncing)) notifications().post(msg::kRedeemSucceed);
}

// Rewrites the whole list. A reward of unit 7 with 50 diamonds, 100 gold and code abc becomes
// "7|50|0|0|||100|0|abc.", and loadRedeemInfoFromDisk relies on exactly these positions.
void NetworkManager::saveRedeemInfoToDisk() const {
    std::string stored;
    for (const redeemData& reward : m_redeemList) {
        stored +=
            formatText("%s|%d|%d|%d|%s|%s|%d|%d|%s.", withoutSeparators(reward.unitId), reward.diamond, reward.function,
                       reward.discovery, withoutSeparators(reward.hero), withoutSeparators(reward.error), reward.gold,
                       reward.water, withoutSeparators(reward.redeemCode));
    }
    KeyValueDAO::saveValue(kPendingRewardsKey, stored);
}

void NetworkManager::loadRedeemInfoFromDisk() {
    m_redeemList.clear();
    for (const std::string& record : text::splitNonEmpty(KeyValueDAO::loadValue(kPendingRewardsKey), ".")) {
        std::vector<std::string> fields = text::split(record, "|");
        // Short records are filled up with empty texts, so the indexes below stay in range. A new
        // field belongs at the end, or the positions in existing saves would shift.
        fields.resize(kStoredFields);  // older saves have only the first six
        m_redeemList.push_back({.unitId = fields[0],
                                .hero = fields[4],
                                .diamond = text::toInt(fields[1]),
                                .gold = text::toInt(fields[6]),
                                .water = text::toInt(fields[7]),
                                .error = fields[5],
                                .function = text::toInt(fields[2]),
                                .discovery = text::toInt(fields[3]),
                                .redeemCode = fields[8]});
    }
}
