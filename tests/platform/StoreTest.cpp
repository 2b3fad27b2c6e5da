/*
 * Plays the store through a Driver that taps, drags and reads the screen by node names, and
 * compares what it shows with the product table, the language pack and the player's resources.
 * Most tests reach the store by openStore() and then set gems or script the channel before they
 * tap a card. The tests that need a payment to be confirmed run the server in process; in the
 * time-out test nothing confirms it. The language pack is shared, so the tests that switch it go
 * back to English at their end.
 */
#include <regex>
#include <tuple>

#include <gmock/gmock.h>

#include "config/GameData.h"
#include "config/StringManager.h"
#include "platform/ProductConfig.h"
#include "platform/QuickSDKMgr.h"
#include "platform/StoreOffer.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/Tags.h"
#include "ui/UiKit.h"

using play::Driver;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Channel = host::ChannelStandIn;

namespace {

// Reads the player's own count and not the label, so a test can compare the two.
int gems() {
    return PlayerManager::sharedInstance()->getResource(enumResourceType::Gem);
}

// The first_consume_panel comes up with the store and is closed here, before a test taps a card.
void openStore(Driver& driver) {
    play::enterCastle(driver);
    driver.tap("btn_shangdian");
    driver.tap("first_consume_panel/btnClose");
}

TEST(Store, SellsGoldForExactlyItsPriceAndNotForAGemLess) {
    playGame([](Driver& driver) {
        openStore(driver);
        // Scrolls the cards to the left, so that the gold offers come within reach of a tap.
        driver.drag({1250, 300}, {100, 300});
        const int gold = PlayerManager::sharedInstance()->getGold();
        // One gem below the price of 10 the question must not even open. With exactly 10 it opens,
        // and a yes leaves 0.
        play::setResource(enumResourceType::Gem, 9);
        driver.tap("gold_gold_10");
        EXPECT_FALSE(driver.sees("YesNoDialog"));

        play::setResource(enumResourceType::Gem, 10);
        driver.tap("gold_gold_10");
        driver.tap("LC_yes_btn");
        EXPECT_EQ(gems(), 0);
        EXPECT_EQ(driver.textOf("text_gem"), "0");
        EXPECT_GT(PlayerManager::sharedInstance()->getGold(), gold);
    });
}

TEST(Store, AGemPricedCardCentresItsPriceAndKeepsItsSizeThroughPresses) {
    playGame([](Driver& driver) {
        openStore(driver);
        driver.drag({1250, 300}, {100, 300});
        // With no gems the presses further down cannot buy anything.
        play::setResource(enumResourceType::Gem, 0);
        auto* card = Driver::find<engine::Button>("gold_gold_10");
        ASSERT_NE(card, nullptr);
        const engine::Node* amount = Driver::find("gold_gold_10/amount");
        ASSERT_NE(amount, nullptr);
        const engine::Node& icon = *amount->getParent()->getChildren().front();
        EXPECT_FLOAT_EQ(icon.getBoundingBox().size.width, 40);
        EXPECT_FLOAT_EQ(amount->getPositionX() - icon.getPositionX(), 53);
        // Counted from the icon's position, the pair is 53 plus the amount's width wide, and its
        // middle has to lie at 0. With an amount 47 wide the pair measures 100, so the icon would
        // stand at -50 and the amount at 3.
        EXPECT_NEAR(icon.getPositionX() + (amount->getBoundingBox().size.width + 53) / 2, 0, 1);

        std::vector<float> scales;
        for (const engine::Node* child : card->getChildren()) scales.push_back(child->getScaleX());
        // Three presses in a row, so that growth left over from one would add up and show in the
        // exact comparison.
        for (int press = 0; press < 3; ++press) driver.tap(card);
        std::vector<float> after;
        for (const engine::Node* child : card->getChildren()) after.push_back(child->getScaleX());
        EXPECT_EQ(after, scales) << "a press grows what lies on the card only while it lasts";
    });
}

TEST(Store, FormatsOnlyTheHelpThatNamesALevelAndShowsItUnderItsOwnGuard) {
    playGame([](Driver& driver) {
        openStore(driver);
        const productInfo* pack = nullptr;
        // An id may have no row, so the pointer is checked before it is read. The search ends at
        // the first match.
        for (int id = 0; id <= GameData::getProductCount() && !pack; ++id) {
            const productInfo* row = GameData::getProductInfoFromMap(id);
            if (row && row->productID == product_id::kNewbiePack) pack = row;
        }
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(store_offer::help(*pack).find("%d"), std::string::npos);
        // A copy under another id and kind keeps its %d, which shows that only the pack's help is
        // formatted.
        productInfo other = *pack;
        other.productID = "gold_other";
        other.productType = product_kind::kGold;
        EXPECT_NE(store_offer::help(other).find("%d"), std::string::npos) << "another offer's help is shown as written";

        driver.tap("iap_diamond_90/btn_info");
        const engine::Node* main = CastleUIManager::sharedInstance()->getMainScene();
        // The help has a guard tag of its own; the general guard must not appear on the main scene
        // along with it.
        EXPECT_NE(main->getChildByTag(tag::kStoreHelpGuard), nullptr);
        EXPECT_EQ(main->getChildByTag(tag::kGuard), nullptr);
    });
}

// A node without a width of its own takes the size of its widest child.
engine::Size sizeOf(const engine::Node& node) {
    engine::Size size = node.getBoundingBox().size;
    if (size.width > 0) return size;
    for (const engine::Node* child : node.getChildren()) {
        // Only a wider child replaces the size, so the first of equally wide children counts. A
        // node without children keeps its own size.
        if (child->getBoundingBox().size.width > size.width) size = child->getBoundingBox().size;
    }
    return size;
}

TEST(Store, DrawsItsDiscountSubtitlesBannersPricesAndAdvertTitleInTheirOwnLook) {
    playGame([](Driver& driver) {
        const int count = GameData::getProductCount();
        // The table's count serves as the id of a new row, and the list tags each card with its
        // product's id, which is how the advert's card is found below.
        GameData::addProductInfo2Map(count, {.id = count, .productType = "video", .productID = "advert"});
        play::enterCastle(driver);
        // The rate has to be set between entering the castle and opening the store, so openStore()
        // cannot be used here.
        PlayerManager::sharedInstance()->setdiscountRate(0.155f);
        driver.tap("btn_shangdian");
        driver.tap("first_consume_panel/btnClose");

        const auto* discount = Driver::find<engine::Text>("LC_discount");
        ASSERT_NE(discount, nullptr);
        EXPECT_TRUE(discount->isVisible());
        EXPECT_EQ(discount->getTextColor(), engine::colors::kGreen);
        const engine::Node* topTitle = discount->getParent()->getChildByName("LC_top_title");
        ASSERT_NE(topTitle, nullptr);
        EXPECT_EQ(discount->getPosition(), topTitle->getPosition());

        const auto* subtitle = Driver::find<engine::Text>("iap_diamond_90/title_3");
        const auto* banner = Driver::find<engine::Text>("iap_diamond_90/red_banner/Text_banner");
        const auto* price = Driver::find<engine::Text>("iap_diamond_90/price");
        ASSERT_TRUE(subtitle && banner && price);
        EXPECT_EQ(subtitle->getLabel()->getStyle().outline, 1);
        EXPECT_EQ(std::tuple(banner->getLabel()->getStyle().outline, banner->getFontSize()), std::tuple(1.0f, 24.0f));
        EXPECT_EQ(price->getFontSize(), 30);

        const engine::Node* advert =
            Driver::find<engine::ListView>("listview")->getInnerContainer()->getChildByTag(count);
        ASSERT_NE(advert, nullptr);
        const engine::Node* title = advert->getChildByName("title");
        const engine::Node* date = advert->getChildByName("date_title");
        ASSERT_TRUE(title && date);
        // The lower edge of the date, less a gap of 5. Position and edge are each cut to whole
        // numbers: at a height of 100.7, with the anchor at 0.5 and a size of 31, the edge is
        // 84.5, cut to 84, and the result is 79.
        const float dateBottom =
            std::trunc(std::trunc(date->getPositionY()) - date->getAnchorPoint().y * sizeOf(*date).height) - 5;
        // The title's upper edge has to meet that line. From 79, a title 30 high with its anchor
        // at 0.5 stands at 64.
        EXPECT_EQ(title->getPositionY(),
                  std::trunc(dateBottom - (1 - title->getAnchorPoint().y) * sizeOf(*title).height));
    });
}

TEST(Store, PassesOverAGapInTheProductTable) {
    playGame([](Driver& driver) {
        const int count = GameData::getProductCount();
        // The new row skips one id, so the table has no product at count. The store must open all
        // the same and make no card for it.
        GameData::addProductInfo2Map(count + 1, {.id = count + 1});
        openStore(driver);
        EXPECT_FALSE(driver.find<engine::ListView>("listview")->getInnerContainer()->getChildByTag(count));
        // A product id that is not in the table has an empty price text.
        EXPECT_EQ(QuickSDKMgr::getInstance()->getProductPriceStr("diamond_07"), "");
    });
}

TEST(Store, StaysOpenDuringAPaymentAndIsUsableAgainAfterItsTimeOut) {
    playGame([](Driver& driver) {
        openStore(driver);
        const int before = gems();
        driver.tap("iap_diamond_06");
        // While the first payment runs, neither a second purchase nor the close button may have an
        // effect, so the channel has been asked to pay once.
        driver.tap("iap_diamond_30");
        driver.tap("TreasureDialog/btnClose");
        EXPECT_TRUE(driver.sees("TreasureDialog"));
        EXPECT_EQ(driver.game().channel().getCallCount(Channel::Call::Pay), 1);

        driver.wait(16);  // no server confirms it
        EXPECT_EQ(gems(), before);
        // The second payment is cancelled by the channel, so it ends at once and the dialog can be
        // closed again.
        driver.game().channel().script(Channel::Call::Pay, Channel::Answer::Cancel);
        driver.tap("iap_diamond_30");
        EXPECT_EQ(driver.game().channel().getCallCount(Channel::Call::Pay), 2);
        driver.tap("TreasureDialog/btnClose");
        driver.waitGone("TreasureDialog");
    });
}

// "Your purchase is being processed" is withdrawn the moment the gems arrive: once they are there it is no longer true.
TEST(Store, SaysAPurchaseIsBeingProcessedOnlyUntilItsGoodsArrive) {
    play::DriverOptions options;
    options.network = play::Network::InProcess;
    playGame(
        [](Driver& driver) {
            openStore(driver);
            const int before = gems();
            const std::string processing = kit::msgText("msg_fetchingGoods");
            const auto isProcessing = [&] {
                return std::ranges::any_of(CastleUIManager::sharedInstance()->getPendingToasts(),
                                           [&](const MsgInfoBox* toast) { return toast->isSameMsg("", processing); });
            };
            driver.tap("iap_diamond_06");
            // Waits for either the message or the gems, because the gems may arrive before the
            // message is ever seen.
            ASSERT_TRUE(driver.waitUntil([&] { return gems() > before || isProcessing(); }, "the payment", 5));
            ASSERT_TRUE(driver.waitUntil([&] { return gems() > before; }, "the gems", 10));
            // Leaves a moment for the message to be taken down after the gems are counted.
            driver.wait(0.1f);
            EXPECT_FALSE(isProcessing());
        },
        options);
}

// Rows changed in the save since the game opened it.
int saveWrites() {
    // SQLite counts the changes of the connection that asks, so the query has to run on the game's
    // own. Without a result row the function gives -1.
    const RowList rows = DBManager::getInstance()->excuteQuery("SELECT total_changes() AS n;");
    return dataRows(rows).empty() ? -1 : dataRows(rows).front().integer("n");
}

TEST(Store, ChargesMoneyOnlyOnceThePlayerConfirmsThePaymentSheet) {
    play::DriverOptions options;
    options.network = play::Network::InProcess;
    // Makes the channel put up its payment sheet, which the other tests run without.
    options.askBeforePaying = true;
    playGame(
        [](Driver& driver) {
            openStore(driver);
            const int before = gems();
            const std::size_t heroes = PlayerManager::sharedInstance()->getRoster().size();
            const int writes = saveWrites();
            // The player can refuse by the no button, by a tap beside the sheet and by the back
            // key. All three have to end the same way.
            const std::function<void()> refusals[] = {
                [&] { driver.tap("PaymentSheet/LC_no_btn"); },
                [&] {
                    driver.tap(engine::Vec2{60, 60});
                },
                [&] { driver.key(engine::Key::Back); },
            };
            for (const auto& refuse : refusals) {
                driver.tap("iap_diamond_06");
                ASSERT_TRUE(driver.waitFor("PaymentSheet"));
                // The sheet names the offer as its card does.
                EXPECT_THAT(driver.textOf("PaymentSheet/lc_content_text"),
                            AllOf(HasSubstr(store_offer::title(*GameData::getInfoByProductId("diamond_06"))),
                                  HasSubstr("USD 0.99"), Not(HasSubstr("Pinch of Gems"))));
                refuse();
                driver.waitGone("PaymentSheet");
                driver.wait(0.5f);
                EXPECT_TRUE(driver.sees("=" + kit::msgText("msg_PayFail")));
                EXPECT_FALSE(QuickSDKMgr::getInstance()->getIsPayingIap());
                // A delivery that came late would show within these seconds, as gems, as a hero or
                // as a write to the save.
                driver.wait(5);
                EXPECT_EQ(gems(), before);
                EXPECT_EQ(PlayerManager::sharedInstance()->getRoster().size(), heroes);
                EXPECT_EQ(saveWrites(), writes);
            }

            driver.tap("iap_diamond_06");
            ASSERT_TRUE(driver.waitFor("PaymentSheet"));
            driver.tap("PaymentSheet/LC_yes_btn");
            driver.wait(10);
            EXPECT_EQ(gems(), before + 60);
            // Three refusals and one payment: the channel is called each time, before the player
            // has decided.
            EXPECT_EQ(driver.game().channel().getCallCount(Channel::Call::Pay), 4);
            EXPECT_FALSE(driver.sees("PaymentSheet"));
        },
        options);
}

// An offer paid on the channel's payment sheet, gems or a treasure, is called there by the name that its card shows, in
// every language.
TEST(Store, NamesEachPaidOfferOnThePaymentSheetAsItsCardDoes) {
    playGame([](Driver&) {
        for (const char* language : {"en", "cn", "zh", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"}) {
            ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
            int paid = 0;
            // Runs over the rows from 0 until an id has no product.
            for (int row = 0; const productInfo* offer = GameData::getProductInfoFromMap(row); ++row) {
                // Other kinds do not appear on the payment sheet, so their names are not compared.
                if (offer->productType != product_kind::kGems && offer->productType != product_kind::kEquipment)
                    continue;
                ++paid;
                EXPECT_THAT(store_offer::title(*offer), HasSubstr(store_offer::configOf(*offer).productName))
                    << language << ' ' << offer->productID << ' ' << row;
            }
            // Without this a table with no paid offers would pass unnoticed, since the loop would
            // compare nothing.
            EXPECT_GT(paid, 5) << language;
        }
        StringManager::sharedInstance()->switchPack("en");
    });
}

// A sum of four digits and more is written with the language's mark between its thousands, on a gold offer's card
// and in its question as in the run's account.
TEST(Store, WritesAGoldOffersSumWithTheLanguagesThousandsMark) {
    // The sign does not count as a digit, so -12000 becomes -12,000. Spanish marks four digits
    // too, 1.200, while 999 stays as it is. The French mark is a narrow no-break space.
    const std::tuple<const char*, long long, const char*> cases[] = {
        {"en", 64900, "64,900"},   {"es", 64900, "64.900"}, {"de", 1234567, "1.234.567"}, {"fr", 64900, "64\u202f900"},
        {"jp", -12000, "-12,000"}, {"es", 1200, "1.200"},   {"es", 999, "999"},
    };
    playGame([&cases](Driver& driver) {
        for (const auto& [language, number, expected] : cases) {
            ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
            EXPECT_EQ(kit::grouped(number), expected) << language;
        }
        openStore(driver);
        const productInfo* gold = GameData::getInfoByProductId("gold_100");
        ASSERT_NE(gold, nullptr);
        // Below 10000 the pattern of five digits in a row could not match even an unmarked sum,
        // and the two checks would prove nothing.
        ASSERT_GE(store_offer::resourceAmount(*gold), 10000);
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack("es"));
        const std::regex bare("\\d{5}");
        EXPECT_FALSE(std::regex_search(store_offer::title(*gold), bare)) << store_offer::title(*gold);
        EXPECT_FALSE(std::regex_search(store_offer::question(*gold), bare)) << store_offer::question(*gold);
        StringManager::sharedInstance()->switchPack("en");
    });
}

}  // namespace
