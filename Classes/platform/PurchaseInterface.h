#pragma once

#include <string>
#include <vector>

#include "platform/CommonOrderItem.h"
#include "platform/ProductConfig.h"

enum class EOrderDBStatus { NewOrder = 0, Order = 1, LossOrder = 2 };

// A channel through which the player pays real money, with the state of the one payment that may be in progress.
class PurchaseInterface {
public:
    PurchaseInterface(const PurchaseInterface&) = delete;
    PurchaseInterface& operator=(const PurchaseInterface&) = delete;
    virtual ~PurchaseInterface();

    // ---- Products ----
    static int getDiamondByProductId(const std::string& productId);  // 0 for a product that is not sold for money
    static int getPriceBuyProductId(const std::string& productId, int& gems);
    std::string getProductPriceStr(const std::string& productId) const;  // empty for an unknown product
    virtual std::string getLocalPriceFromAppStore(const std::string& /*productId*/) const { return {}; }
    virtual bool IsProductFromNetwork() const = 0;
    virtual void preloadGoodsInfo() {}
    bool IsProductOK();
    std::string getQQSupport() const;
    std::string getUmengAPPID() const;

    // ---- A payment ----
    virtual void anySdkPay(const ProductConfig& product) = 0;
    virtual void resetData() = 0;
    virtual void vanishTimeout() = 0;
    // Ends the waiting order whose payment the channel reported under that order id. An order that comes back by
    // a re-check or the server's list ends no purchase that is under way, though it may be of the same product.
    void vanishOK(const std::string& productId, const std::string& orderId);
    // Whether the player is buying something whose payment was not reported under that order id: an answer about
    // that order is not the end of this purchase. An answer that names no order is of the purchase under way.
    bool isPayingForOther(const std::string& orderId) const;
    // One product id can stand for gems or for equipment: the store says which before the payment.
    void setProductType(const std::string& type, const std::string& productId);
    // The kind that the product is being bought as; empty when it is not the one being bought.
    std::string tryGetVanishOrderType(const std::string& productId) const;
    const std::vector<CommonOrderItem>& getWaitVanishOrders() const { return m_waitVanishOrders; }

    // ---- Orders that an earlier run left behind ----
    void loadOrder(EOrderDBStatus status);
    void saveOrder(EOrderDBStatus status) const;
    std::vector<CommonOrderItem>& getLossOrders() { return m_lossOrders; }

    // ---- For developers: how many payments are to skip their check, so that the make-up path has work ----
    void addTestMakeup();
    void deleteTestMakeup();

    bool getIsReceivedProducts() const { return m_isReceivedProducts; }
    void setIsReceivedProducts(bool received) { m_isReceivedProducts = received; }
    bool getIsRequestingIaps() const { return m_isRequestingIaps; }
    void setIsRequestingIaps(bool requesting) { m_isRequestingIaps = requesting; }
    bool getIsPayingIap() const { return m_isPayingIap; }
    void setIsPayingIap(bool paying) { m_isPayingIap = paying; }
    bool getIsFetchingGoods() const { return m_isFetchingGoods; }
    void setIsFetchingGoods(bool fetching) { m_isFetchingGoods = fetching; }
    bool getIsTreasureOpen() const { return m_isTreasureOpen; }
    void setIsTreasureOpen(bool open) { m_isTreasureOpen = open; }

protected:
    PurchaseInterface();

    virtual void onAPPResume() = 0;
    static std::string makeGameOrderId(const ProductConfig& product);
    void afterPay(const ProductConfig& product, const std::string& gameOrderId);
    void insertWaitVanishOrder(const std::string& gameOrderId, const std::string& productId);

    std::vector<CommonOrderItem> m_waitVanishOrders;  // oldest first
    int m_testMakeup = 0;

private:
    std::vector<CommonOrderItem> m_lossOrders;
    std::string m_productType;
    std::string m_typedProductId;
    bool m_isReceivedProducts = false;
    bool m_isRequestingIaps = false;
    bool m_isPayingIap = false;
    bool m_isFetchingGoods = false;
    bool m_isTreasureOpen = false;
};
