#include "platform/PurchaseInterface.h"

#include <fmt/chrono.h>

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "storage/KeyValueDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kLostOrdersKey[] = "UDB_KEY_LOSS_ORDER";

struct GemProduct {
    std::string_view id;
    int gems = 0;
    int price = 0;  // whole units of the channel's currency
};

// In the code and not in the product table, which a player could edit.
constexpr GemProduct kGemProducts[] = {
    {product_id::kDiamond06, 60, 6},
    {product_id::kDiamond30, 340, 30},
    {product_id::kDiamond90, 1200, 98},
    {product_id::kDiamond198, 2500, 198},
};

GemProduct gemProduct(std::string_view id) {
    const GemProduct* found = std::ranges::find(kGemProducts, id, &GemProduct::id);
    return found == std::end(kGemProducts) ? GemProduct{} : *found;
}

}  // namespace

PurchaseInterface::PurchaseInterface() {
    notifications().observe(this, msg::kResumeApp, [this] { onAPPResume(); });
}

PurchaseInterface::~PurchaseInterface() {
    notifications().removeAll(this);
}

// ---- Products ----

int PurchaseInterface::getDiamondByProductId(const std::string& productId) {
    return gemProduct(productId).gems;
}

int PurchaseInterface::getPriceBuyProductId(const std::string& productId, int& gems) {
    gems = gemProduct(productId).gems;
    return gemProduct(productId).price;
}

std::string PurchaseInterface::getProductPriceStr(const std::string& productId) const {
    if (std::string price = getLocalPriceFromAppStore(productId); !price.empty()) return price;
    const productInfo* product = GameData::getInfoByProductId(productId);
    return product ? StringManager::sharedInstance()->getStringURI(product->local_productPrice) : std::string();
}

bool PurchaseInterface::IsProductOK() {
    if (!m_isReceivedProducts && !m_isRequestingIaps) preloadGoodsInfo();
    return m_isReceivedProducts;
}

std::string PurchaseInterface::getQQSupport() const {
    return build_settings::kSupportNumber;
}

std::string PurchaseInterface::getUmengAPPID() const {
    return build_settings::kAnalyticsKey;
}

// ---- A payment ----

std::string PurchaseInterface::makeGameOrderId(const ProductConfig& product) {
    return fmt::format("{:%Y-%m-%d-%H:%M:%S}_{}_{}", clock::localTime(), product.productType, product.productID);
}

void PurchaseInterface::afterPay(const ProductConfig& product, const std::string& gameOrderId) {
    m_isPayingIap = true;
    CastleUIManager::sharedInstance()->showWaitingBox();
    insertWaitVanishOrder(gameOrderId, product.productID);
}

void PurchaseInterface::insertWaitVanishOrder(const std::string& gameOrderId, const std::string& productId) {
    m_waitVanishOrders.push_back(CommonOrderItem::createOrder(productId, gameOrderId));
}

void PurchaseInterface::vanishOK(const std::string& productId, const std::string& orderId) {
    const auto order = std::ranges::find_if(m_waitVanishOrders, [&](const CommonOrderItem& waiting) {
        return waiting.product_id == productId && !orderId.empty() && waiting.order_id == orderId;
    });
    if (order == m_waitVanishOrders.end()) return;
    m_waitVanishOrders.erase(order);
    if (productId == m_typedProductId) setProductType("", "");
}

bool PurchaseInterface::isPayingForOther(const std::string& orderId) const {
    return !orderId.empty() && !m_waitVanishOrders.empty() &&
           std::ranges::find(m_waitVanishOrders, orderId, &CommonOrderItem::order_id) == m_waitVanishOrders.end();
}

void PurchaseInterface::setProductType(const std::string& type, const std::string& productId) {
    m_productType = type;
    m_typedProductId = productId;
}

std::string PurchaseInterface::tryGetVanishOrderType(const std::string& productId) const {
    if (productId == m_typedProductId && !m_productType.empty()) return m_productType;
    const auto order = std::ranges::find(m_waitVanishOrders, productId, &CommonOrderItem::product_id);
    if (order == m_waitVanishOrders.end()) return {};
    const std::vector<std::string> pieces = text::split(order->game_order_id, "_");
    return pieces.size() >= 3 ? pieces[1] : std::string();
}

// ---- Lost orders ----

void PurchaseInterface::loadOrder(EOrderDBStatus status) {
    if (status != EOrderDBStatus::LossOrder) return kit::report("loadOrder unhandle");
    m_lossOrders.clear();
    for (const std::string& serial : text::split(KeyValueDAO::loadValue(kLostOrdersKey), "|")) {
        if (const auto order = CommonOrderItem::createOrder(serial)) m_lossOrders.push_back(*order);
    }
}

void PurchaseInterface::saveOrder(EOrderDBStatus status) const {
    if (status != EOrderDBStatus::LossOrder) return kit::report("saveOrder unhandle");
    std::vector<std::string> serials;
    for (const CommonOrderItem& order : m_lossOrders) {
        const std::string serial = order.getSerialStr();
        if (!text::contains(serial, "|") && CommonOrderItem::createOrder(serial) == order) serials.push_back(serial);
    }
    KeyValueDAO::saveValue(kLostOrdersKey, text::join(serials, "|"));
}

void PurchaseInterface::addTestMakeup() {
    kit::toast(formatText("addTestMakeup %d", ++m_testMakeup));
}

void PurchaseInterface::deleteTestMakeup() {
    kit::toast(formatText("deleteTestMake %d", --m_testMakeup));
}
