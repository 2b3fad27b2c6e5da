/*
 * Fills the stocks of the town shop, black market, gambler and treasure shelf with random goods
 * and stores the result. Each refresh empties its stock, adds goods in a set order and saves last;
 * since many later offers check for room, that order is also the priority. Discovery level and
 * gems bought shift what turns up and how often, and Hell difficulty adds godlike pieces to the
 * black market. Equipment is first drawn into a separate list, so that it can be altered or
 * filtered before it is offered.
 */
#include <span>

#include <fmt/format.h>

#include "castle/buildings/ShopDialog.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/EquipmentObject.h"
#include "model/Rules.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/UiKit.h"

using rules::chance;

namespace {

constexpr int kRareGoodsFromLevel = 7;
constexpr int kGodlikeGambleFromLevel = 36;
constexpr int kMaxGambleDraws = 100;
constexpr int kTownFoods = 5;
constexpr int kBlackMarketFoods = 2;
constexpr double kTownKeyChance = 0.1;
constexpr double kGemPriceChance = 0.4;
constexpr double kChanceWithoutPatronage = 0.05;

// Those who have bought more gems see the rare goods more often.
struct Patronage {
    // Exclusive bound: the step applies from one gem more than this.
    int gemsAbove;
    double chance;
};
// Both tables must run from the highest bound down, because chanceFor takes the first step that
// fits. Here 900 gems give 0.25, 899 give 0.2, 60 give 0.1, and 59 fall through to
// kChanceWithoutPatronage.
constexpr Patronage kRareGoodsChances[] = {{899, 0.25}, {299, 0.2}, {59, 0.1}};
constexpr Patronage kTreasureChances[] = {{50000, 0.8}, {40000, 0.7}, {30000, 0.6}, {20000, 0.5},
                                          {10000, 0.4}, {5000, 0.3},  {3000, 0.2},  {1000, 0.1}};

double chanceFor(std::span<const Patronage> steps, int gemsBought) {
    for (const Patronage& step : steps) {
        if (gemsBought > step.gemsAbove) return step.chance;
    }
    return kChanceWithoutPatronage;
}

struct TownKey {
    // Also exclusive, so the iron key turns up from discovery level 5 on.
    int aboveLevel;
    int unitId;
};
constexpr TownKey kTownKeys[] = {
    {4, item::kIronKey}, {9, item::kBrassKey}, {11, item::kSilverKey}, {13, item::kGoldKey}, {17, item::kTowerKey}};

// Both ends can come up, hence the + 1: between(1, 3) picks among three values. least must not
// exceed most.
int between(int least, int most) {
    return least + engine::random::index(most - least + 1);
}

bool hasRoom(const ItemList& stock) {
    return stock.size() < kShopCapacity;
}

// A unit that the tables lack is left out.
void offer(ItemList& stock, int unitId, int count = 1) {
    PlayerManager::pushItem2ShopItemlist(ItemObject::create(unitId, count), stock, false);
}

// The drop rolls may give gold in place of a piece, and gold is not for sale.
void offerDrawn(ItemList& stock, const ItemList& drawn, bool allowDuplicates) {
    for (ItemObject* piece : drawn) {
        if (piece->getUnitID() != item::kGold) PlayerManager::pushItem2ShopItemlist(piece, stock, allowDuplicates);
    }
}

// Every try rolls by itself, so tries is an upper limit and not a count. Four tries at 0.1 give
// 0.4 materials on average, ten at 0.5 give five, as long as there is room.
void offerMaterials(ItemList& stock, int tries, double chanceEach) {
    for (int i = 0; i < tries && hasRoom(stock); ++i) {
        if (chance(chanceEach)) offer(stock, ShopDialog::createRandomMaterial());
    }
}

// One coin toss picks the kind of keys for the whole visit: either up to two ordinary ones or up
// to three tower keys, never a mix.
void offerBlackMarketKeys(ItemList& stock) {
    if (chance(0.5)) {
        for (int i = 0; i < 2 && hasRoom(stock); ++i) {
            // A single roll settles one ordinary key: below 0.05 none, up to 0.5 brass, up to 0.75
            // silver, above that gold. That makes 5, 45, 25 and 25 percent.
            const double roll = engine::random::unitDouble();
            if (roll >= 0.05)
                offer(stock, roll < 0.5 ? item::kBrassKey : roll < 0.75 ? item::kSilverKey : item::kGoldKey);
        }
    } else {
        for (int i = 0; i < 3 && hasRoom(stock); ++i) {
            if (chance(0.4)) offer(stock, item::kTowerKey);
        }
    }
}

// Up to three pieces, with at most one each of the two best qualities.
ItemList drawBlackMarketEquipment(int level, bool inHell) {
    ItemList drawn;
    const auto draw = [&](EnumItemQuality quality) {
        DropsManager::getRandomEquipmentByDiscovery(drawn, level, quality, enumDropFrom::DFBlackMarket, 0);
    };
    bool godlikeLeft = inHell;
    bool legendLeft = true;
    for (int i = 0; i < 3; ++i) {
        const double roll = engine::random::unitDouble();
        // std::exchange uses up the one allowed piece, and thanks to && only when the roll is low
        // enough. A low roll whose piece is gone or barred falls to the next branch. Outside Hell,
        // rolls of 0.005, 0.03 and 0.7 draw a legend piece, an uncommon one and nothing.
        if (roll < 0.01 && std::exchange(godlikeLeft, false)) {
            draw(IQGodlike);
        } else if (roll < 0.06 && std::exchange(legendLeft, false)) {
            draw(IQLegend);
        } else if (roll < 0.66) {
            draw(IQUncommon);
        }
    }
    return drawn;
}

// The prizes of a gambler's table, best first: at most one top piece, and one or two epic ones in its absence.
std::vector<EnumItemQuality> planGamblePrizes(int discovery) {
    std::vector<EnumItemQuality> plan;
    // The branches are tried in turn, so the godlike chance applies only after the ancient one has
    // failed. Each branch puts in at least one prize, which lets refreshGambleItem read front()
    // unchecked.
    if (chance(0.003)) {
        plan = {IQAncient, IQEpic};
    } else if (discovery >= kGodlikeGambleFromLevel && chance(0.003)) {
        plan = {IQGodlike};
    } else {
        plan = {chance(0.05) ? IQLegend : IQEpic};
    }
    if (chance(0.3)) plan.push_back(IQEpic);
    return plan;
}

EnumItemQuality rollGambleFiller() {
    if (chance(0.1)) return IQUncommon;
    // Rolled only after the uncommon chance has failed, so the overall shares are 10 percent
    // uncommon, 27 common and 63 normal.
    return chance(0.3) ? IQCommon : IQNormal;
}

// Beside a godlike piece the gambler lays out neither helms nor boots.
void replaceHeadsAndShoes(ItemList& drawn) {
    using enum EnumEquipmentType;
    constexpr std::array kSlots = {Weapon, Assistant, Breast, Ring};
    for (engine::RefPtr<ItemObject>& entry : drawn) {
        const EquipmentObject* piece = entry->asEquipment();
        if (!piece || (piece->getLocationType() != Head && piece->getLocationType() != Shoes)) continue;
        // The substitute keeps the quality and level of the piece it replaces, so a godlike helm
        // becomes a godlike piece for another slot, not a lesser one.
        const baseWeaponryInfo* proto =
            GameData::getRandomUnitid(piece->getQuality(), static_cast<int>(engine::random::pick(kSlots)));
        // If no substitute can be made, the original piece stays in the list.
        if (ItemObject* other = EquipmentObject::bornByProto(proto, piece->getLevel(), false)) entry = other;
    }
}

}  // namespace

void PlayerManager::refreshShopItem() {
    ItemList& stock = emptyStock(enumShopType::Town);
    // Foods come first, before the goods that depend on a roll and on free room.
    for (int i = 0; i < kTownFoods; ++i) offer(stock, ShopDialog::createRandomFood(true));

    if (getDiscoveryLv() >= kRareGoodsFromLevel) {
        for (const int unitId : {item::kWishCharm, item::kSmokeBomb, item::kRetreatScroll, item::kCloakCharm}) {
            if (chance(chanceFor(kRareGoodsChances, m_buyGemCount)) && hasRoom(stock)) {
                offer(stock, unitId, between(1, 3));
            }
        }
    }
    // Each key rolls on its own, so at level 18 all five can appear at once, though on average
    // only half a key does.
    for (const TownKey& key : kTownKeys) {
        if (getDiscoveryLv() > key.aboveLevel && chance(kTownKeyChance)) offer(stock, key.unitId);
    }
    offerMaterials(stock, 4, 0.1);
    for (int books = between(2, 4); books > 0 && hasRoom(stock); --books) {
        pushItem2ShopItemlist(DropsManager::getRandomSkillBook(), stock, false);
    }
    saveShopItemInfo2DB(enumShopType::Town);

    // The day is stored only when it has changed; a second refresh on the same day renews the
    // goods but leaves the day's record alone.
    if (m_shopRefreshDay == getDay()) return;
    m_shopRefreshDay = getDay();
    KeyValueDAO::saveIntValue(key::kShopRefreshDay, m_shopRefreshDay);
}

void PlayerManager::refreshBlackItem(int level) {
    ItemList& stock = emptyStock(enumShopType::BlackMarket);
    for (int i = 0; i < kBlackMarketFoods; ++i) offer(stock, ShopDialog::createRandomFood(false));
    offer(stock, item::kGiftPack);
    for (const int unitId : {item::kWishCharm, item::kSmokeBomb, item::kRetreatScroll}) {
        offer(stock, unitId, between(1, 4));
    }
    offerBlackMarketKeys(stock);
    if (hasRoom(stock))
        offerDrawn(stock, drawBlackMarketEquipment(level, m_diffcultMode == enumDifficultMode::Hell), false);
    offerMaterials(stock, 10, 0.5);
    // The pricing reads the finished stock, so it can only run after all goods are in. Its text is
    // saved together with the stock.
    saveShopItemInfo2DB(enumShopType::BlackMarket, priceGodlikeInGems());
}

// Returns the stored form of the prices that it has set.
std::string PlayerManager::priceGodlikeInGems() {
    std::string prices;
    if (m_diffcultMode != enumDifficultMode::Hell) return prices;
    for (const ItemObject* piece : getShopItems(enumShopType::BlackMarket)) {
        if (!piece->isEquipment() || piece->getQuality() != IQGodlike || !chance(kGemPriceChance)) continue;
        m_blackMarketGems.try_emplace(piece->getUnitID(), piece->getDiamondPrice());
        prices += fmt::format("{}_{}:", piece->getUnitID(), piece->getDiamondPrice());
    }
    return prices;
}

void PlayerManager::refreshGambleItem(int level) {
    m_gambleRecord = {};
    ItemList drawn;
    const auto draw = [&](EnumItemQuality quality) {
        DropsManager::getRandomEquipmentByDiscovery(drawn, level, quality, enumDropFrom::DFGamble, 0);
    };

    const std::vector<EnumItemQuality> prizes = planGamblePrizes(getDiscoveryLv());
    // Prizes are drawn before the fillers, so the fillers can only take the places that are left.
    for (const EnumItemQuality quality : prizes) draw(quality);
    // A draw can come up empty, every time when the table has nothing for the level.
    for (int i = 0; i < kMaxGambleDraws && hasRoom(drawn); ++i) draw(rollGambleFiller());
    if (prizes.front() == IQGodlike) replaceHeadsAndShoes(drawn);

    // Mixes the prizes in among the fillers; otherwise they would lie first on the table, in the
    // order of the plan.
    engine::random::shuffle(drawn);
    // Duplicates are allowed here, unlike in the other shops, since the fillers are many draws
    // from a few qualities.
    offerDrawn(emptyStock(enumShopType::Gamble), drawn, true);
    saveShopItemInfo2DB(enumShopType::Gamble);
}

void PlayerManager::tryRefreshTreasureEqiup() {
    if (chance(chanceFor(kTreasureChances, m_buyGemCount))) return generateTreasureEquip();
    // A failed roll clears the shelf and saves it empty, so the previous piece does not come back
    // from the store. The chance runs from 0.05 at up to 1000 gems bought to 0.8 above 50000.
    emptyStock(enumShopType::Treasure);
    saveShopItemInfo2DB(enumShopType::Treasure);
}

void PlayerManager::generateTreasureEquip() {
    const int level = DropsManager::getCenterEquipmentLevel(getDiscoveryLv());
    EquipmentObject* piece = EquipmentObject::bornByProto(GameData::getRandomEquipmentProto(IQGodlike), level, true);
    // Leaves before emptyStock is called, so a failed creation keeps the shelf and its stored form
    // as they were.
    if (!piece) return kit::report("generateTreasureEquip unhandle case");
    pushItem2ShopItemlist(piece, emptyStock(enumShopType::Treasure), false);
    saveShopItemInfo2DB(enumShopType::Treasure);
}
