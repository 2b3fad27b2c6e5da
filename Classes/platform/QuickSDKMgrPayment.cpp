#include "app/Messages.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

int checkTimeoutSeconds(int channel) {
    return channel == SUB_CHANNEL_COMMUNITY || channel == SUB_CHANNEL_WITHOUT_FUNCTION_BAR ? 5 : 15;
}

}  // namespace

void QuickSDKMgr::anySdkPay(const ProductConfig& product) {
    if (!m_isLogin) {
        kit::toastMsg("msg_loginBeforePay");
        m_payAfterLogin = true;
        login();
        return;
    }
    OrderInfo order{.goodsID = product.productID,
                    .goodsName = product.productName,
                    .goodsDesc = product.productName,
                    .cpOrderID = makeGameOrderId(product),
                    .callbackUrl = "default_callback_url"};
    order.price = order.amount = getPriceBuyProductId(product.productID, order.count);
    QuickSDK::current().pay(order, loadUserInfo());
    afterPay(product, order.cpOrderID);
}

// The purchase is not taken up again after its login: the player taps once more.
void QuickSDKMgr::releasePurchaseAwaitingLogin() {
    if (std::exchange(m_payAfterLogin, false)) notifications().post(msg::kPayFailed);
}

void QuickSDKMgr::onPaySuccess(const std::string& orderId, const std::string& cpOrderId,
                               const std::string& /*extras*/) {
    commonCheckOrder({orderId, cpOrderId});
}

void QuickSDKMgr::onPayCancel(const std::string& orderId, const std::string& cpOrderId) {
    onPayFailed(orderId, cpOrderId);
}

void QuickSDKMgr::onPayFailed(const std::string& orderId, const std::string& cpOrderId) {
    if (getSubChannel() == SUB_CHANNEL_COMMUNITY) {
        commonCheckOrder({orderId, cpOrderId});  // the server knows whether it was paid after all
    } else {
        setProductType("", "");  // or a late order for the gems of the same id would arrive as this equipment
        notifications().post(msg::kPayEventCancel);
    }
}

void QuickSDKMgr::commonCheckOrder(const PayReport& report) {
    if (m_waitVanishOrders.empty()) return kit::report("expect !m_waitVanishOrders.empty()");
    const auto order = std::ranges::find(m_waitVanishOrders, report.cpOrderId, &CommonOrderItem::game_order_id);
    const bool isWaiting = order != m_waitVanishOrders.end();
    if (!isWaiting) {
        kit::report(formatText("expect orderItem->game_order_id[%s] == cpOrderID[%s]",
                               m_waitVanishOrders.front().game_order_id, report.cpOrderId));
    } else if (order->order_id.empty()) {
        // The server's answers name it by the channel's id; the game's own is made to the second and can be shared.
        order->order_id = report.orderId;
    }
    if (director().isPaused()) {
        m_pendingPay = report;
        return;
    }
    // Checked as another order, it could bring that order's goods. If it was paid, the server's list of undelivered
    // orders will bring it.
    if (!isWaiting) return;
    if (m_testMakeup > 0) {
        deleteTestMakeup();
        notifications().post(msg::kPayEventCancel);
        return;
    }
    NetworkManager::sharedInstance()->requestVanishLoop(report.orderId, order->product_id,
                                                        checkTimeoutSeconds(getSubChannel()));
}

// A report without the game's order id is kept, and told again at each return.
void QuickSDKMgr::onAPPResume() {
    if (!m_pendingPay) return;
    if (m_pendingPay->cpOrderId.empty()) return kit::report("QuickSDKMgr::onAPPResume m_cpOrderID is null");
    commonCheckOrder(*std::exchange(m_pendingPay, std::nullopt));
}

// The kind of what was being bought goes with its order: the equipment and the largest gem pack share an id.
void QuickSDKMgr::vanishTimeout() {
    if (!getIsPayingIap()) return;
    if (m_waitVanishOrders.empty()) return kit::report("expect !m_waitVanishOrders.empty()");
    setProductType("", "");
    notifications().post(msg::kPayEventCancel);
}

void QuickSDKMgr::resetData() {
    m_waitVanishOrders.clear();
    setProductType("", "");
    setIsPayingIap(false);
    CastleUIManager::sharedInstance()->hideWaitingBox();
}
