#pragma once

#include <string>
#include <vector>

namespace server {

struct PaidOrder {
    std::string orderId;
    std::string productId;
    std::string account;
};

// The payments that the channel has taken. The channel appends to this file and the server reads it, as a real
// channel would call a real server: the game itself cannot claim that an order was paid.
bool recordPayment(const std::string& serverFolder, const PaidOrder& order);
std::vector<PaidOrder> readPayments(const std::string& serverFolder);

}  // namespace server
