#pragma once

#include <optional>
#include <string>
#include <string_view>

// An order as the purchase channel knows it.
struct CommonOrderItem {
    std::string order_id;  // the channel's id; empty until the channel has reported the payment
    std::string product_id;
    std::string game_order_id;
    int count = 0;

    static CommonOrderItem createOrder(const std::string& productId, const std::string& gameOrderId);
    // Nothing for a text with too few fields.
    static std::optional<CommonOrderItem> createOrder(std::string_view serial);

    std::string getSerialStr() const;

    bool operator==(const CommonOrderItem&) const = default;
};
