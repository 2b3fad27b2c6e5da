#include "app/Messages.h"
#include "config/TextUtil.h"
#include "net/MessageTags.h"
#include "net/NetWorkLoop.h"
#include "net/NetworkManager.h"
#include "net/RequestParts.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kPendingOrdersKey[] = "wait_vanish_order";
constexpr std::size_t kRememberedDeliveries = 20;
constexpr int kMaxChecks = 6;

// The stored form has no escapes.
bool canStore(const OrderItem& order) {
    const std::pair<const char*, const std::string&> fields[] = {
        {"order_id", order.orderId}, {"productid", order.productId}, {"extraInfo", order.extraInfo}};
    for (const auto& [name, value] : fields) {
        const auto separator = value.find_first_of("|:");
        if (separator == std::string::npos) continue;
        kit::report(formatText("%s should not include %s %s", name, value.substr(separator, 1), order.orderId));
        return false;
    }
    return true;
}

// The server lists an order until it hears that the goods arrived. That report can be lost, or overtaken by a list
// that was already on its way, so the latest deliveries are remembered.
std::vector<std::string> deliveredOrders() {
    return text::splitNonEmpty(KeyValueDAO::loadValue(key::kDeliveredOrders), "\n");
}

void rememberDelivery(const std::string& orderId) {
    std::vector<std::string> orders = deliveredOrders();
    orders.insert(orders.begin(), orderId);
    orders.resize(std::min(orders.size(), kRememberedDeliveries));
    KeyValueDAO::saveValue(key::kDeliveredOrders, text::join(orders, "\n"));
}

}  // namespace

// ---- From the payment to the goods ----

void NetworkManager::requestVanishLoop(const std::string& orderId, const std::string& productId, int timeoutSeconds,
                                       const std::string& extraInfo) {
    kit::toastMsg("msg_fetchingGoods");
    const OrderItem order{orderId, productId, 1, extraInfo};
    m_orderItems.push_back(order);
    saveOrderInfoToDisk();
    m_netWorkLoop->requestVanishLoop(order, timeoutSeconds);
}

void NetworkManager::stopVanishLoop() {
    m_netWorkLoop->stopVanishLoop();
}

void NetworkManager::requestIPAorVanish(const std::string& orderId, const std::string& productId) {
    JsonObject body;
    body.add("order_id", orderId).add("product_id", productId).add("uid", PlayerManager::sharedInstance()->GetUID());
    sendPBMessage(http_tag::kVanish, body.str());
}

void NetworkManager::parseJsonStringVanish(const std::string& content) {
    const auto answer = parseJson(content);
    const std::string orderId = tryGetStringFromJS(answer, "order_id");
    if (answer.HasParseError()) {
        kit::toast("[error]Parsing vanish message failed");
    } else if (!hasMember(answer, "success") || !hasMember(answer, "order_id") || !hasMember(answer, "product_id")) {
        kit::report("parseJsonStringVanish unhandle case");
    } else if (!tryGetBoolFromJS(answer, "success")) {
        // A check that was on its way as the goods arrived, from the loop or from the list of undelivered orders,
        // hears that the order is closed.
        if (contains(deliveredOrders(), orderId)) return;
        kit::report(formatText("parseJsonStringVanish faild order_id[%s]", orderId));
    } else {
        purchaseConfirm(orderId, tryGetStringFromJS(answer, "product_id"));
    }
}

void NetworkManager::purchaseConfirm(const std::string& orderId, const std::string& productId) {
    QuickSDKMgr* channel = QuickSDKMgr::getInstance();
    // A re-check, a repeated answer or the server's list can confirm another order while the player is buying: it
    // brings its own goods, and the purchase under way goes on waiting for its report and its check.
    const bool endsPurchase = !channel->isPayingForOther(orderId);
    if (endsPurchase) {
        notifications().post(msg::kCheckVanishSuccess);
        stopVanishLoop();
        channel->setIsPayingIap(false);
        CastleUIManager::sharedInstance()->hideWaitingBox();
        // The goods are here, so the word that they are on their way is no longer true.
        CastleUIManager::sharedInstance()->tryResetWeakMsg("", kit::msgText("msg_fetchingGoods"));
    }
    if (!isUnlockCloudSave()) requestDateTime(1);  // a purchase may unlock it
    if (orderId.empty() && productId.empty()) {
        kit::report("unhandle case orderId == null && productId == null ");
    } else {
        onReceivedCheckGoods(orderId, productId);
    }
    if (endsPurchase) channel->resetData();
}

void NetworkManager::onReceivedCheckGoods(const std::string& orderId, const std::string& productId) {
    const auto pending = orderId.empty() ? std::ranges::find(m_orderItems, productId, &OrderItem::productId)
                                         : std::ranges::find(m_orderItems, orderId, &OrderItem::orderId);
    if (pending == m_orderItems.end() || pending->productId.empty()) return;
    const OrderItem order = *pending;

    // The goods and the end of the order reach the save together. Until then the server keeps listing it.
    DBManager* save = DBManager::getInstance();
    if (save->startTransaction() != 0) return;
    m_orderItems.erase(pending);
    saveOrderInfoToDisk();
    if (!contains(deliveredOrders(), order.orderId)) {
        rememberDelivery(order.orderId);
        PlayerManager::sharedInstance()->receiveGoods(order.productId);
    }
    if (save->endTransaction(false) != 0) return;
    save->storeStep();  // so that the server can hear of it at once, where the disk takes it
    requestIPAComplete(order.orderId);
    QuickSDKMgr::getInstance()->vanishOK(order.productId, order.orderId);
}

// Once told, the server lists the order no more, so it hears only once the save on the disk holds the goods: a game
// that ended before the disk took them would have neither the goods nor the order to check again. The buyer's id
// goes with it, so that the server ends no one else's order.
void NetworkManager::requestIPAComplete(const std::string& orderId) {
    DBManager::getInstance()->whenStored([this, orderId] {
        JsonObject body;
        body.add("order_id", orderId).add("uid", PlayerManager::sharedInstance()->GetUID());
        sendPBMessage(http_tag::kIpaComplete, body.str());
    });
}

// ---- Orders whose first check came to nothing ----

void NetworkManager::requestOrder() {
    if (hasUserId()) sendPBMessage(http_tag::kOrder, getJsonData("game_user_id", request::userId()));
}

void NetworkManager::requestQuickOrder() {
    if (!request::accountId().empty())
        sendPBMessage(http_tag::kQuickOrder, getJsonData("game_user_id", request::accountId()));
}

void NetworkManager::parseJsonStringOrder(const std::string& content) {
    const auto answer = parseJson(content);
    if (answer.HasParseError()) return;
    const std::vector<std::string> delivered = deliveredOrders();
    for (rapidjson::SizeType i = 0; answer.IsArray() && i < answer.Size(); ++i) {
        const OrderItem order{tryGetStringFromJS(answer[i], "order_id"), tryGetStringFromJS(answer[i], "product_id")};
        if (order.orderId.empty() || order.productId.empty()) continue;
        // Its goods are here: the report of that was lost, or this list left the server before it arrived. Checked
        // again, it would only be refused, six times over.
        if (contains(delivered, order.orderId)) {
            requestIPAComplete(order.orderId);
            continue;
        }
        const bool isNew = std::ranges::find(m_orderItems, order.orderId, &OrderItem::orderId) == m_orderItems.end();
        if (isNew) m_orderItems.push_back(order);
    }
    tryMakeupLoss();
}

void NetworkManager::tryMakeupLoss() {
    std::erase_if(m_orderItems, [](const OrderItem& order) { return order.tryCount >= kMaxChecks; });
    for (OrderItem& order : m_orderItems) {
        requestIPAorVanish(order.orderId, order.productId);
        ++order.tryCount;
    }
    saveOrderInfoToDisk();

    QuickSDKMgr* channel = QuickSDKMgr::getInstance();
    if (channel->getLossOrders().empty()) return;
    for (const CommonOrderItem& lost : std::exchange(channel->getLossOrders(), {}))
        requestIPAorVanish(lost.order_id, lost.product_id);
    channel->saveOrder(EOrderDBStatus::LossOrder);
}

// ---- The stored form: "order|product|checks|extra:" for each ----

void NetworkManager::saveOrderInfoToDisk() const {
    std::string stored;
    for (const OrderItem& order : m_orderItems) {
        if (canStore(order))
            stored += formatText("%s|%s|%d|%s:", order.orderId, order.productId, order.tryCount, order.extraInfo);
    }
    if (stored != KeyValueDAO::loadValue(kPendingOrdersKey)) KeyValueDAO::saveValue(kPendingOrdersKey, stored);
}

void NetworkManager::loadOrderInfoFromDisk() {
    m_orderItems.clear();
    for (const std::string& record : text::splitNonEmpty(KeyValueDAO::loadValue(kPendingOrdersKey), ":")) {
        std::vector<std::string> fields = text::split(record, "|");
        if (fields.size() < 2 || fields.size() > 4) continue;
        fields.resize(4);
        m_orderItems.push_back({fields[0], fields[1], text::toInt(fields[2]), fields[3]});
    }
}

// ---- Payments proved by a store's receipt ----

void NetworkManager::requestIPA(const std::string& receipt, bool isGoogle, const std::string& signature) {
    JsonObject body;
    body.add("game_user_id", request::userId()).add("receipt", receipt).add("signature", signature);
    sendPBMessage(http_tag::kIpa, body.add("isGoogle", isGoogle ? "1" : "0").str());
}

void NetworkManager::parseJsonStringIPA(const std::string& content) {
    const auto answer = parseJson(content);
    if (!tryGetBoolFromJS(answer, "success")) return;
    notifications().post(msg::kCheckVanishSuccess);
    if (hasMember(answer, "receipt")) {
        purchaseConfirm(tryGetStringFromJS(answer, "receipt"), tryGetStringFromJS(answer, "order_id"));
    } else {
        kit::report("NetworkManager::parseJsonStringIPA should include receipt !");
    }
}

void NetworkManager::reportOrderBug(const std::string& orderId, const std::string& productId) {
    JsonObject body;
    body.add("identity", request::userId()).add("order_id", orderId).add("game_user_id", request::userId());
    sendPBMessage(http_tag::kReport, body.add("product_id", productId).str());
}
