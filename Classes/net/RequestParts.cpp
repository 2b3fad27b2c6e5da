#include "net/RequestParts.h"

#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"

namespace request {

std::string userId() {
    return PlayerManager::sharedInstance()->GetDeviceID();
}

std::string accountId() {
    return QuickSDKMgr::getInstance()->getThirdUID();
}

void addAccountId(JsonObject& body, const std::string& identity) {
    if (accountId() != identity) body.add("third_id", accountId());
}

std::vector<JsonObject> heroScores(const NetworkManager::Heroes& heroes, std::size_t count) {
    std::vector<JsonObject> scores(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double score = i < heroes.size() ? static_cast<double>(heroes[i]->getScore()) : 0;
        scores[i].add("id", static_cast<int>(i + 1)).add("combat", score);
    }
    return scores;
}

}  // namespace request
