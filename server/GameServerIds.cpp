#include <algorithm>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "server/GameServer.h"
#include "server/Ledger.h"

// The ids that the server hands out, and how a player gives way to a new one.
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
    return number && *number >= kFirstUserId && *number < m_state.nextUserId;
}

// A client may have named a player with a number that is still to come.
std::string GameServer::nextId() {
    while (m_state.players.contains(std::to_string(m_state.nextUserId))) ++m_state.nextUserId;
    return std::to_string(m_state.nextUserId++);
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
    if (const auto old = m_state.secrets.find(player); old != m_state.secrets.end()) m_state.owners.erase(old->second);
    m_state.secrets[player] = digestOf(secret);
    m_state.owners[m_state.secrets[player]] = player;
}

// What was kept for the id goes with it, but its cloud, which is the account's. A code that it used is good again
// when it comes back, or what a stranger's ids used would be kept for ever.
void GameServer::forget(const std::string& player) {
    if (const auto secret = m_state.secrets.find(player); secret != m_state.secrets.end()) {
        m_state.owners.erase(secret->second);
        m_state.secrets.erase(secret);
    }
    m_state.players.erase(player);
    std::erase(m_state.neverUsed, player);
    std::erase(m_state.byUse, player);
    std::erase_if(m_state.usedCodes, [&player](const std::string& used) {
        return used.size() > player.size() && used.starts_with(player) && used[player.size()] == ' ';
    });
}

// An id that the server handed out gives way only while the server can check its secret, so that its holder can
// still come back to it. One that a client named is nobody's once it has given way.
bool GameServer::mayGiveWay(const std::string& id) const {
    return m_idSecrets.canCheck() || !wasHandedOut(id);
}

bool GameServer::giveWay() {
    for (const std::vector<std::string>* order : {&m_state.neverUsed, &m_state.byUse}) {
        const auto first = std::ranges::find_if(*order, [this](const std::string& id) { return mayGiveWay(id); });
        if (first == order->end()) continue;
        forget(std::string(*first));
        return true;
    }
    return false;
}

// It goes to the end of the order of use. An id of the server's whose secret was made under a key since lost keeps
// its place instead: its holder could not come back to it. An id that a client named before the server's own ids
// reached its number holds a secret of another form, and gives way by its use as any named id does, or a stranger
// could name a room full of them and keep it for good.
void GameServer::noteUse(const std::string& id, const std::string& secret) {
    if (!m_state.players.contains(id)) return;
    std::erase(m_state.neverUsed, id);
    std::erase(m_state.byUse, id);
    const bool isUnprovable = wasHandedOut(id) && m_idSecrets.isOfItsMaking(secret) && !m_idSecrets.proves(secret, id);
    if (!isUnprovable) m_state.byUse.push_back(id);
}

}  // namespace server
