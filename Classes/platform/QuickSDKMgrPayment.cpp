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
    const auto order = std::ranges::find(m_waitVanishOrders, report.cpOrderId, &CommonOrderItem::game_order_id);
    if (order == m_waitVanishOrders.end()) {
        // If it was paid, the server's list of undelivered orders will bring it.
        logLine(formatText("no waiting order with cpOrderID[%s]", report.cpOrderId));
    } else if (director().isPaused()) {
        m_pendingPay = report;
    } else if (m_testMakeup > 0) {
        deleteTestMakeup();
        notifications().post(msg::kPayEventCancel);
    } else {
        NetworkManager::sharedInstance()->requestVanishLoop(report.orderId, order->product_id,
                                                            checkTimeoutSeconds(getSubChannel()));
    }
}

void QuickSDKMgr::onAPPResume() {
    if (const auto report = std::exchange(m_pendingPay, std::nullopt)) commonCheckOrder(*report);
}

// The kind of what was being bought goes with its order: the equipment and the largest gem pack share an id.
void QuickSDKMgr::vanishTimeout() {
    if (!getIsPayingIap() || m_waitVanishOrders.empty()) return;
    setProductType("", "");
    notifications().post(msg::kPayEventCancel);
}

void QuickSDKMgr::resetData() {
    m_waitVanishOrders.clear();
    setProductType("", "");
    setIsPayingIap(false);
    CastleUIManager::sharedInstance()->hideWaitingBox();
}
