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

// The channel's logins, in the same way: the token that the channel handed to the game when its account logged in
// proves the account to the server. Only a digest of each token is kept.
bool recordLogin(const std::string& serverFolder, const std::string& account, const std::string& token);
// The account that logged in with this token; empty for none.
std::string accountOfLogin(const std::string& serverFolder, const std::string& token);
// Whether the channel has ever logged this account in.
bool isChannelAccount(const std::string& serverFolder, const std::string& account);

// A secret's digest, for the files that must prove a secret without holding it.
std::string digestOf(const std::string& secret);

}  // namespace server
