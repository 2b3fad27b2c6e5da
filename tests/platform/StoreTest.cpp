#include "config/GameData.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"

using play::Driver;
using Channel = host::ChannelStandIn;

namespace {

int gems() {
    return PlayerManager::sharedInstance()->getResource(enumResourceType::Gem);
}

void openStore(Driver& driver) {
    play::enterCastle(driver);
    driver.tap("btn_shangdian");
    driver.tap("first_consume_panel/btnClose");
}

TEST(Store, SellsGoldForExactlyItsPriceAndNotForAGemLess) {
    playGame([](Driver& driver) {
        openStore(driver);
        driver.drag({1250, 300}, {100, 300});
        const int gold = PlayerManager::sharedInstance()->getGold();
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

TEST(Store, PassesOverAGapInTheProductTable) {
    playGame([](Driver& driver) {
        const int count = GameData::getProductCount();
        GameData::addProductInfo2Map(count + 1, {.id = count + 1});
        openStore(driver);
        EXPECT_FALSE(driver.find<engine::ListView>("listview")->getInnerContainer()->getChildByTag(count));
        EXPECT_EQ(QuickSDKMgr::getInstance()->getProductPriceStr("diamond_07"), "");
    });
}

TEST(Store, StaysOpenDuringAPaymentAndIsUsableAgainAfterItsTimeOut) {
    playGame([](Driver& driver) {
        openStore(driver);
        const int before = gems();
        driver.tap("iap_diamond_06");
        driver.tap("iap_diamond_30");
        driver.tap("TreasureDialog/btnClose");
        EXPECT_TRUE(driver.sees("TreasureDialog"));
        EXPECT_EQ(driver.game().channel().getCallCount(Channel::Call::Pay), 1);

        driver.wait(16);  // no server confirms it
        EXPECT_EQ(gems(), before);
        driver.game().channel().script(Channel::Call::Pay, Channel::Answer::Cancel);
        driver.tap("iap_diamond_30");
        EXPECT_EQ(driver.game().channel().getCallCount(Channel::Call::Pay), 2);
        driver.tap("TreasureDialog/btnClose");
        driver.waitGone("TreasureDialog");
    });
}

}  // namespace
