/*
 * Delivers what the player has bought or earned outside the dungeon and decides which offers are
 * shown. A purchase enters at receiveGoods, which pays gems, queues gifts and hands over a
 * treasure piece if the order was for one. A piece that fits nowhere is kept as text in storage
 * until deliverOwedEquipment finds room for it. The rest are small saved flags and counters for
 * packs, offers, adverts and the one-time sequel reward.
 */
#include <fmt/format.h>

#include "app/Messages.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Careers.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "model/ItemGOManager.h"
#include "model/Rules.h"
#include "net/NetworkManager.h"
#include "platform/ProductConfig.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kAdRewardKey[] = "constant_reward_complete_ad";
constexpr char kSequelRewardKey[] = "constant_got_sequel_reward";
constexpr char kOwedSeparator[] = "|";

constexpr int kGiftHeroQuality = 3;
constexpr int kSequelRewardGems = 20;
constexpr int kBannerFromLevel = 25;
constexpr int kProphetOfferFromLevel = 3;
constexpr float kToastHeight = 0.4f;

// `amount` is an item's count, or the level of a piece of equipment.
redeemData pendingReward(int unitId, int amount) {
    redeemData reward;
    // The two numbers are joined by an underscore, so unit 21003 at level 5 becomes "21003_5".
    reward.unitId = fmt::format("{}_{}", unitId, amount);
    return reward;
}

// Into the bag or else the warehouse, and only then announced.
bool handOver(ItemObject* piece) {
    ItemGOManager* items = ItemGOManager::getInstance();
    ItemGameObject* icon = ItemGameObject::create(piece);
    for (const EContainerType container : {ContainerBag, ContainerWareHouse}) {
        // A negative result means that this container did not take the piece, so the next one is
        // tried. When both refuse, the caller gets false and nothing has been announced.
        if (items->tryAddItemGO(icon, container) < 0) continue;
        items->dispatchContentChangeEvent(container);
        CastleUIManager::sharedInstance()->showGainItemMsgInfo(icon, CastleUIManager::getPosAt(0.5f, 0.5f));
        if (container == ContainerWareHouse) kit::toastMsg("sentToWarehouse");
        return true;
    }
    return false;
}

// The fewer renowned heroes the player has, the likelier an offer of one.
double newbieOfferChance(int renowned) {
    // Three such heroes still make the offer certain, five give one chance in two, seven one in
    // ten, and eight end it.
    if (renowned <= 3) return 1;
    if (renowned <= 5) return 0.5;
    return renowned <= 7 ? 0.1 : 0;
}

double prophetOfferChance(int renownedSeers) {
    if (renownedSeers == 0) return 1;
    return renownedSeers == 1 ? 0.1 : 0;
}

// An unexpected name is reported but still returned, so the read or write goes ahead under it. The
// product id itself is the storage key.
const std::string& checkedPack(const std::string& name) {
    if (!contains(std::array{product_id::kNewbiePack, product_id::kProphetPack, product_id::kDiamond90,
                             product_id::kDiamond198},
                  name)) {
        kit::report("getHasBuyPack");
    }
    return name;
}

const std::string& checkedOffer(const std::string& name) {
    if (name != pack::kOfferNewbie && name != pack::kOfferProphet) kit::report("");
    return name;
}

}  // namespace

// True means that gems were paid or the treasure reached a container. It is false for a piece that
// was put aside for lack of room, although that piece is not lost.
bool PlayerManager::receiveGoods(const std::string& productId) {
    const std::string orderType = QuickSDKMgr::getInstance()->tryGetVanishOrderType(productId);
    // An order without a type counts as a gem purchase, just like "iap".
    const bool isGemOrder = orderType.empty() || orderType == "iap";

    int gems = 0;
    if (isGemOrder) {
        gems = PurchaseInterface::getDiamondByProductId(productId);
        if (gems == 0) kit::report("expect reward != 0");
        addBuyDiamond(gems);
        addResource(enumResourceType::Gem, gems);
    }
    deliverGifts(productId, isGemOrder);
    // The product and type tests stand before the call because deliverTreasure takes the piece off
    // the offer; other orders must not reach it.
    const bool treasureDelivered =
        productId == product_id::kDiamond198 && orderType == product_kind::kEquipment && deliverTreasure();

    if (gems > 0) kit::toast(formatText(kit::msgText("gain_gem"), kit::grouped(gems)), kToastHeight);
    checkCheckUnlockFunction();
    return isGemOrder || treasureDelivered;
}

// The two large gem products bring two gifts each time, and a hero the first time.
void PlayerManager::deliverGifts(const std::string& productId, bool isGemOrder) {
    // The largest product is also used to pay for a treasure piece, and such an order brings no
    // gifts.
    const bool isLargest = productId == product_id::kDiamond198 && isGemOrder;
    if (!isLargest && productId != product_id::kDiamond90) return;

    const int level = DropsManager::getCenterEquipmentLevel(getDiscoveryLv());
    // The flag is set only after the hero has been created, and from then on the same product
    // brings just the two gifts. The largest product draws from the full career pool, the other
    // gives a Wyrmcaller.
    if (!getHasBuyPack(productId)) {
        gainHero(isLargest ? getRandomHeroCareer(true, true) : career::kWyrmcaller, level, kGiftHeroQuality);
        setHasBuyPack(productId);
        notifications().post(msg::kTreasureUiChanged);
    }

    std::vector<redeemData> gifts(2, pendingReward(item::kGiftPack, 1));
    if (isLargest) {
        const int first = GameData::getRandomAncientUnitid(0);
        gifts = {pendingReward(first, level), pendingReward(GameData::getRandomAncientUnitid(first), level)};
    }
    // The gifts are queued as pending rewards and do not enter the bag here.
    NetworkManager::sharedInstance()->addPendingRewards(gifts);
}

bool PlayerManager::deliverTreasure() {
    ItemList& offer = getShopItems(enumShopType::Treasure);
    if (offer.empty()) return false;

    // This reference keeps the piece alive after the erase below removes it from the offer.
    const RefPtr<ItemObject> piece = offer.front();
    const bool delivered = handOver(piece);
    if (!delivered) {
        // It is paid for, so it waits where no restocking can replace it and nobody can buy it twice.
        const std::string owed = KeyValueDAO::loadValue(key::kOwedEquipment);
        // The new entry is appended, so pieces already waiting stay. The separator must not occur
        // inside a description, since deliverOwedEquipment splits the text at it.
        KeyValueDAO::saveValue(key::kOwedEquipment, owed + describeTreasure(*piece) + kOwedSeparator);
        kit::toastMsg("keptUntilRoom");
    }
    rules::keepUntilFrameEnds(piece);
    // The piece leaves the offer whether it was handed over or put aside.
    offer.erase(offer.begin());
    saveShopItemInfo2DB(enumShopType::Treasure);
    notifications().post(msg::kTreasureUiChanged);
    return delivered;
}

// Tries every waiting piece, even after one has found no room. If the text is "A|B|" and only A
// fits, "B|" remains. An entry from which no piece can be restored is not written back.
void PlayerManager::deliverOwedEquipment() {
    const std::string owed = KeyValueDAO::loadValue(key::kOwedEquipment);
    std::string stillOwed;
    for (const std::string& entry : text::splitNonEmpty(owed, kOwedSeparator)) {
        ItemObject* piece = restoreTreasure(entry);
        if (piece && !handOver(piece)) stillOwed += entry + kOwedSeparator;
    }
    if (stillOwed != owed) KeyValueDAO::saveValue(key::kOwedEquipment, stillOwed);
}

// Adds to a count of gems bought, kept apart from the balance that addResource changes.
void PlayerManager::addBuyDiamond(int gems) {
    m_buyGemCount += gems;
    KeyValueDAO::saveIntValue(key::kBuyGemCount, m_buyGemCount);
}

bool PlayerManager::getHasBuyPack(const std::string& pack) const {
    return KeyValueDAO::loadIntValue(checkedPack(pack)) != 0;
}

void PlayerManager::setHasBuyPack(const std::string& pack) {
    KeyValueDAO::saveIntValue(checkedPack(pack), 1);
}

bool PlayerManager::getIsShowPackage(const std::string& offer) const {
    return KeyValueDAO::loadIntValue(checkedOffer(offer)) != 0;
}

void PlayerManager::setIsShowPackage(const std::string& offer, bool show) {
    KeyValueDAO::saveIntValue(checkedOffer(offer), show);
}

void PlayerManager::checkShowNewbiePackage() {
    const double chance = newbieOfferChance(getHeroCount(kGiftHeroQuality, 0));
    // Every call decides afresh, so an offer that was showing may disappear. Once the pack has
    // been bought, no roll is made and the flag is cleared.
    setIsShowPackage(pack::kOfferNewbie, !getHasBuyPack(product_id::kNewbiePack) && rules::chance(chance));
}

void PlayerManager::checkShowProphet() {
    const bool onSale = !getHasBuyPack(product_id::kProphetPack) && getDiscoveryLv() >= kProphetOfferFromLevel;
    // Counts heroes of exactly quality 3 with the Seer career: none makes the offer certain, one
    // leaves a tenth, and two or more rule it out.
    const double chance = prophetOfferChance(getHeroCount(kGiftHeroQuality, career::kSeer));
    setIsShowPackage(pack::kOfferProphet, onSale && rules::chance(chance));
}

void PlayerManager::setLeftAd(int count) {
    m_leftAd = count;
    KeyValueDAO::saveIntValue(key::kLeftAdToday, count);
}

void PlayerManager::setWatchedAd(int count) {
    m_watchedAd.value = count;
    KeyValueDAO::saveIntValue(key::kWatchedAdToday, count);
}

void PlayerManager::setIsRewardWatchedAd(bool taken) {
    m_isRewardWatchedAd = taken;
    KeyValueDAO::saveIntValue(key::kRewardWatchedAdToday, taken);
}

int PlayerManager::getRandomAdRewardItemId() {
    std::array rewards = {item::kLuckCharm,  item::kDamageCharm,   item::kHealthCharm, item::kWishCharm,
                          item::kCloakCharm, item::kRetreatScroll, item::kSmokeBomb};
    // After the shuffle each of the seven items is equally likely to be first, and the previous
    // reward may come up again.
    engine::random::shuffle(rewards);
    return rewards.front();
}

int PlayerManager::getWatchedAdReward() {
    // The first request draws the reward, and later ones return the same item until
    // setWatchedAdReward draws again. A saved id that the game data does not know is replaced
    // here, because loading does not check it.
    if (m_watchedAdReward == 0 || !GameData::getItemInfoFromMap(m_watchedAdReward)) setWatchedAdReward();
    return m_watchedAdReward;
}

void PlayerManager::setWatchedAdReward() {
    m_watchedAdReward = getRandomAdRewardItemId();
    KeyValueDAO::saveIntValue(kAdRewardKey, m_watchedAdReward);
}

void PlayerManager::loadWatchedAdReward() {
    m_watchedAdReward = KeyValueDAO::loadIntValue(kAdRewardKey);
}

void PlayerManager::setHasComment(bool rated) {
    m_hasComment = rated;
    KeyValueDAO::saveIntValue(key::kHasComment, rated);
}

bool PlayerManager::IsGotSequelReward() const {
    return KeyValueDAO::loadIntValue(kSequelRewardKey) == 1;
}

void PlayerManager::gainSequelReward() {
    if (IsGotSequelReward()) return;
    // The flag is saved before the gems are added, so an interruption between the two cannot lead
    // to a second payment.
    KeyValueDAO::saveIntValue(kSequelRewardKey, 1);
    addResource(enumResourceType::Gem, kSequelRewardGems);
    CastleUIManager::sharedInstance()->showResItemMsginfo(item::kGems, kSequelRewardGems,
                                                          CastleUIManager::getPosAt(0.5f, 0.5f));
}

bool PlayerManager::IsShowBanner() const {
    // The gm flag shows the banner regardless of level and of a reward already taken.
    return m_gmShowSequel || (!IsGotSequelReward() && getDiscoveryLv() >= kBannerFromLevel);
}
