#include "app/AppDelegate.h"
#include "app/Messages.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "platform/AndroidEventKey.h"
#include "platform/JavaToCppBridge.h"
#include "platform/QuickSDKMgr.h"
#include "platform/StoreOffer.h"
#include "storage/DBManager.h"
#include "tests/net/ServerFixture.h"
#include "tests/play/rough/Mishap.h"
#include "tests/support/Heard.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/YesNoDialog.h"

using namespace engine;
using namespace http_tag;
using namespace testing;
using Call = host::ChannelStandIn::Call;
using Answer = host::ChannelStandIn::Answer;

namespace {

QuickSDKMgr& channel() {
    return *QuickSDKMgr::getInstance();
}

// ---- The account and the Java side ----

using Account = ServerFixture;

// The first login() is turned down because the channel has not started yet, and the test never
// calls it again. The manager has to remember the wish and log in by itself within the eight steps
// of settle().
TEST_F(Account, ALoginAskedForEarlyFollowsTheStartAndNeedsNoScreenToHearIt) {
    EXPECT_EQ(channel().login(), QuickSDKMgr::LoginStart::NotPossible);
    settle();
    EXPECT_TRUE(channel().getIsLogin());
    // No frame is stepped between the logout and the check, so the account id has to be right as
    // soon as the call returns.
    channel().onLogoutSuccess();
    EXPECT_EQ(channel().getThirdUID(), host::ChannelStandIn::kAccountId);
}

TEST_F(Account, ALoginIsAnnouncedInTheMiddleOfTheWindow) {
    channel().login();
    settle();
    ASSERT_TRUE(channel().getIsLogin());
    const std::string words = StringManager::sharedInstance()->getExtendLocalStr("login_success");
    const auto& toasts = CastleUIManager::sharedInstance()->getPendingToasts();
    const auto told =
        std::ranges::find_if(toasts, [&](const MsgInfoBox* toast) { return toast->isSameMsg("", words); });
    // Asserted, because the next line reads through the iterator.
    ASSERT_NE(told, toasts.end());
    EXPECT_EQ((*told)->getPosition(), CastleUIManager::getPosAt(0.5f, 0.5f));
}

TEST_F(Account, AFailedStartIsTriedThirtyTimesMore) {
    m_channel.script(Call::Init, Answer::Fail);
    channel().initSDKLater();
    wait(2);
    // One first try and thirty more make 31 calls with 31 logged failures. The number in the
    // message trails the calls by one, so the last one says 30.
    EXPECT_EQ(m_channel.getCallCount(Call::Init), 31);
    const std::vector<std::string> failures = takeProblems();
    ASSERT_THAT(failures, SizeIs(31));
    EXPECT_EQ(failures.back(), "[error]QuickSDKMgr::onInitFailed() m_initTryTimes[30]");
}

TEST_F(Account, APurchaseWhileLoggedOutOnlyLogsIn) {
    Heard heard{msg::kPayFailed};
    // With the login cancelled the purchase has to end in one kPayFailed, and the channel must not
    // be asked to pay.
    m_channel.script(Call::Login, Answer::Cancel);
    channel().anySdkPay({.productID = product_id::kDiamond06});
    settle();
    EXPECT_THAT(heard.take(), SizeIs(1));
    EXPECT_EQ(m_channel.getCallCount(Call::Pay), 0);
}

TEST_F(Account, TheBackKeyAsksOnceOrLeavesItToTheChannel) {
    AndroidEventKey* layer = AndroidEventKey::create();
    screen()->addChild(layer);
    notifications().post(msg::kTestAndroidBack);
    // The second press finds the question already open and must not lay another over it.
    notifications().post(msg::kTestAndroidBack);
    EXPECT_EQ(
        std::ranges::count_if(layer->getChildren(), [](Node* child) { return dynamic_cast<YesNoDialog*>(child); }), 1);

    // On this sub-channel the key ends the game although nobody answers the dialog that is still
    // open.
    channel().setSubChannel(SUB_CHANNEL_WITH_FUNCTION_BAR);
    layer->onKeyReleased(Key::Back);
    settle();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(Account, OnlyAPlausibleCutOutInsetsTheSafeArea) {
    // A fifth of the width is already too much.
    const std::pair<std::string, float> cases[] = {{"", 0},           {"120", 0},      {"120:", 0},    {"x:y", 0},
                                                   {"36:936", 52.4f}, {"1:2", 68.15f}, {"1:5", 68.15f}};
    // The inset is the first number's share of the second, applied to the screen's width: 36 of
    // 936 is 3.85 percent, which gives 52.4 on a width of about 1363. 1:5 would give 272.6, yet it
    // yields 68.15 just as 1:2 does, about 5 percent of that width. Text that does not hold two
    // numbers gives no inset at all.
    for (const auto& [reported, inset] : cases) {
        m_java.setAnswer("DeviceSystem.GetSafeArea", reported);
        EXPECT_NEAR(JavaToCppBridge::sharedInstance()->getSafeAreaJNI().minX(), inset, 0.1f) << reported;
    }
    // With no Java machine set the request must still return, and it counts as granted.
    java::setVm(nullptr);
    EXPECT_TRUE(JavaToCppBridge::sharedInstance()->requestPermissionIfNecessary());
}

// ---- Paying money ----

class Payment : public ServerFixture {
protected:
    // A purchase made while logged out only logs in, so the login comes first. The gems are read
    // last, as the base that gained() counts from.
    Payment() {
        channel().login();
        settle();
        // Returning true says that the server was told of the payment; false makes the purchase
        // fail. Each payment overwrites m_paid, so paidOrder() speaks of the latest one.
        m_channel.onPaid([this](const auto& payment) {
            m_paid = payment;
            return true;
        });
        m_gemsBefore = gems();
    }
    static void buy(const char* productId) {
        channel().anySdkPay({.productType = product_kind::kGems, .productID = productId});
    }
    // Serves both as the answer to a check and, put in square brackets, as an entry of the
    // server's order list.
    std::string paidOrder() const {
        return R"({"success": true, "order_id": ")" + m_paid.orderId + R"(", "product_id": ")" + m_paid.productId +
               "\"}";
    }
    int gained() const { return gems() - m_gemsBefore; }

    host::ChannelStandIn::Payment m_paid;
    int m_gemsBefore = 0;
};

TEST_F(Payment, IsDeliveredOnceHoweverOftenTheServerRepeatsOrRelistsIt) {
    buy(product_id::kDiamond30);
    EXPECT_EQ(m_channel.getLastOrder().price, 30);
    answer(kVanish, paidOrder());
    wait(3);
    EXPECT_EQ(gained(), 340);
    EXPECT_FALSE(channel().getIsPayingIap() || channel().getIsFetchingGoods());
    EXPECT_THAT(sent(kIpaComplete), SizeIs(1));

    // The answer for kVanish still stands, so this check is told again that the order is paid. The
    // repeat and the list together may add one report of delivery, but no gems.
    client().requestIPAorVanish(m_paid.orderId, m_paid.productId);
    hear(kOrder, "[" + paidOrder() + "]");  // the report of the delivery went unanswered
    EXPECT_EQ(gained(), 340);
    EXPECT_THAT(sent(kIpaComplete), SizeIs(2));
    EXPECT_THAT(client().getOrderItems(), IsEmpty());
}

// The list was on its way when the goods arrived; the server now answers a check of that order as not owed.
TEST_F(Payment, ListedAfterItsDeliveryIsReportedDeliveredAndNotCheckedAgain) {
    buy(product_id::kDiamond30);
    answer(kVanish, paidOrder());
    wait(3);
    // The checks made so far are the base: the list and tryMakeupLoss() must not add one, since
    // the order is known to be delivered.
    const std::size_t checks = sent(kVanish).size();
    answer(kVanish, R"({"success": false, "order_id": ")" + m_paid.orderId + R"(", "product_id": "diamond_30"})");
    hear(kOrder, "[" + paidOrder() + "]");
    client().tryMakeupLoss();
    settle();
    EXPECT_EQ(gained(), 340);
    EXPECT_THAT(sent(kVanish), SizeIs(checks));
    EXPECT_THAT(sent(kIpaComplete), SizeIs(2));
    EXPECT_THAT(client().getOrderItems(), IsEmpty());
}

// The data folder stops taking writes while the server's does, and the game may end before it takes them again: the
// server must go on listing the order until the goods are on the disk, whichever way it hears that they arrived.
TEST_F(Payment, IsReportedDeliveredOnlyOnceTheSaveOnTheDiskHoldsIt) {
    // Storing by step, the save keeps what it could not write as waiting steps. The gems are then
    // in memory but not on the disk, which is the state this test needs.
    DBManager& save = *DBManager::getInstance();
    save.setStoresByStep(true);
    buy(product_id::kDiamond30);
    play::watchDisk(m_dataDir.path(), play::Mishap::ReadOnlyDisk);
    answer(kVanish, paidOrder());
    wait(3);
    EXPECT_EQ(gained(), 340);
    ASSERT_TRUE(save.hasWaitingSteps());
    // The server's list, the retry of lost orders and a direct check each bring the same order up
    // again. None of them may report it as delivered while the save is still waiting.
    hear(kOrder, "[" + paidOrder() + "]");
    client().tryMakeupLoss();
    answer(kVanish, paidOrder());
    client().requestIPAorVanish(m_paid.orderId, m_paid.productId);
    settle();
    EXPECT_THAT(sent(kIpaComplete), IsEmpty());

    // The disk has to take writes again before the waiting steps are stored; only then may the
    // report go out.
    play::mendDisk(m_dataDir.path());
    EXPECT_TRUE(save.storeWaitingSteps());
    settle();
    // Each() also holds for an empty list, so the list is required to have entries as well. How
    // many reports are sent is left open.
    EXPECT_THAT(sent(kIpaComplete), AllOf(Not(IsEmpty()), Each(HasSubstr(m_paid.orderId))));
    EXPECT_EQ(gained(), 340);
}

TEST_F(Payment, ReportedInTheBackgroundIsCheckedOnReturn) {
    AppDelegate app;
    buy(product_id::kDiamond06);
    answer(kVanish, paidOrder());
    app.didEnterBackground();
    wait(1);
    EXPECT_THAT(sent(kVanish), IsEmpty());
    app.willEnterForeground();
    // Coming back a second time must not start a second check of the same order.
    app.willEnterForeground();
    settle();
    EXPECT_THAT(sent(kVanish), SizeIs(1));
    EXPECT_EQ(gained(), 60);
}

// Without the game's order id it cannot be checked, and is told of at each return.
TEST_F(Payment, ReportedInTheBackgroundWithoutTheGamesOrderIdIsHeldAndTold) {
    AppDelegate app;
    // The channel stays silent, so that the test can make the report itself and leave out the
    // order id.
    m_channel.script(Call::Pay, Answer::Never);
    buy(product_id::kDiamond06);
    app.didEnterBackground();
    channel().onPaySuccess("A", "", "");
    EXPECT_THAT(takeProblems(), SizeIs(1));
    // Two rounds show that the order is still held after the first return: each return logs the
    // problem once more.
    for (int comeBack = 0; comeBack < 2; ++comeBack) {
        app.willEnterForeground();
        settle();
        EXPECT_THAT(takeProblems(), ElementsAre("[error]QuickSDKMgr::onAPPResume m_cpOrderID is null"));
        app.didEnterBackground();
    }
    app.willEnterForeground();
    takeProblems();
    EXPECT_THAT(sent(kVanish), IsEmpty());
}

TEST_F(Payment, ThatTimesOutStaysInTheSaveAndArrivesAsWhatWasBought) {
    Heard heard{msg::kPayEventCancel};
    buy(product_id::kDiamond06);
    // Long enough for the payment to time out, which is announced once and delivers nothing.
    wait(16);
    EXPECT_THAT(heard.take(), SizeIs(1));
    EXPECT_EQ(gained(), 0);

    channel().resetData();
    // A misleading purchase is set up: equipment under another product id. The order loaded from
    // the disk must still bring the 60 gems of diamond_06 that were paid for.
    channel().setProductType(product_kind::kEquipment, product_id::kDiamond198);
    client().loadOrderInfoFromDisk();
    answer(kVanish, paidOrder());
    client().tryMakeupLoss();
    settle();
    EXPECT_EQ(gained(), 60);
}

// Both purchases use the same product id, so only the kind tells them apart. The late order was
// for gems and has to bring 2500 of them, whatever the cancelled purchase left behind.
TEST_F(Payment, ThatIsLateIsNotTakenForTheEquipmentOfACancelledOne) {
    buy(product_id::kDiamond198);
    wait(16);
    channel().resetData();
    m_channel.script(Call::Pay, Answer::Cancel);
    channel().setProductType(product_kind::kEquipment, product_id::kDiamond198);
    channel().anySdkPay({.productType = product_kind::kEquipment, .productID = product_id::kDiamond198});
    settle();
    channel().resetData();

    answer(kVanish, paidOrder());
    client().tryMakeupLoss();
    settle();
    EXPECT_EQ(gained(), 2500);
}

// The reverse order of the test above: here the equipment comes first and times out, and the gems
// bought afterwards must not inherit its kind.
TEST_F(Payment, OfGemsIsNotTakenForTheEquipmentOfOneThatTimedOut) {
    channel().setProductType(product_kind::kEquipment, product_id::kDiamond198);
    channel().anySdkPay({.productType = product_kind::kEquipment, .productID = product_id::kDiamond198});
    wait(16);
    channel().resetData();

    buy(product_id::kDiamond198);
    answer(kVanish, paidOrder());
    settle();
    EXPECT_EQ(gained(), 2500);
}

// What is known of delivered orders has to outlast the reset of the save. Otherwise the list would
// pay the order again and the gain would be 120.
TEST_F(Payment, IsNotDeliveredAgainToANewGame) {
    buy(product_id::kDiamond06);
    answer(kVanish, paidOrder());
    settle();
    ASSERT_TRUE(DBManager::getInstance()->resetData());
    hear(kOrder, "[" + paidOrder() + "]");  // the report of the delivery went unanswered
    EXPECT_EQ(gained(), 60);
}

TEST_F(Payment, NeverConfirmedIsDroppedAfterSixChecks) {
    hear(kOrder, R"([{"order_id": "A", "product_id": "diamond_06"}])");
    // No answer is set for kVanish, so no check confirms the order. Ten calls send six checks, and
    // the order is then gone from the list.
    for (int entry = 0; entry < 10; ++entry) client().tryMakeupLoss();
    settle();
    EXPECT_THAT(sent(kVanish), SizeIs(6));
    EXPECT_THAT(client().getOrderItems(), IsEmpty());
}

TEST_F(Payment, IsCheckedOnlyAsTheOrderThatItsReportNames) {
    channel().onPaySuccess("A", "", "");
    EXPECT_THAT(takeProblems(), ElementsAre("[error]expect !m_waitVanishOrders.empty()"));

    m_channel.script(Call::Pay, Answer::Never);
    buy(product_id::kDiamond198);
    // The purchase under way has its own order id, and a report that names another must neither
    // start a check nor pass silently.
    const std::string waiting = m_channel.getLastOrder().cpOrderID;
    channel().onPaySuccess("A", "someone else's", "");
    settle();
    EXPECT_THAT(sent(kVanish), IsEmpty());
    EXPECT_THAT(takeProblems(),
                ElementsAre("[error]expect orderItem->game_order_id[" + waiting + "] == cpOrderID[someone else's]"));

    // The first purchase is still unreported here. The report carries the later order's id, so the
    // one check has to name the later product.
    buy(product_id::kDiamond06);
    channel().onPaySuccess("B", m_channel.getLastOrder().cpOrderID, "");
    settle();
    EXPECT_THAT(sent(kVanish), ElementsAre(HasSubstr(product_id::kDiamond06)));
}

// An order paid earlier comes back by the server's list, and its answer arrives while the player is buying again,
// before that purchase's own report and while it is checked.
TEST_F(Payment, ConfirmedFromTheListLeavesThePurchaseUnderWayToItsOwnCheck) {
    // Like paidOrder(), but for ids chosen by the test, because the listed order was not paid
    // through this channel.
    const auto paid = [](const std::string& orderId, const std::string& productId) {
        return R"({"success": true, "order_id": ")" + orderId + R"(", "product_id": ")" + productId + "\"}";
    };
    m_channel.script(Call::Pay, Answer::Never);
    int owed = 0;
    // The listed order is first of the same product as the purchase and then of another, so the
    // purchase must not be ended merely because the product matches.
    for (const std::string listed : {product_id::kDiamond30, product_id::kDiamond06}) {
        SCOPED_TRACE(listed);
        const std::string earlier = "E" + listed, now = "N" + listed;
        hear(kOrder, "[" + paid(earlier, listed) + "]");
        buy(product_id::kDiamond30);
        answer(kVanish, paid(earlier, listed));
        client().tryMakeupLoss();
        settle();
        // The sum grows to 340 and 680 in the first round, then to 740 and 1080 in the second.
        owed += channel().getDiamondByProductId(listed);
        EXPECT_EQ(gained(), owed);
        EXPECT_TRUE(channel().getIsPayingIap());

        channel().onPaySuccess(now, m_channel.getLastOrder().cpOrderID, "");
        // The server still answers with the earlier order's id, so the new order is checked but
        // must stay unconfirmed.
        wait(2);
        EXPECT_TRUE(channel().getIsFetchingGoods());
        EXPECT_THAT(sent(kVanish), Contains(HasSubstr(now)));
        answer(kVanish, paid(now, product_id::kDiamond30));
        wait(2);
        owed += channel().getDiamondByProductId(product_id::kDiamond30);
        EXPECT_EQ(gained(), owed);
        EXPECT_FALSE(channel().getIsPayingIap() || channel().getIsFetchingGoods());
    }
    EXPECT_THAT(takeProblems(), IsEmpty());
}

// An answer that names only the product is of the purchase under way, and ends it.
TEST_F(Payment, ConfirmedWithoutAnOrderIdEndsThePurchaseUnderWay) {
    Heard heard{msg::kCheckVanishSuccess};
    int owed = 0;
    // The order id comes once as an empty JSON string and once as null; both have to count as not
    // named.
    for (const char* orderId : {R"("")", "null"}) {
        SCOPED_TRACE(orderId);
        buy(product_id::kDiamond30);
        EXPECT_TRUE(channel().getIsPayingIap() && screen()->getChildByName("watingTip"));
        // Answered once: the checks that follow go unanswered.
        answer(kVanish, formatText(R"({"success": true, "order_id": %s, "product_id": "diamond_30"})", orderId));
        owed += 340;
        // Goes frame by frame so that the answer can be withdrawn as soon as the gems are there. A
        // longer wait could let a second check receive the same nameless confirmation. If the gems
        // never come, the loop ends after 120 frames and the check of gained() fails.
        for (int frame = 0; frame < 120 && gained() < owed; ++frame) step();
        m_answers.erase(kVanish);
        wait(2);
        EXPECT_EQ(gained(), owed);
        EXPECT_THAT(heard.take(), SizeIs(1));
        EXPECT_FALSE(channel().getIsPayingIap() || channel().getIsFetchingGoods());
        EXPECT_FALSE(screen()->getChildByName("watingTip"));
    }
}

// The channel could not tell the server of it, so nothing was paid.
TEST_F(Payment, ThatTheServerCannotBeToldOfFailsAndIsNeverChecked) {
    Heard heard{msg::kPayEventCancel};
    // Replaces the fixture's handler, so m_paid stays empty in this test.
    m_channel.onPaid([](const auto&) { return false; });
    buy(product_id::kDiamond06);
    settle();
    EXPECT_THAT(heard.take(), SizeIs(1));
    EXPECT_THAT(sent(kVanish), IsEmpty());
}

TEST_F(Payment, CancelledIsCheckedOnlyOnTheChannelThatMisreports) {
    Heard heard{msg::kPayEventCancel};
    m_channel.script(Call::Pay, Answer::Cancel);
    buy(product_id::kDiamond06);
    settle();
    EXPECT_THAT(heard.take(), SizeIs(1));
    EXPECT_THAT(sent(kVanish), IsEmpty());

    channel().setSubChannel(SUB_CHANNEL_COMMUNITY);
    buy(product_id::kDiamond06);
    // Ends between the fifth check and the sixth, so that a small shift in time does not change
    // the count.
    wait(5.5f);
    EXPECT_THAT(sent(kVanish), SizeIs(5));  // one a second, from the first
    EXPECT_THAT(heard.take(), SizeIs(1));
}

TEST_F(Payment, RecordsThatCannotBeReadBackAreNeitherStoredNorLoaded) {
    // The colon parts one record from the next and the bar parts the fields, so an order id that
    // holds them would come back as something else. It is refused with one logged problem, and
    // nothing is stored.
    client().requestVanishLoop("A:B|diamond_198", "diamond_06", 1);
    EXPECT_THAT(takeProblems(), SizeIs(1));
    EXPECT_EQ(KeyValueDAO::loadValue("wait_vanish_order"), "");

    // Records of two and of four fields are read: A|p gives the order A of product p, and B|q|2|x
    // fills all four fields. "short" has one field and the last record five, so both are dropped,
    // as is the empty rest after the final colon.
    KeyValueDAO::saveValue("wait_vanish_order", "short:A|p:B|q|2|x:1|2|3|4|5:");
    client().loadOrderInfoFromDisk();
    EXPECT_THAT(client().getOrderItems(), ElementsAre(OrderItem{"A", "p"}, OrderItem{"B", "q", 2, "x"}));

    // Here the bar parts the records and the colon the fields. The third field may hold colons
    // itself: in A:p:12:30:05_iap_p:3 the first two fields and the last are split off, and
    // 12:30:05_iap_p remains. The record a:b is too short and is dropped, like the empty one.
    KeyValueDAO::saveValue("UDB_KEY_LOSS_ORDER", "a:b||A:p:12:30:05_iap_p:3");
    channel().loadOrder(EOrderDBStatus::LossOrder);
    EXPECT_THAT(channel().getLossOrders(), ElementsAre(CommonOrderItem{"A", "p", "12:30:05_iap_p", 3}));
}

// ---- Paying gems ----

using GemPurchase = ServerFixture;

TEST_F(GemPurchase, CostsItsTablePriceEvenWithoutATranslation) {
    const productInfo& pack = *GameData::getInfoByProductId(product_id::kNewbiePack);
    const int price = std::stoi(pack.productPrice);
    const std::size_t heroes = player().getRoster().size();
    // Without a language pack the price cannot come from a translated text, so it has to be the
    // one in the table.
    StringManager::sharedInstance()->unloadPack();

    // With true the amount is set and not added: the purchase below leaves 0 gems, where adding
    // would have left price - 1.
    player().addResource(enumResourceType::Gem, price - 1, true);
    EXPECT_FALSE(store_offer::buyWithGems(pack));
    player().addResource(enumResourceType::Gem, price, true);
    EXPECT_TRUE(store_offer::buyWithGems(pack));
    EXPECT_EQ(gems(), 0);
    EXPECT_THAT(player().getRoster(), SizeIs(heroes + 1));
    EXPECT_THAT(client().getRedeemList(), SizeIs(4));
    EXPECT_FALSE(store_offer::isListed(pack));
}

TEST_F(GemPurchase, WithNoPriceOrNothingToDeliverSpendsNothing) {
    player().addResource(enumResourceType::Gem, 50, true);
    // Fifty gems would cover each of these prices, so the refusal has to come from the product
    // itself. Taking the price of -10 would even raise the gems to 60.
    for (const productInfo& product :
         {productInfo{.productType = "gold", .productPrice = "7"},
          productInfo{.productType = "package", .productID = "unknown", .productPrice = "10"},
          productInfo{.productType = "water", .productPrice = "-10"}}) {
        EXPECT_FALSE(store_offer::buyWithGems(product)) << product.productType;
    }
    EXPECT_EQ(gems(), 50);
    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("getGoldByGem")));
}

}  // namespace
