/*
 * Keeps the shop stocks, the gambling record and the refresh counts in memory and mirrors them as
 * text in the key-value store. A stock is saved as "id,amount" entries closed by ":", except the
 * treasure, a single entry that may carry its rolled properties as a third field. Loading splits
 * the text, rebuilds the items and passes them through pushItem2ShopItemlist, so restored goods
 * obey the same merging and capacity rules as new ones. A purchase changes the list first and then
 * writes the whole stock again.
 */
#include <fmt/format.h>

#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "model/EquipmentObject.h"
#include "model/ItemGOManager.h"
#include "model/Rules.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kGemPricesKey[] = "blackShopDiamondStr";
constexpr char kGambleRecordKey[] = "gambleRecordStr";

// The array follows the numeric order of enumShopType, so Gamble, which is 2, finds
// "gambleShopItemStr". Renumbering the enum without the array would load one shop's goods into
// another. A value past the end makes at() throw.
const char* stockKey(enumShopType shop) {
    constexpr std::array kKeys = {"ShopItemInfoStr", "backShopItemStr", "gambleShopItemStr", "treasureShopEquipStr"};
    return kKeys.at(static_cast<std::size_t>(shop));
}

// Splits the shops exactly as paidRefreshes does: the black market has its own count and every
// other type falls to the gambling one. Change both together, or a count is saved under one shop
// and kept in memory under the other.
const char* refreshesKey(enumShopType shop) {
    return shop == enumShopType::BlackMarket ? "blackMarketRefreshPrice" : "gamble_time";
}

bool isEquipmentId(int unitId) {
    return unitId > item::kFirstEquipment && unitId < item::kLastEquipment;
}

// "unit id,level" for equipment and "unit id,count" for anything else.
std::string describeEntry(const ItemObject& item) {
    // Nothing in the text tells a level from a count; restoreEntry decides by the range of the
    // unit id. The two tests must agree, or a level of 5 would come back as five items.
    return fmt::format("{},{}", item.getUnitID(), item.isEquipment() ? item.getLevel() : item.getCount());
}

// Null for an entry that is damaged, or whose unit the tables lack.
ItemObject* restoreEntry(const std::vector<std::string>& fields) {
    if (fields.size() < 2) return nullptr;
    const int unitId = text::toInt(fields[0]);
    const int amount = text::toInt(fields[1]);
    if (isEquipmentId(unitId)) return EquipmentObject::create(unitId, amount);
    // A count of 0 or less drops the entry, while an equipment level is passed on as it is.
    return amount > 0 ? ItemObject::create(unitId, amount) : nullptr;
}

}  // namespace

void PlayerManager::pushItem2ShopItemlist(ItemObject* item, ItemList& stock, bool allowDuplicates) {
    if (!item) return;
    for (ItemObject* entry : stock) {
        if (entry->getUnitID() != item->getUnitID()) continue;
        // Goods that stack are merged even when the stock is full, since the capacity is checked
        // only after the loop: 3 in stock and 2 pushed leave one entry of 5, and the pushed object
        // itself is not listed.
        if (!entry->isEquipment()) return entry->setCount(entry->getCount() + item->getCount());
        if (!allowDuplicates) return;
    }
    // With nine entries present, a tenth is dropped without a word to the caller.
    if (stock.size() >= kShopCapacity) return;
    item->setContainerType(ContainerShop);
    stock.emplace_back(item);
}

// The treasure alone keeps its rolled properties.
std::string PlayerManager::describeTreasure(ItemObject& item) {
    const EquipmentObject* piece = item.asEquipment();
    return describeEntry(item) + (piece ? "," + piece->getVariablePropertyStr() : "");
}

ItemObject* PlayerManager::restoreTreasure(const std::string& text) {
    const std::vector<std::string> fields = text::split(text, ",");
    // The whole text goes in here rather than the first field, so the check relies on toInt
    // stopping at the first comma.
    if (!isEquipmentId(text::toInt(text))) {
        kit::report("unexpect case");
        return nullptr;
    }
    ItemObject* item = restoreEntry(fields);
    // Exactly three fields are needed, so the property string must hold no comma of its own. The
    // id check above ensures that the item is equipment.
    if (item && fields.size() == 3) item->asEquipment()->setVariablePropertyByStr(fields[2]);
    return item;
}

// Without gemPrices the stored prices stay as they are, which lets buyOutShopItem save the black
// market's goods alone.
void PlayerManager::saveShopItemInfo2DB(enumShopType shop, const std::string& gemPrices) {
    const ItemList& stock = getShopItems(shop);
    std::string stored;
    if (shop == enumShopType::Treasure) {
        if (stock.size() > 1) kit::report("m_treasureItemList.size() <= 1");
        if (!stock.empty()) stored = describeTreasure(*stock.front());
    } else {
        for (const ItemObject* item : stock) stored += describeEntry(*item) + ":";
    }
    KeyValueDAO::saveValue(stockKey(shop), stored);
    if (shop == enumShopType::BlackMarket && !gemPrices.empty()) KeyValueDAO::saveValue(kGemPricesKey, gemPrices);
}

ItemList& PlayerManager::emptyStock(enumShopType shop) {
    ItemList& stock = getShopItems(shop);
    // The items are handed over before the list lets go of them, so that pointers still in use
    // during this frame stay valid.
    for (const ItemObject* item : stock) rules::keepUntilFrameEnds(item);
    stock.clear();
    return stock;
}

// An empty piece ends the stock, as the closing ":" does; false when one came before the end.
bool PlayerManager::loadStock(enumShopType shop) {
    const std::string stored = KeyValueDAO::loadValue(stockKey(shop));
    // With nothing stored, the list in memory is left as it is and the load counts as a success.
    if (stored.empty()) return true;

    ItemList& stock = emptyStock(shop);
    if (shop == enumShopType::Treasure) {
        pushItem2ShopItemlist(restoreTreasure(stored), stock, false);
        return true;
    }
    const std::vector<std::string> entries = text::split(stored, ":");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // "5,3:8,1:" gives the pieces "5,3", "8,1" and an empty one at index 2 of 3, so the result
        // is true. In "5,3::8,1:" the empty piece is at index 1 of 4: only the first entry is
        // loaded and the result is false.
        if (entries[i].empty()) return i + 1 == entries.size();
        // A damaged entry arrives as null, which is skipped, so the entries after it still load.
        // Only the gambling table may hold the same equipment twice.
        pushItem2ShopItemlist(restoreEntry(text::split(entries[i], ",")), stock, shop == enumShopType::Gamble);
    }
    return true;
}

void PlayerManager::loadFreeItems() {
    loadStock(enumShopType::Town);
}

void PlayerManager::loadBlackItems() {
    // Prices are read only when the stock came through whole; a broken stock leaves the price map
    // unchanged.
    if (!loadStock(enumShopType::BlackMarket)) return;
    const std::string prices = KeyValueDAO::loadValue(kGemPricesKey);
    if (!prices.empty()) getIntMapFromStr(m_blackMarketGems, prices, ":", "_");
}

void PlayerManager::loadGamleItems() {
    loadStock(enumShopType::Gamble);
}

void PlayerManager::loadTreasureItems() {
    loadStock(enumShopType::Treasure);
}

// False means that this sale took the last one: a count of 2 drops to 1 and gives true, a count of
// 1 removes the entry and gives false. An item that is not listed changes no stock and also gives
// true.
bool PlayerManager::buyOutShopItem(ItemObject* item) {
    const bool inDungeon = CastleUIManager::sharedInstance()->getUIStatus(true) == UIStatusDungeonMap;
    const enumShopType shop = inDungeon ? enumShopType::BlackMarket : enumShopType::Town;
    ItemList& stock = getShopItems(shop);

    const bool listed = contains(stock, item);
    const bool soldOut = listed && item->getCount() <= 1;
    if (soldOut) {
        rules::keepUntilFrameEnds(item);
        eraseFirst(stock, item);
    } else if (listed) {
        item->setCount(item->getCount() - 1);
    }
    saveShopItemInfo2DB(shop);
    notifications().post(msg::kShopDialogItemInfoChanged);
    return !soldOut;
}

void PlayerManager::buyGambleEquipment(ItemGameObject* icon) {
    enumResourceType currency = enumResourceType::Gold;
    // The price must be taken while the piece is still in the stock, because it is a mean over all
    // of them. With pieces worth 100, 200 and 600 each costs 300; once the last is gone, the mean
    // is 150. Adding in double avoids overflowing an int sum.
    m_gambleRecord.goldSpent =
        rules::truncate(static_cast<double>(m_gambleRecord.goldSpent) + getGamblePrice(currency));
    ++m_gambleRecord.purchases;
    m_gambleRecord.unitIds.push_back(icon->getItem()->getUnitID());
    saveGambleInfo();

    ItemGOManager* items = ItemGOManager::getInstance();
    items->buyNewItemGO(icon);
    items->dispatchContentChangeEvent(ContainerBag);
    // The icon must still hold its item after buyNewItemGO, since the entry is found through it.
    eraseFirst(getShopItems(enumShopType::Gamble), icon->getItem());
    saveShopItemInfo2DB(enumShopType::Gamble);
}

// Every piece on the table costs the same: their mean worth.
int PlayerManager::getGamblePrice(enumResourceType& currency) {
    const ItemList& stock = getShopItems(enumShopType::Gamble);
    // An empty table leaves currency untouched, so the caller has to set it beforehand.
    if (stock.empty()) return 0;

    std::int64_t sum = 0;
    for (const ItemObject* item : stock) sum += item->getPrice(false);
    currency = enumResourceType::Gold;
    // The division drops the fraction: 100 and 101 give 100.
    return static_cast<int>(sum / std::ssize(stock));
}

int PlayerManager::getBlackMarketDiamond(int unitId) const {
    if (!GameData::getWeaponryInfoFromMapByID(unitId, IQAny))
        kit::report("getBlackMarketDiamond info->quality != IQGodlike");
    // An unknown unit is only reported and the lookup goes on; 0 means that no gem price is
    // recorded.
    const auto found = m_blackMarketGems.find(unitId);
    return found == m_blackMarketGems.end() ? 0 : found->second;
}

void PlayerManager::saveGambleInfo() {
    // The binding follows the member order of the record, and loadGambleInfo fills the record in
    // that same order. Two purchases for 600 gold start the text with "2|600|".
    const auto& [purchases, goldSpent, unitIds] = m_gambleRecord;
    KeyValueDAO::saveValue(kGambleRecordKey,
                           fmt::format("{}|{}|{}", purchases, goldSpent, getStringFromIntVector(unitIds)));
}

void PlayerManager::loadGambleInfo() {
    const std::vector<std::string> fields = text::split(KeyValueDAO::loadValue(kGambleRecordKey), "|");
    if (fields.size() >= 3)
        m_gambleRecord = {text::toInt(fields[0]), text::toInt(fields[1]), text::splitInts(fields[2])};
}

int PlayerManager::getRefreshBlackShopTime(enumShopType shop) const {
    return (shop == enumShopType::BlackMarket ? m_blackMarketRefreshes : m_gambleRefreshes).value;
}

void PlayerManager::setRefreshBlackShopTime(int count, enumShopType shop) {
    KeyValueDAO::saveIntValue(refreshesKey(shop), count);
    paidRefreshes(shop).value = count;
}

void PlayerManager::loadRefreshBlackShopTime(enumShopType shop) {
    paidRefreshes(shop).value = KeyValueDAO::loadIntValue(refreshesKey(shop));
}

SafeValueInt& PlayerManager::paidRefreshes(enumShopType shop) {
    return shop == enumShopType::BlackMarket ? m_blackMarketRefreshes : m_gambleRefreshes;
}
