/*
 * Checks the stocks of the sellers and the delivery of goods that were paid for. The stock tests
 * put a text of entries into the key-value store, restart so that it is read, and look at what is
 * stored again, sold or priced. Restocking is run at each discovery level, and once with no tables
 * loaded. The purchase tests call receiveGoods() and follow the gems, the gift hero and the
 * equipment, which goes to the bag, to the warehouse, or waits until there is room.
 */
#include "config/ids/Careers.h"
#include "net/NetworkManager.h"
#include "platform/ProductConfig.h"
#include "platform/QuickSDKMgr.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "tests/model/ModelFixture.h"

namespace {

using enum enumShopType;
using testing::ElementsAre;
using testing::HasSubstr;

class Stocks : public ModelFixture {
protected:
    // The stock as it is stored again after it has been read from `stored`.
    static std::string reread(enumShopType shop, const std::string& key, const std::string& stored) {
        KeyValueDAO::saveValue(key, stored);
        restart();
        // Without this save the key could still hold the text that the test put in, and the
        // comparison would say nothing about the reading.
        player().saveShopItemInfo2DB(shop);
        return KeyValueDAO::loadValue(key);
    }
};

TEST_F(Stocks, SkipDamagedAndUnknownEntries) {
    // The two entries of 90001 are joined, 3 and 2 making 5. The second 29901 is dropped instead,
    // and the first keeps its 12. The entry with a count of 0 goes too.
    EXPECT_EQ(reread(Town, "ShopItemInfoStr", "90001,3:99999,1:junk:29990,4:90002,0:29901,12:90001,2:29901,13:"),
              "90001,5:29901,12:");
    EXPECT_EQ(reread(Treasure, "treasureShopEquipStr", "29990,4,1_2.00:"), "");
}

// As the closing ":" does, and the black market's gem prices are then left as they were.
TEST_F(Stocks, AnEmptyEntryEndsTheStock) {
    EXPECT_EQ(reread(Gamble, "gambleShopItemStr", "90001,3:29901,12::90002,2:"), "90001,3:29901,12:");
    EXPECT_EQ(reread(Town, "ShopItemInfoStr", ":90001,3:"), "");

    KeyValueDAO::saveValue("blackShopDiamondStr", "29902_40:");
    // Both texts leave one item in the stock, so only the price tells them apart: 40 where the
    // list ran to its end, 0 where the empty entry broke it off before 90001.
    for (const auto& [stored, price] : {std::pair("29902,1:", 40), {"29902,1::90001,3:", 0}}) {
        KeyValueDAO::saveValue("backShopItemStr", stored);
        restart();
        player().loadBlackItems();
        EXPECT_EQ(player().getShopItems(BlackMarket).size(), 1U) << stored;
        EXPECT_EQ(player().getBlackMarketDiamond(kGodlikeSword), price) << stored;
    }
}

TEST_F(Stocks, TheGamblerKeepsDuplicatesThroughARestart) {
    EXPECT_EQ(reread(Gamble, "gambleShopItemStr", "29901,1:29901,1:29901,2:"), "29901,1:29901,1:29901,2:");

    // The last entry is the 29901 with a 2. Buying it must take out that entry and leave the two
    // others with the same id alone.
    player().buyGambleEquipment(ItemGameObject::create(player().getShopItems(Gamble).back()));
    EXPECT_EQ(KeyValueDAO::loadValue("gambleRecordStr"), "1|160|29901:");
    EXPECT_EQ(KeyValueDAO::loadValue("gambleShopItemStr"), "29901,1:29901,1:");
    EXPECT_EQ(items().checkItemCountByUnitId(kSword, ContainerBag), 1);
}

TEST_F(Stocks, AnEntryLeavesWithItsLastUnit) {
    reread(Town, "ShopItemInfoStr", "90001,2:");
    ItemObject* nails = player().getShopItems(Town).front();
    // The result tells whether the entry is still on sale, not whether the purchase worked: of two
    // units the first leaves one and gives true, the second leaves none and gives false.
    EXPECT_TRUE(player().buyOutShopItem(nails));
    EXPECT_FALSE(player().buyOutShopItem(nails));
    EXPECT_EQ(KeyValueDAO::loadValue("ShopItemInfoStr"), "");
}

TEST_F(Stocks, RestockingKeepsToEachSellersRules) {
    for (int level = 1; level <= kMaxDiscoveryLevel; ++level) {
        player().setAllLvComplete(level);
        player().refreshShopItem();
        player().refreshBlackItem(level);
        player().refreshGambleItem(level);

        // The gambler's nine places must be filled at each level, while for the two other sellers
        // nine is only the upper limit.
        EXPECT_EQ(player().getShopItems(Gamble).size(), 9u) << level;
        for (const enumShopType shop : {Town, BlackMarket}) {
            EXPECT_LE(player().getShopItems(shop).size(), 9u);
            for (const ItemObject* item : player().getShopItems(shop)) {
                EXPECT_NE(item->getItemType(), EnumItemType::Resource);
                EXPECT_NE(item->getQuality(), IQGodlike) << "only hell sells those";
                // The town sells no blessing below discovery level 7; the black market is not held
                // to that.
                EXPECT_FALSE(shop == Town && level < 7 && item->getItemType() == EnumItemType::Blessing);
            }
        }
        step();
    }
}

// No tables are loaded here, so every draw of food or equipment comes up empty.
TEST_F(EngineFixture, RestockingEndsWhenTheTablesHaveNothingToGive) {
    ASSERT_TRUE(DBManager::getInstance()->openSave());
    PlayerManager* player = PlayerManager::sharedInstance();
    // Makes sure that the draws really give nothing. The calls below must then return with empty
    // stocks instead of drawing again until the places are full.
    ASSERT_EQ(GameData::getRandomEquipmentProto(IQNormal), nullptr);
    player->refreshGambleItem(30);
    player->refreshShopItem();
    player->refreshBlackItem(30);
    player->generateTreasureEquip();

    for (const enumShopType shop : {Town, BlackMarket, Gamble, Treasure})
        EXPECT_TRUE(player->getShopItems(shop).empty());
    takeProblems();
}

class Goods : public ModelFixture {
protected:
    // Puts one piece on sale and receives it as paid. The product type has to be set before
    // receiveGoods(), since it marks the purchase as equipment and not gems. The result tells
    // whether the piece found a place.
    static bool buyTreasure() {
        KeyValueDAO::saveValue("treasureShopEquipStr", "29902,7,17_21.00:");
        player().loadTreasureItems();
        QuickSDKMgr::getInstance()->setProductType(product_kind::kEquipment, product_id::kDiamond198);
        return player().receiveGoods(product_id::kDiamond198);
    }
};

TEST_F(Goods, TheGiftHeroComesWithTheFirstPurchaseOnly) {
    EXPECT_TRUE(player().receiveGoods(product_id::kDiamond90));
    EXPECT_TRUE(player().receiveGoods(product_id::kDiamond90));

    EXPECT_EQ(player().getResource(enumResourceType::Gem), 2400);
    EXPECT_EQ(player().getBuyGemCount(), 2400);
    // Both purchases count towards the gems, but the roster still has one hero after the second.
    ASSERT_EQ(player().getRoster().size(), 1u);
    EXPECT_EQ(player().getRoster()[0]->getUnitId(), 10703);
    EXPECT_EQ(NetworkManager::sharedInstance()->getRedeemList().size(), 4u);
}

TEST_F(Goods, PacksAreOfferedLessOftenTheMoreRenownedHeroesThereAre) {
    constexpr int kRenowned = 3;
    // Uses one scripted roll for both checks and gives two characters, N for the newbie pack and P
    // for the prophet pack, with a dash for a pack that is not offered.
    const auto offersAt = [](double roll) {
        scriptRandom({roll});
        player().checkShowProphet();
        player().checkShowNewbiePackage();
        return std::string(player().getIsShowPackage(pack::kOfferNewbie) ? "N" : "-") +
               (player().getIsShowPackage(pack::kOfferProphet) ? "P" : "-");
    };
    player().setAllLvComplete(2);
    EXPECT_EQ(offersAt(0.05), "N-");
    player().setAllLvComplete(3);
    player().createHero(career::kSeer, true, "", 1, kRenowned - 1);
    EXPECT_EQ(offersAt(0.99), "NP");

    // After each further hero: the offers at rolls just under and over a tenth and a half.
    const std::pair<int, const char*> steps[] = {{career::kKnight, "NP NP NP NP"}, {career::kSeer, "NP N- N- N-"},
                                                 {career::kKnight, "NP N- N- N-"}, {career::kSeer, "N- N- N- --"},
                                                 {career::kKnight, "N- N- N- --"}, {career::kKnight, "N- -- -- --"},
                                                 {career::kKnight, "N- -- -- --"}, {career::kKnight, "-- -- -- --"}};
    // The newbie offer depends on the number of renowned heroes: certain up to three, one half
    // from four, one tenth from six, none at eight. The prophet offer depends on renowned seers:
    // certain without one, one tenth with one, none with two. The seer created above is one rank
    // short and does not count.
    for (const auto& [joining, offers] : steps) {
        player().createHero(joining, true, "", 1, kRenowned);
        // The order in which these four calls run is not fixed by the language, which does no harm
        // because each one scripts its own roll.
        EXPECT_EQ(offersAt(0.09) + " " + offersAt(0.11) + " " + offersAt(0.49) + " " + offersAt(0.51), offers)
            << player().getRoster().size();
    }

    // With the renowned heroes gone both offers would be certain again, so a missing letter below
    // can only come from the pack having been bought.
    player().killHero();
    player().setHasBuyPack(product_id::kNewbiePack);
    EXPECT_EQ(offersAt(0.05), "-P");
    player().setHasBuyPack(product_id::kProphetPack);
    EXPECT_EQ(offersAt(0.05), "--");
}

TEST_F(Goods, PaidEquipmentGoesToTheWarehouseWhenTheBagIsFull) {
    fill(ContainerBag);
    EXPECT_TRUE(buyTreasure());
    EXPECT_THAT(takeToasts(), ElementsAre(HasSubstr("Piece 29902"), kit::msgText("sentToWarehouse")));

    restart();
    EXPECT_EQ(items().checkItemCountByUnitId(kGodlikeSword, ContainerWareHouse), 1);
    // The product id is one of the diamond products, but as equipment it must not add gems as
    // well.
    EXPECT_EQ(player().getResource(enumResourceType::Gem), 0);
    EXPECT_TRUE(player().getShopItems(Treasure).empty());
}

TEST_F(Goods, PaidEquipmentWithoutRoomWaitsAndIsDeliveredOnce) {
    fill(ContainerBag);
    fill(ContainerWareHouse);
    EXPECT_FALSE(buyTreasure());
    EXPECT_THAT(takeToasts(), ElementsAre(kit::msgText("keptUntilRoom")));

    // Neither a renewal of the treasure stock nor a restart may lose the piece that is still owed.
    player().tryRefreshTreasureEqiup();
    restart();
    ui().pushUIStatus(UIStatusCastle);
    // The first entry finds bag and warehouse full, the second finds the emptied bag and delivers,
    // and the third must not deliver again.
    ui().setSceneEnterFinished();
    items().clearAllItemGOs(ContainerBag, true);
    ui().setSceneEnterFinished();
    ui().setSceneEnterFinished();

    ASSERT_EQ(items().getTotalItemCount(ContainerBag), 1);
    // The stock text carried 21.00 for this piece, so the delivered one is the piece that was
    // bought and not a new draw.
    EXPECT_EQ(items().loadBagModel()->getItemGO(1)->getEquipment()->getProperty(EnumBaseProperty::Luck), 21);
}

}  // namespace
