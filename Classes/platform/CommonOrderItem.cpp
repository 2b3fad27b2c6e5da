#include "platform/CommonOrderItem.h"

#include "config/TextUtil.h"

CommonOrderItem CommonOrderItem::createOrder(const std::string& productId, const std::string& gameOrderId) {
    return {.product_id = productId, .game_order_id = gameOrderId};
}

std::optional<CommonOrderItem> CommonOrderItem::createOrder(std::string_view serial) {
    const std::vector<std::string> fields = text::split(serial, ":");
    if (fields.size() < 4) return std::nullopt;
    // A game order id holds the time of day, colons and all: it is whatever stands before the count.
    const std::vector<std::string> idPieces(fields.begin() + 2, fields.end() - 1);
    return CommonOrderItem{fields[0], fields[1], text::join(idPieces, ":"), text::toInt(fields.back())};
}

std::string CommonOrderItem::getSerialStr() const {
    return text::join({order_id, product_id, game_order_id, std::to_string(count)}, ":");
}
