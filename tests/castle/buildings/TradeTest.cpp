#include "castle/ItemSupplies.h"
#include "castle/buildings/HeroBarDialog.h"
#include "config/ids/Items.h"
#include "model/ItemGameObject.h"
#include "model/ItemObject.h"
#include "tests/castle/TownPlay.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

constexpr char kFirstHire[] = "HeroBarDialog/HeroList/CopyPanel#0/LC_btn_buy_1";

TEST(Tavern, ADoubleTapHiresOneAndSaysWhoAndAShortPurseNone) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        profile().GenerateBatchHeroInBar();
        const HeroData* first = profile().getTavernHeroes().at(0);
        const std::size_t housed = profile().getRoster().size();
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        setGold(0);
        driver.tap(kFirstHire);
        EXPECT_TRUE(isTold("moneyNotEnough"));

        setGold(100000);
        const std::string name = first->getName();
        doubleTap(driver, kFirstHire);
        EXPECT_EQ(profile().getRoster().size(), housed + 1);
        EXPECT_TRUE(isTold("heroHired", name));
        EXPECT_EQ(gold(), 100000 - first->getPrice(false));
        EXPECT_FALSE(Driver::sees("HeroDetailDialog"));

        for (int hired = 1; hired < 6; ++hired) doubleTap(driver, kFirstHire);
        EXPECT_TRUE(Driver::sees("HeroBarDialog/notice"));
    });
}

TEST(Tavern, ForgetsAHeroSheetThatHasClosedItself) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        profile().GenerateBatchHeroInBar();
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        driver.tap("HeroBarDialog/Image_1#0");
        const auto* tavern = Driver::find<HeroBarDialog>("HeroBarDialog");
        ASSERT_NE(tavern->getAgent(), nullptr);
        Driver::find<BaseDialog>("HeroDetailDialog")->hideDialog(true);
        driver.waitGone("HeroDetailDialog");
        EXPECT_EQ(tavern->getAgent(), nullptr);
    });
}

TEST(Tavern, NewCandidatesCostGoldUpToTheTwentiethBatch) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        profile().setRefreshHeroTime(19);
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        setGold(9999);
        doubleTap(driver, "Button_refresh");
        EXPECT_TRUE(isTold("moneyNotEnough"));
        setGold(30000);
        doubleTap(driver, "Button_refresh");
        EXPECT_EQ(gold(), 20000);
        EXPECT_FALSE(isTold("NotMoreHero"));
        driver.tap("Button_refresh");
        EXPECT_TRUE(isTold("NotMoreHero"));
        EXPECT_EQ(gold(), 20000);
    });
}

TEST(Shop, SellsTheGoodInTheTouchedCell) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        setGold(100000);
        const RefPtr<ItemObject> good = profile().getShopItems(enumShopType::Town).at(3);
        const int owned = inBag(good->getUnitID());
        openBuilding(driver, building::kShop, "ShopDialog");
        driver.tap("goods_4");
        driver.tap("ItemBox/Button");
        EXPECT_EQ(inBag(good->getUnitID()), owned + 1);
        EXPECT_EQ(gold(), 100000 - good->getPrice(false));
    });
}

TEST(Shop, MarksEachGoodsCountOrLevelBelowRightOfItsPicture) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        openBuilding(driver, building::kShop, "ShopDialog");
        const RefVector<ItemObject> goods = profile().getShopItems(enumShopType::Town);
        int marked = 0;
        for (std::size_t index = 0; index < goods.size(); ++index) {
            const Node* picture = Driver::find(formatText("goods_%d", static_cast<int>(index) + 1));
            ASSERT_NE(picture, nullptr);
            const Vec2 at = picture->getPosition();
            EXPECT_EQ(at, Vec2(std::trunc(at.x), std::trunc(at.y)));
            const bool wanted = goods[index]->getCount() >= 2 || goods[index]->asEquipment();
            const auto corner = std::ranges::find_if(picture->getParent()->getChildren(), [&](const Node* node) {
                const auto* label = dynamic_cast<const Label*>(node);
                return label && label->getPosition() == at + Vec2(36, -72) &&
                       label->getAnchorPoint() == anchor::kBottomRight && label->getLocalZOrder() == 3 &&
                       label->getFontSize() == 20 && label->getStyle().outline == 0;
            });
            EXPECT_EQ(corner != picture->getParent()->getChildren().end(), wanted) << index;
            marked += wanted ? 1 : 0;
        }
        EXPECT_GT(marked, 0);
    });
}

TEST(Gambler, ChargesTheQuotedPriceOnlyWhenTheBundleIsHandedOver) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        const ItemList& stock = profile().getShopItems(enumShopType::Gamble);
        const std::size_t bundles = stock.size();
        enumResourceType currency{};
        const int price = profile().getGamblePrice(currency);
        openBuilding(driver, building::kGamble, "ShopDialog");
        const auto gamble = [&] {
            driver.tap("goods_1");
            driver.tap("LC_yes_btn");
        };

        setGold(price);
        fillUp(ContainerBag);
        gamble();
        EXPECT_TRUE(isTold("notEnoughSpace"));
        fillUp(ContainerBag, 1);
        setGold(price - 1);
        gamble();
        EXPECT_TRUE(isTold("moneyNotEnough"));
        EXPECT_EQ(stock.size(), bundles);
        setGold(price);
        gamble();
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(stock.size(), bundles - 1);
        EXPECT_EQ(inventory().getEmptyCount(ContainerBag), 0);
    });
}

TEST(Gambler, RestocksForGemsTenTimes) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        profile().setRefreshBlackShopTime(9, enumShopType::Gamble);
        openBuilding(driver, building::kGamble, "ShopDialog");
        setResource(enumResourceType::Gem, 19);
        doubleTap(driver, "Button_refresh");
        EXPECT_TRUE(isTold("gemNotEnough"));
        setResource(enumResourceType::Gem, 100);
        doubleTap(driver, "Button_refresh");
        driver.tap("Button_refresh");
        EXPECT_TRUE(isTold("timeTolimit"));
        EXPECT_EQ(gems(), 80);
    });
}

TEST(Supplies, AFindThatTopsUpAStackIsAnnouncedWhole) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        inventory().clearAllItemGOs(ContainerBag, true);
        ItemObject* find = ItemObject::create(item::kHide, 1);
        giveItem(item::kHide, find->getMaxCount() - 2);
        find->setCount(5);
        ASSERT_TRUE(supplies::deliver({ItemGameObject::create(find)}, 0.5f));
        EXPECT_TRUE(isTold("getSomething", find->getNameStr(), find->getQuality(), 5));
    });
}

}  // namespace
