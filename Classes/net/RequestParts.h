#pragma once

#include <string>
#include <vector>

#include "net/Json.h"
#include "net/NetworkManager.h"

// What several request bodies say about the player.
namespace request {

inline constexpr char kPlatform[] = "android";

std::string userId();     // the game server's id for this save; empty until it has handed one out
std::string accountId();  // the id of the channel account
// Adds "third_id" unless the account's id is the one that the body already carries.
void addAccountId(JsonObject& body, const std::string& identity);
// Exactly `count` entries; a missing hero scores 0.
std::vector<JsonObject> heroScores(const NetworkManager::Heroes& heroes, std::size_t count);

}  // namespace request
