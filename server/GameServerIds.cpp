#include <algorithm>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "server/GameServer.h"
#include "server/Ledger.h"

// The ids that the server hands out, and how one that was never used gives way.
namespace server {
namespace {

constexpr std::size_t kSecretBytes = 16;

}  // namespace

std::optional<int> GameServer::numberOf(const std::string& id) {
    static const std::size_t kDigits = std::to_string(kFirstUserId).size();
    if (id.size() != kDigits || !std::ranges::all_of(id, [](char c) { return c >= '0' && c <= '9'; })) return {};
    return std::stoi(id);
}

bool GameServer::wasHandedOut(const std::string& id) const {
    const std::optional<int> number = numberOf(id);
    return number && *number >= kFirstUserId && *number < m_nextUserId;
}

// A client may have named a player with a number that is still to come.
std::string GameServer::nextId() {
    while (m_players.contains(std::to_string(m_nextUserId))) ++m_nextUserId;
    return std::to_string(m_nextUserId++);
}

// Only its digest is kept: the secret itself goes to the player alone.
std::string GameServer::newSecret(const std::string& player, bool checkable) {
    std::string secret;
    if (checkable && m_idSecrets.canCheck()) {
        secret = m_idSecrets.make(player);
    } else if (unsigned char bytes[kSecretBytes]; RAND_bytes(bytes, sizeof bytes) == 1) {
        for (const unsigned char byte : bytes) secret += fmt::format("{:02x}", byte);
    }
    if (!secret.empty()) keepSecret(player, secret);
    return secret;
}

void GameServer::keepSecret(const std::string& player, const std::string& secret) {
    if (const auto old = m_secrets.find(player); old != m_secrets.end()) m_owners.erase(old->second);
    m_secrets[player] = digestOf(secret);
    m_owners[m_secrets[player]] = player;
}

void GameServer::forget(const std::string& player) {
    if (const auto secret = m_secrets.find(player); secret != m_secrets.end()) {
        m_owners.erase(secret->second);
        m_secrets.erase(secret);
    }
    m_players.erase(player);
    std::erase(m_neverUsed, player);
}

// An id that the server handed out gives way only while the server can check its secret, so that its holder can
// still come back to it. One that a client named is nobody's until it is used.
std::optional<GameServer::Released> GameServer::releaseOldestUnused() {
    const auto oldest = std::ranges::find_if(
        m_neverUsed, [this](const std::string& id) { return m_idSecrets.canCheck() || !wasHandedOut(id); });
    if (oldest == m_neverUsed.end()) return std::nullopt;
    const std::string id = *oldest;
    Released released{id, m_players[id], m_secrets[id]};
    forget(id);
    return released;
}

void GameServer::putBack(const std::optional<Released>& released) {
    if (!released) return;
    m_players[released->id] = released->player;
    m_secrets[released->id] = released->digest;
    m_owners[released->digest] = released->id;
    m_neverUsed.insert(m_neverUsed.begin(), released->id);
}

void GameServer::noteUse(const Json& request) {
    const std::string secret = request["uid_secret"].text();
    if (secret.empty() || m_neverUsed.empty()) return;
    const auto owner = m_owners.find(digestOf(secret));
    if (owner != m_owners.end() && std::erase(m_neverUsed, owner->second) > 0) store();
}

}  // namespace server
