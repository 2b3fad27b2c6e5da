/*
 * Photographs the store from its first-purchase panel to the confirmation of a purchase, and the
 * payment sheet for gems and for the treasure. Both tours generate the treasure before they open
 * the store, close the first-purchase panel and drag the shelves to the left to reach it. The
 * payment tour switches on askBeforePaying, and refuses the first sheet before it opens the
 * second.
 */
#include "player/PlayerManager.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"

namespace {

const play::Tour kStore("store", [](play::Driver& driver) {
    play::enterCastle(driver, 30);
    // Offer and treasure are set up before the store opens, because the tour later taps
    // package_package_newbie and equipment_diamond_198.
    PlayerManager::sharedInstance()->setIsShowPackage(pack::kOfferNewbie, true);
    PlayerManager::sharedInstance()->generateTreasureEquip();
    driver.tap("btn_shangdian");
    driver.waitFor("first_consume_panel");
    driver.wait(0.5f);
    driver.picture("store-first-purchase");
    driver.tap("first_consume_panel/btnClose");
    driver.picture("store");

    driver.tap("package_package_newbie/btn_info");
    driver.picture("store-help");
    driver.tap(engine::Vec2{100, 60});

    // Drags leftwards at a constant height: in a window 1366 wide, from x 1266 to x 50. The wait
    // below lets the shelves come to rest before anything on them is tapped.
    driver.drag({engine::winSize().width - 100, 300}, {50, 300});
    driver.wait(2);
    driver.picture("store-resources");
    driver.tap("equipment_diamond_198/btn_info");
    driver.picture("store-treasure");
    driver.tap(engine::Vec2{100, 60});

    driver.tap("gold_gold_10");
    driver.waitFor("YesNoDialog");
    driver.wait(0.5f);
    driver.picture("store-confirm");
});

// The channel's sheet, over the store, for a pack of gems and for the treasure.
const play::Tour kPaymentSheet(
    "payment-sheet",
    [](play::Driver& driver) {
        play::enterCastle(driver, 30);
        PlayerManager::sharedInstance()->generateTreasureEquip();
        driver.tap("btn_shangdian");
        driver.tap("first_consume_panel/btnClose");
        driver.tap("iap_diamond_90");
        driver.waitFor("PaymentSheet");
        driver.wait(0.5f);
        driver.picture("payment-sheet");
        // The refusal has to be over and the sheet gone before the picture, which shows the store
        // after a payment that did not happen.
        driver.tap("PaymentSheet/LC_no_btn");
        driver.waitGone("PaymentSheet");
        driver.wait(0.5f);
        driver.picture("payment-refused");

        driver.drag({engine::winSize().width - 100, 300}, {50, 300});
        driver.wait(2);
        driver.tap("equipment_diamond_198");
        driver.waitFor("PaymentSheet");
        driver.wait(0.5f);
        driver.picture("payment-sheet-treasure");
    },
    [](play::DriverOptions& options) { options.askBeforePaying = true; });

}  // namespace
