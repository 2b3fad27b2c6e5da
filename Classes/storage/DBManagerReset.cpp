#include "app/GameVersion.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/Schema.h"
#include "storage/StorageKeys.h"

namespace {

constexpr char kKeptGems[] = "constant_keepGem";
constexpr char kKeptBagPages[] = "constant_buyBag";
constexpr char kKeptWarehousePages[] = "constant_buyWareHouse";
// Without these a new game would lose a piece that was paid for, or get the gems of an order a second time.
constexpr const char* kPurchaseRecords[] = {key::kOwedEquipment, key::kDeliveredOrders};
constexpr int kBagPages = 4;
constexpr int kWarehousePages = 6;

// "1:1:0:0" when the first two of four pages are bought.
std::string pageFlags(int pages, bool (PlayerManager::*isBought)(int) const) {
    std::vector<int> flags;
    for (int page = 1; page <= pages; ++page) flags.push_back((PlayerManager::sharedInstance()->*isBought)(page));
    return text::join(flags, ":");
}

void restorePages(const std::string& flagText, int pages, void (PlayerManager::*setBought)(int, bool)) {
    std::vector<int> flags = text::splitInts(flagText);
    flags.resize(pages);
    for (int page = 1; page <= pages; ++page) (PlayerManager::sharedInstance()->*setBought)(page, flags[page - 1] != 0);
}

}  // namespace

bool DBManager::resetData() {
    if (!isOpenDB() && !openSave()) return false;
    saveBeforeReset();
    // One transaction, or a crash after the wipe would cost the player what was paid for.
    if (beginTransaction() != 0) return false;
    const bool done = createTable() && KeyValueDAO::saveValue(key::kDbVersion, game_version::label(), true) &&
                      KeyValueDAO::saveValue(key::kUserName, PlayerManager::getTempUserNameByUnitId(""), true) &&
                      loadAfterReset();
    // The room that the reserve leaves, when the disk refuses, may hold it.
    return endTransaction(!done) == 0 && done && (storeStep() || storeWaitingSteps());
}

void DBManager::saveBeforeReset() {
    const PlayerManager* player = PlayerManager::sharedInstance();
    m_keptInts = {
        {key::kLeftAdToday, player->getLeftAd()},
        {key::kWatchedAdToday, player->getWatchedAd()},
        {key::kHasComment, player->getHasComment()},
        {key::kBuyGemCount, player->getBuyGemCount()},
        {kKeptGems, player->getResource(enumResourceType::Gem)},
    };
    m_keptTexts = {
        {key::kServerUid, KeyValueDAO::loadValue(key::kServerUid)},
        {key::kServerUidSecret, KeyValueDAO::loadValue(key::kServerUidSecret)},
        {kKeptBagPages, pageFlags(kBagPages, &PlayerManager::isUnlock)},
        {kKeptWarehousePages, pageFlags(kWarehousePages, &PlayerManager::isUnlockWareHouse)},
    };
    for (const char* name : kPurchaseRecords) m_keptTexts[name] = KeyValueDAO::loadValue(name);
}

bool DBManager::loadAfterReset() {
    // The user id goes first: a large change of gems is reported to the server under it.
    bool stored = KeyValueDAO::saveValue(key::kServerUid, getKeepStr(key::kServerUid)) &&
                  KeyValueDAO::saveValue(key::kServerUidSecret, getKeepStr(key::kServerUidSecret));
    for (const char* name : {key::kLeftAdToday, key::kWatchedAdToday, key::kHasComment, key::kBuyGemCount}) {
        stored = stored && KeyValueDAO::saveIntValue(name, getKeepInt(name));
    }
    for (const char* name : kPurchaseRecords) {
        if (!getKeepStr(name).empty()) stored = stored && KeyValueDAO::saveValue(name, getKeepStr(name));
    }
    if (!stored) return false;
    PlayerManager::sharedInstance()->addResource(enumResourceType::Gem, getKeepInt(kKeptGems), true);
    restorePages(getKeepStr(kKeptBagPages), kBagPages, &PlayerManager::setIsUnlcok);
    restorePages(getKeepStr(kKeptWarehousePages), kWarehousePages, &PlayerManager::setIsUnlcokWareHouse);
    return true;
}

int DBManager::getKeepInt(const std::string& name) const {
    return m_keptInts.contains(name) ? m_keptInts.at(name) : 0;
}

std::string DBManager::getKeepStr(const std::string& name) const {
    return m_keptTexts.contains(name) ? m_keptTexts.at(name) : std::string();
}

void DBManager::deleteOriginDB() {
    engine::files::remove(engine::files::writablePath() + save_file::kOrigin);
}
