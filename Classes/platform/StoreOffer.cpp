/*
 * Works out what a product row means for the current player and carries out purchases paid in
 * gems. Kind and id decide the terms; the profile's pack flags, treasure stock and discovery level
 * adjust them. The wording functions use the same price, amount and level helpers as the delivery,
 * so what a card promises follows the same rules as what is handed over. buyWithGems checks the
 * funds, delivers through the private helpers and takes the gems, all within one database
 * transaction.
 */
#include "platform/StoreOffer.h"

#include "app/Messages.h"
#include "app/Services.h"
#include "config/ConfigManager.h"
#include "config/Records.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "config/ids/Careers.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;
using services::profile;

namespace store_offer {
namespace {

constexpr int kPackHeroQuality = 3;
constexpr int kNewbieBox = 10013;
constexpr int kNewbieSuitPieces = 2;
// Used both for the legend handed over and for the level named in the help, so the two cannot
// drift apart.
constexpr int kProphetLevelBonus = 5;

// Empty where there is no translation.
std::string optionalText(const std::string& key) {
    // A result containing "LC" counts as untranslated, so no real wording passed through here may
    // contain those two letters.
    return text::contains(localText(key), "LC") ? "" : localText(key);
}

// Computed afresh from the discovery level at each call: a card filled earlier may name a lower
// level than the one delivered after the player has advanced.
int giftLevel() {
    return DropsManager::getCenterEquipmentLevel(profile().getDiscoveryLv());
}

bool isTreasure(const productInfo& product) {
    return product.productType == product_kind::kEquipment;
}

bool isPack(const productInfo& product) {
    return product.productType == product_kind::kPackage;
}

bool isLargestGemPack(const productInfo& product) {
    // The id alone is not enough, since the equipment row shares it with this pack; the kind tells
    // them apart.
    return product.productID == product_id::kDiamond198 && product.productType == product_kind::kGems;
}

// The flag under which a one-time pack is offered; null for any other product.
const char* offerFlag(const productInfo& product) {
    if (product.productID == product_id::kNewbiePack) return pack::kOfferNewbie;
    return product.productID == product_id::kProphetPack ? pack::kOfferProphet : nullptr;
}

// `number` is a level for equipment and boxes, and otherwise a count.
redeemData reward(int unitId, int number) {
    // Unit 12 with number 5 becomes "12_5".
    return {.unitId = formatText("%d_%d", unitId, number)};
}

std::vector<redeemData> newbieRewards(int level) {
    std::vector<redeemData> rewards{reward(kNewbieBox, level)};
    std::vector<int> pieces;
    // The suit's pieces are chosen by DropsManager; however many it puts into the list are handed
    // over, at the same level as the box.
    DropsManager::getNewbieSuit(pieces, kNewbieSuitPieces);
    for (const int piece : pieces) rewards.push_back(reward(piece, level));
    rewards.push_back(reward(item::kRetreatScroll, 3));
    return rewards;
}

std::vector<redeemData> prophetRewards(int level) {
    std::vector<redeemData> rewards;
    // The draw can come back empty, and the pack is then made up without a legend. At gift level
    // 10 the legend has level 15.
    if (const auto* legend =
            DropsManager::getRandomEquipment(profile().getDiscoveryLv(), IQLegend, enumDropFrom::DFEvent, 0)) {
        rewards.push_back(reward(legend->getUnitID(), level + kProphetLevelBonus));
    }
    rewards.insert(rewards.end(),
                   {reward(item::kRetreatScroll, 3), reward(item::kSmokeBomb, 3), reward(item::kWishCharm, 5)});
    return rewards;
}

bool deliverPack(const productInfo& product) {
    // A pack without an offer flag has no known contents, so it is refused before anything is
    // given.
    if (!offerFlag(product)) return false;
    const bool isNewbie = product.productID == product_id::kNewbiePack;
    // Read once, so that the hero and the items share one level.
    const int level = giftLevel();
    const int hero = isNewbie ? PlayerManager::getRandomHeroCareer(false, false) : career::kSeer;
    profile().gainHero(hero, level, kPackHeroQuality);
    // The hero joins the profile directly, while the items go to the network manager's list of
    // pending rewards.
    NetworkManager::sharedInstance()->addPendingRewards(isNewbie ? newbieRewards(level) : prophetRewards(level));
    profile().setHasBuyPack(product.productID);
    // isListed reads this flag, so clearing it takes the pack off sale after one purchase.
    profile().setIsShowPackage(offerFlag(product), false);
    return true;
}

bool deliver(const productInfo& product) {
    if (isPack(product)) return deliverPack(product);
    const int amount = resourceAmount(product);
    // Also stops kinds that are neither gold nor water, for which resourceAmount gives 0; past
    // this point whatever is not gold must be water.
    if (amount <= 0) return false;
    // Here the profile has the last word: if it does not accept the gold, the purchase fails and
    // no gems are taken.
    if (product.productType == product_kind::kGold) return profile().gainGold(amount);
    profile().addResource(enumResourceType::Water, amount);
    return true;
}

}  // namespace

// ---- Terms ----

bool isListed(const productInfo& product) {
    if (offerFlag(product)) return profile().getIsShowPackage(offerFlag(product));
    // A treasure row is on sale only while the first item in stock is the very one it names; the
    // rows for other treasures stay hidden.
    if (isTreasure(product)) return treasureOnOffer() && treasureOnOffer()->getUnitID() == product.productReward;
    return product.productID != product_id::kVideo;
}

// Packs are absent here because they are paid for in gems. An advert row belongs to neither group.
bool costsMoney(const productInfo& product) {
    return product.productType == product_kind::kGems || isTreasure(product);
}

bool costsGems(const productInfo& product) {
    return product.productType == product_kind::kGold || product.productType == product_kind::kWater || isPack(product);
}

int gemPrice(const productInfo& product) {
    // A missing translation must not make anything free.
    const int shown = text::toInt(QuickSDKMgr::getInstance()->getProductPriceStr(product.productID));
    // A shown price of 0 falls back to the table's, say 60. If that is not positive either, the
    // result is 0, which buyWithGems refuses.
    return shown > 0 ? shown : std::max(0, text::toInt(product.productPrice));
}

// The amount is derived from the gem price, so a change of price changes the title, the question
// and the delivery together.
int resourceAmount(const productInfo& product) {
    if (product.productType == product_kind::kGold) return DropsManager::getGoldByGem(gemPrice(product));
    return product.productType == product_kind::kWater ? DropsManager::getWaterByGem(gemPrice(product)) : 0;
}

bool bringsHero(const productInfo& product) {
    return product.productID == product_id::kDiamond90 && !profile().getHasBuyPack(product.productID);
}

// Only the front of the stock counts. The pointer is borrowed from the profile's list, so use it
// at once and do not keep it across a change of stock.
ItemObject* treasureOnOffer() {
    const ItemList& stock = profile().getShopItems(enumShopType::Treasure);
    return stock.empty() ? nullptr : stock.front().get();
}

// ---- Words ----

std::string title(const productInfo& product) {
    if (isPack(product)) return localText(product.local_name);
    const std::string format = localText(product.local_desc);
    // For gold and water the number is the computed amount; productReward is used only for the
    // kinds that reach the last format below.
    if (costsGems(product)) return formatText(format, kit::grouped(resourceAmount(product)));
    if (product.productType == product_kind::kVideo) return formatText(format, profile().getTreasureDimoand());
    const std::string reward = formatText(format, kit::grouped(product.productReward));
    return isTreasure(product) ? kit::labelled(ConfigManager::sharedInstance()->getBagInfo("quality_5"), reward)
                               : reward;
}

std::string subtitle(const productInfo& product) {
    if (bringsHero(product)) return formatText(kit::uiText("suit98yuan"), giftLevel());
    if (isLargestGemPack(product) && profile().getHasBuyPack(product.productID)) {
        return formatText(kit::uiText("first_charge_198"), giftLevel());
    }
    return isTreasure(product) ? kit::uiText("include_rare_property") : "";
}

Banner banner(const productInfo& product) {
    const bool hasFirstGift =
        bringsHero(product) || (isLargestGemPack(product) && !profile().getHasBuyPack(product.productID));
    // The first-purchase banner takes precedence over the row's own and is red, as isGreen
    // defaults to false. Otherwise packs get green and the rest red.
    if (hasFirstGift) return {kit::msgText("beyongValue")};
    return {optionalText(product.local_banner_info), isPack(product)};
}

// Only the offers whose help names a level are formatted; any other help is shown as written.
std::string help(const productInfo& product) {
    std::string text = optionalText(product.local_btn_info);
    const int level = giftLevel();
    const std::string& id = product.productID;
    if (id == product_id::kDiamond90) return formatText(text, level);
    if (id == product_id::kNewbiePack) return formatText(text, level, level, level);
    // At gift level 10 the text receives 10 and 15, matching prophetRewards. The number and order
    // of the arguments must fit the placeholders in every translation.
    if (id == product_id::kProphetPack) return formatText(text, level, level + kProphetLevelBonus);
    // The kind is tested as well because the equipment with this id has help that is not a format.
    if (id == product_id::kDiamond198 && product.productType == product_kind::kGems) return formatText(text, level);
    return text;
}

std::string question(const productInfo& product) {
    if (!isPack(product)) {
        // Any kind other than gold gets the water question, so call this only for goods sold for
        // gems.
        const char* key = product.productType == product_kind::kGold ? "msg_sureBuyGold" : "msg_sureBuyWater";
        return formatText(kit::msgText(key), kit::grouped(resourceAmount(product)));
    }
    if (!offerFlag(product)) return {};
    return kit::msgText(product.productID == product_id::kNewbiePack ? "msg_buyPackNewbie" : "msg_buyPackProphet");
}

ProductConfig configOf(const productInfo& product) {
    return {localText(product.local_name),
            product.productType,
            product.productID,
            localText(product.local_desc),
            QuickSDKMgr::getInstance()->getProductPriceStr(product.productID),
            product.productReward};
}

// ---- Buying ----

bool buyWithGems(const productInfo& product) {
    const int price = gemPrice(product);
    // Checked before the transaction opens: with 50 gems and a price of 60, nothing has been
    // touched yet.
    if (price <= 0 || profile().getResource(enumResourceType::Gem) < price) return false;
    // The goods and their price reach the save together.
    DBManager* save = DBManager::getInstance();
    if (save->startTransaction() != 0) return false;
    const bool delivered = deliver(product);
    // Charged only after delivery has succeeded, so a refused delivery costs nothing.
    if (delivered) profile().addResource(enumResourceType::Gem, -price);
    // Reached on both outcomes, so a refused delivery does not leave the transaction open.
    save->endTransaction(false);
    notifications().post(msg::kResourceChanged);
    return delivered;
}

}  // namespace store_offer
