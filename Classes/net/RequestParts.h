#pragma once

#include <string>
#include <vector>

#include "net/Json.h"
#include "net/NetworkManager.h"

// What several request bodies say about the player.
namespace request {

inline constexpr char kPlatform[] = "android";

std::string userId();        // the game server's id for this save; empty until it has handed one out
std::string userSecret();    // what proves the user id; empty until the server has handed it out
std::string accountId();     // the id of the channel account
std::string accountLogin();  // the channel's token of the account's login, which proves the account
// The same request with both proofs, those of them that are known, beside its own members.
std::string withProof(const std::string& json);
// Adds "third_id" unless the account's id is the one that the body already carries.
void addAccountId(JsonObject& body, const std::string& identity);
// Exactly `count` entries; a missing hero scores 0.
std::vector<JsonObject> heroScores(const NetworkManager::Heroes& heroes, std::size_t count);

}  // namespace request
