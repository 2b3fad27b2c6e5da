/*
 * Plays the game through a Driver to check what the castle's tavern, shops and gambler let the
 * player buy and how their dialogs are laid out. A test usually prepares the shared profile
 * (candidates, stock, refresh counts), opens the dialog, taps nodes by path, and then reads back
 * toasts, gold, roster and bag. Stock is arranged before the dialog that shows it opens, while the
 * purse is often changed between taps to move from a refusal to a sale.
 */
#include "castle/ItemSupplies.h"
#include "castle/buildings/HeroBarDialog.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "model/ItemGameObject.h"
#include "model/ItemObject.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Screen.h"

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
        // Taken before both attempts, so the later check for one more hero also proves that the
        // tap with an empty purse hired nobody.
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
        // Two taps, one charge: the purse would cover more than the price, so a second hire would
        // show here as well as in the roster.
        EXPECT_EQ(gold(), 100000 - first->getPrice(false));
        // The second tap must not open the hero's sheet either.
        EXPECT_FALSE(Driver::sees("HeroDetailDialog"));

        // With the hire above, this makes six double taps on the first row, after which the dialog
        // has to show its notice.
        for (int hired = 1; hired < 6; ++hired) doubleTap(driver, kFirstHire);
        EXPECT_TRUE(Driver::sees("HeroBarDialog/notice"));
    });
}

// Toasts told over a dialog, one pushing the other up, step off its buttons: a hidden button is one not pressed.
TEST(Tavern, ToastsOverTheDialogLeaveItsButtonsInSight) {
    // A 4:3 frame and a much wider 7:3 one, each in a game of its own, since the layout depends on
    // the frame size.
    for (const Size size : {Size{1024, 768}, Size{1792, 768}}) {
        DriverOptions options;
        options.frameSize = size;
        playGame(
            [](Driver& driver) {
                enterCastle(driver, kWholeTown);
                profile().GenerateBatchHeroInBar();
                openBuilding(driver, building::kTavern, "HeroBarDialog");
                kit::toast("Grim Abel has joined the company.");
                // The line break makes this toast taller than the first, so it needs more room and
                // pushes the other further.
                kit::toast("Sullen Magnus has joined the company.\nThe roster is full.");
                // Boxes are compared where the toasts stand after this wait, not where they first
                // appear.
                driver.wait(1.5f);
                std::vector<const Button*> buttons;
                for (Node* node : screen::visibleNodes()) {
                    // Only buttons that take touches and overlap the dialog count; those elsewhere
                    // on the screen may be covered.
                    const auto* button = dynamic_cast<const Button*>(node);
                    if (button && button->isTouchEnabled() && Driver::find("HeroBarDialog") &&
                        button->getWorldBox().intersects(Driver::find("HeroBarDialog")->getWorldBox()))
                        buttons.push_back(button);
                }
                // With no buttons collected the loops below would compare nothing and pass.
                ASSERT_FALSE(buttons.empty());
                for (const MsgInfoBox* toast : ui().getPendingToasts()) {
                    for (const Button* button : buttons)
                        EXPECT_FALSE(toast->getWorldBox().intersects(button->getWorldBox())) << button->getName();
                }
            },
            options);
    }
}

TEST(Tavern, ForgetsAHeroSheetThatHasClosedItself) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        profile().GenerateBatchHeroInBar();
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        driver.tap("HeroBarDialog/Image_1#0");
        // The tavern stays open under the sheet, so this pointer can be asked again once the sheet
        // is gone.
        const auto* tavern = Driver::find<HeroBarDialog>("HeroBarDialog");
        ASSERT_NE(tavern->getAgent(), nullptr);
        // The sheet is closed directly, not through the tavern, which must still drop its pointer
        // to it; otherwise getAgent would return a dialog that no longer exists.
        Driver::find<BaseDialog>("HeroDetailDialog")->hideDialog(true);
        driver.waitGone("HeroDetailDialog");
        EXPECT_EQ(tavern->getAgent(), nullptr);
    });
}

TEST(Tavern, NewCandidatesCostGoldUpToTheTwentiethBatch) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // Nineteen batches used leaves one. The refusal for want of gold must not use it up, or
        // the paid attempt after it would be turned down too.
        profile().setRefreshHeroTime(19);
        openBuilding(driver, building::kTavern, "HeroBarDialog");
        // One short of the price, which is 10000: the paid batch below takes 30000 down to 20000.
        setGold(9999);
        doubleTap(driver, "Button_refresh");
        EXPECT_TRUE(isTold("moneyNotEnough"));
        setGold(30000);
        doubleTap(driver, "Button_refresh");
        EXPECT_EQ(gold(), 20000);
        // The double tap's second half must neither pay again nor count as a request for a
        // twenty-first batch. The separate tap that follows is the one refused, and it leaves the
        // gold alone.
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
        // The nodes count from one and the stock from zero, so index 3 is goods_4. The RefPtr
        // keeps the good alive for the checks after the sale, even if the shop lets go of it.
        const RefPtr<ItemObject> good = profile().getShopItems(enumShopType::Town).at(3);
        const int owned = inBag(good->getUnitID());
        openBuilding(driver, building::kShop, "ShopDialog");
        driver.tap("goods_4");
        driver.tap("ItemBox/Button");
        EXPECT_EQ(inBag(good->getUnitID()), owned + 1);
        EXPECT_EQ(gold(), 100000 - good->getPrice(false));
    });
}

// The box stays open while the shop has more of the good, so a hurried second tap would buy another.
TEST(Shop, AHurriedDoubleTapOnBuyBuysOneAndADeliberateSecondTapAnother) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        setGold(100000);
        const RefPtr<ItemObject> good = profile().getShopItems(enumShopType::Town).at(3);
        // With five in stock the box survives the first sale. The hurried pair takes the count to
        // 4, and the later single tap sells a second, so two prices are paid in all.
        good->setCount(5);
        const int owned = inBag(good->getUnitID());
        openBuilding(driver, building::kShop, "ShopDialog");
        driver.tap("goods_4");
        doubleTapByHand(driver, "ItemBox/Button");
        EXPECT_EQ(inBag(good->getUnitID()), owned + 1);
        EXPECT_EQ(good->getCount(), 4);
        driver.tap("ItemBox/Button");
        EXPECT_EQ(inBag(good->getUnitID()), owned + 2);
        EXPECT_EQ(gold(), 100000 - 2 * good->getPrice(false));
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
            // Pictures stand on whole coordinates: truncating a position must not change it.
            EXPECT_EQ(at, Vec2(std::trunc(at.x), std::trunc(at.y)));
            // A stack of two or more shows its count and equipment shows its level; a single good
            // of another kind carries no mark.
            const bool wanted = goods[index]->getCount() >= 2 || goods[index]->asEquipment();
            // The mark is recognised by its place and style, not its text, so one search serves
            // both counts and levels.
            const auto corner = std::ranges::find_if(picture->getParent()->getChildren(), [&](const Node* node) {
                const auto* label = dynamic_cast<const Label*>(node);
                return label && label->getPosition() == at + Vec2(36, -72) &&
                       label->getAnchorPoint() == anchor::kBottomRight && label->getLocalZOrder() == 3 &&
                       label->getFontSize() == 20 && label->getStyle().outline == 0;
            });
            // Checked both ways: a missing mark fails, and so does a mark on a good that should
            // have none.
            EXPECT_EQ(corner != picture->getParent()->getChildren().end(), wanted) << index;
            marked += wanted ? 1 : 0;
        }
        EXPECT_GT(marked, 0);

        // A language that writes the level long has it set smaller, but still readable.
        leaveBuilding(driver, "ShopDialog");
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack("kr"));
        profile().refreshBlackItem(profile().getDiscoveryLv());
        ui().showShopUI(zorder::kBuilding, enumShopType::BlackMarket);
        ASSERT_TRUE(driver.waitFor("ShopDialog/goods_1"));
        const RefVector<ItemObject> market = profile().getShopItems(enumShopType::BlackMarket);
        int pieces = 0;
        for (std::size_t index = 0; index < market.size(); ++index) {
            if (!market[index]->asEquipment()) continue;
            ++pieces;
            const Node* picture = Driver::find(formatText("goods_%d", static_cast<int>(index) + 1));
            // Built after the language switch, so it matches the text the dialog shows in that
            // language.
            const std::string level = kit::levelText(market[index]->getLevel());
            const auto corner = std::ranges::find_if(picture->getParent()->getChildren(), [&](const Node* node) {
                const auto* label = dynamic_cast<const Label*>(node);
                return label && label->getString() == level;
            });
            ASSERT_NE(corner, picture->getParent()->getChildren().end()) << level;
            // The town's marks are exactly 20; here the size may shrink to fit, but not below 14.
            EXPECT_GE(static_cast<const Label*>(corner->get())->getFontSize(), 14) << level;
        }
        EXPECT_GT(pieces, 0);
        // The string manager is shared by the whole process, so the language is put back for the
        // tests that follow.
        StringManager::sharedInstance()->switchPack("en");
    });
}

struct PriceLook {
    float side;
    // Measured from the icon's left edge to the number's left edge, so it includes the icon: side
    // 26 with gap 34 leaves 8 clear between them.
    int gap;
    std::string font;
    float fontSize;
};

// The icon and the number of a counter's price, centred on the tag's origin as a pair.
void expectPriceTag(const Node* tag, const PriceLook& look) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next tag.
    ASSERT_NE(tag, nullptr);
    // The order of the children matters: the icon comes first, the number second.
    ASSERT_EQ(tag->getChildren().size(), 2U);
    const auto* icon = dynamic_cast<const Sprite*>(tag->getChildren()[0].get());
    const auto* number = dynamic_cast<const Label*>(tag->getChildren()[1].get());
    ASSERT_TRUE(icon && number);
    // Whole-number division keeps the pair on whole coordinates. A number 51 wide with gap 34
    // gives -85 / 2 = -42: the icon starts at -42, the number at -8, and the pair ends at 43.
    const int left = -(static_cast<int>(number->getContentSize().width) + look.gap) / 2;
    EXPECT_FLOAT_EQ(icon->getBoundingBox().size.width, look.side);
    EXPECT_EQ(icon->getAnchorPoint(), anchor::kLeft);
    EXPECT_EQ(icon->getPosition(), Vec2(static_cast<float>(left), 0));
    EXPECT_EQ(number->getAnchorPoint(), anchor::kLeft);
    EXPECT_EQ(number->getPosition(), Vec2(static_cast<float>(left + look.gap), 0));
    EXPECT_EQ(number->getTextColor(), Color(232, 210, 156));
    EXPECT_EQ(std::tuple(number->getFontName(), number->getFontSize(), number->getStyle().outline),
              std::tuple(look.font, look.fontSize, 0.0f));
}

TEST(Shop, DrawsEachPriceAsAnIconAndANumberCentredTogether) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        const PriceLook terms{26, 34, "res/fonts/King_Arthur_Legend.ttf", 18};
        profile().refreshGambleItem(40);  // bundles dear enough for a thousands mark
        openBuilding(driver, building::kGamble, "ShopDialog");
        for (const char* place : {"ShopDialog/Button_refresh/price_loc", "ShopDialog/Panel_dubo/price_loc"}) {
            const Node* holder = Driver::find(place);
            ASSERT_NE(holder, nullptr) << place;
            ASSERT_EQ(holder->getChildren().size(), 1U) << place;
            expectPriceTag(holder->getChildren()[0], terms);
        }
        // Each bundle's sum carries the thousands mark, as the town's gold does.
        enumResourceType currency{};
        const int bundlePrice = profile().getGamblePrice(currency);
        // Below this the comparison with the grouped text might hold without any thousands mark in
        // it.
        ASSERT_GE(bundlePrice, 10000);
        EXPECT_EQ(Driver::find("ShopDialog/Panel_dubo/price_loc")->find<Label>("amount")->getString(),
                  kit::grouped(bundlePrice));
        leaveBuilding(driver, "ShopDialog");

        profile().refreshBlackItem(profile().getDiscoveryLv());
        const ItemList& market = profile().getShopItems(enumShopType::BlackMarket);
        const auto piece = std::ranges::find_if(market, [](const ItemObject* good) { return good->isEquipment(); });
        ASSERT_NE(piece, market.end());
        // Replaces the saved stock with a single record for this piece and loads it back. The id
        // is read through the iterator before the reload, which may rebuild the list it points
        // into.
        profile().saveShopItemInfo2DB(enumShopType::BlackMarket, formatText("%d_50:", (*piece)->getUnitID()));
        profile().loadBlackItems();
        ui().showShopUI(zorder::kBuilding, enumShopType::BlackMarket);
        ASSERT_TRUE(driver.waitFor("ShopDialog/goods_1"));
        int priced = 0;
        // Pictures are numbered from one without gaps; the first number not found ends the loop.
        for (int index = 1; const Node* picture = Driver::find(formatText("ShopDialog/goods_%d", index)); ++index) {
            // A price hangs 20 under the picture's lower half: for a picture 80 high, 60 below its
            // position.
            const Vec2 below = picture->getPosition() - Vec2(0, picture->getContentSize().height / 2 + 20);
            for (const Node* node : picture->getParent()->getChildren()) {
                // Prices have no name to look up, so they are picked out among the siblings by
                // exact position and by having two children.
                if (node->getPosition() != below || node->getChildren().size() != 2) continue;
                EXPECT_EQ(node->getLocalZOrder(), 3);
                EXPECT_EQ(node->getAnchorPoint(), anchor::kBottom);
                expectPriceTag(node, {30, 40, strings().getFontName(), 20});
                ++priced;
            }
        }
        EXPECT_GT(priced, 0);
    });
}

TEST(Gambler, ChargesTheQuotedPriceOnlyWhenTheBundleIsHandedOver) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // A reference to the live stock, so its size follows the sale, while the count on the next
        // line stays as it was.
        const ItemList& stock = profile().getShopItems(enumShopType::Gamble);
        const std::size_t bundles = stock.size();
        enumResourceType currency{};
        const int price = profile().getGamblePrice(currency);
        openBuilding(driver, building::kGamble, "ShopDialog");
        // What would refuse the bundle is said before the question, never after a yes.
        const auto isOffered = [&] {
            driver.tap("goods_1");
            return Driver::sees("LC_yes_btn");
        };

        // Exactly the price, so only the full bag can be the reason for the first refusal.
        setGold(price);
        fillUp(ContainerBag);
        EXPECT_FALSE(isOffered());
        EXPECT_TRUE(isTold("notEnoughSpace"));
        // Leaves one slot free, which the bundle takes, hence the empty count of zero at the end.
        // Being one coin short is now the only obstacle.
        fillUp(ContainerBag, 1);
        setGold(price - 1);
        EXPECT_FALSE(isOffered());
        EXPECT_TRUE(isTold("moneyNotEnough"));
        // Neither refusal may take a bundle from the stock.
        EXPECT_EQ(stock.size(), bundles);
        setGold(price);
        ASSERT_TRUE(isOffered());
        driver.tap("LC_yes_btn");
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(stock.size(), bundles - 1);
        EXPECT_EQ(inventory().getEmptyCount(ContainerBag), 0);
    });
}

// The figures under the goods of the bottom row are seen whole, inside the grid's frame and clear of its border.
TEST(Gambler, TheLevelsOfTheBottomRowKeepOffTheFrame) {
    playGame([](Driver& driver) {
        enterCastle(driver, 37);
        openBuilding(driver, building::kGamble, "ShopDialog");
        const Rect frame = Driver::find("ShopDialog/Image_1")->getWorldBox();
        const Rect grid = Driver::find("ShopDialog/pageView")->getWorldBox();
        int looked = 0;
        // Every label on the first page is measured, not just the bottom row; the higher ones
        // clear the border more easily.
        for (const Node* node : Driver::find("ShopDialog/pageView")->getChildren().front()->getChildren()) {
            const auto* label = dynamic_cast<const Label*>(node);
            if (!label || label->getString().empty()) continue;
            ++looked;
            // The drawn glyphs are measured, not the label's content box, which can be larger than
            // what is seen.
            const Rect ink = label->getWorldTransform().apply(label->getInkBox());
            // The clearance grows with the type: a label of size 20 must stay 12 above the frame's
            // lower edge.
            EXPECT_GE(ink.minY() - frame.minY(), 0.6f * label->getFontSize()) << label->getString();
            EXPECT_GE(ink.minY(), grid.minY()) << label->getString() << " is cut by the grid";
        }
        EXPECT_EQ(looked, 9);
    });
}

TEST(Gambler, RestocksForGemsTenTimes) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        // Nine restocks used leaves one, which the double tap spends; the tap after it must be
        // refused.
        profile().setRefreshBlackShopTime(9, enumShopType::Gamble);
        openBuilding(driver, building::kGamble, "ShopDialog");
        // One gem short of the price of 20. Paying once out of 100 leaves the 80 checked at the
        // end.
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
        // The bag was emptied first, so this is its only stack, two short of full. Of the five
        // found, two top it up and three are left over, yet the toast must name all five.
        giveItem(item::kHide, find->getMaxCount() - 2);
        find->setCount(5);
        ASSERT_TRUE(supplies::deliver({ItemGameObject::create(find)}, 0.5f));
        EXPECT_TRUE(isTold("getSomething", find->getNameStr(), find->getQuality(), 5));
    });
}

}  // namespace
