/*
 * Supplies the parts that request bodies share: the ids and proofs of the player, looked up at
 * each call, and a list of hero scores. addAccountId works on a body still being built, whereas
 * withProof extends finished JSON text.
 */
#include "net/RequestParts.h"

#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"

namespace request {

std::string userId() {
    return PlayerManager::sharedInstance()->GetDeviceID();
}

std::string userSecret() {
    return KeyValueDAO::loadValue(key::kServerUidSecret);
}

std::string accountId() {
    return QuickSDKMgr::getInstance()->getThirdUID();
}

std::string accountLogin() {
    return QuickSDKMgr::getInstance()->getToken();
}

// With secret s, {"a":1} becomes {"a":1,"uid_secret":"s"}, while {} takes the members without a
// comma. Text that is not an object, or a player with no proof, leaves the json unchanged.
std::string withProof(const std::string& json) {
    JsonObject proof;
    if (const std::string secret = userSecret(); !secret.empty()) proof.add("uid_secret", secret);
    if (const std::string login = accountLogin(); !login.empty()) proof.add("third_token", login);
    const std::string members = proof.str();
    const bool isObject = json.size() >= 2 && json.front() == '{' && json.back() == '}';
    if (members.size() <= 2 || !isObject) return json;
    return json.substr(0, json.size() - 1) + (json.size() > 2 ? "," : "") + members.substr(1);
}

// Left out where it would only repeat the identity.
void addAccountId(JsonObject& body, const std::string& identity) {
    if (accountId() != identity) body.add("third_id", accountId());
}

// Returns exactly count entries: missing heroes score 0 and surplus ones are dropped. The "id" is
// the position from 1, not the hero's unit.
std::vector<JsonObject> heroScores(const NetworkManager::Heroes& heroes, std::size_t count) {
    std::vector<JsonObject> scores(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double score = i < heroes.size() ? static_cast<double>(heroes[i]->getScore()) : 0;
        scores[i].add("id", static_cast<int>(i + 1)).add("combat", score);
    }
    return scores;
}

}  // namespace request
