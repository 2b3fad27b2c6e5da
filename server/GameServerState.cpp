#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "server/GameServer.h"

// The server's state on the disk, and what it takes for its own.
namespace server {
namespace {

constexpr char kStateFile[] = "/state.json";
constexpr char kGoodStateFile[] = "/state.json.good";

using Value = rapidjson::Value;

enum class Kind { Text, Number, Flag };

bool isOfKind(const Value& value, Kind kind) {
    switch (kind) {
        case Kind::Text: return value.IsString();
        case Kind::Number: return value.IsInt();
        case Kind::Flag: return value.IsBool();
    }
    return false;
}

std::function<bool(const Value&)> row(std::initializer_list<Kind> kinds) {
    return [kinds = std::vector(kinds)](const Value& value) {
        if (!value.IsArray() || value.Size() != kinds.size()) return false;
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
            if (!isOfKind(value[i], kinds[i])) return false;
        }
        return true;
    };
}

std::function<bool(const Value&)> tableOf(std::function<bool(const Value&)> isEntry) {
    return [isEntry = std::move(isEntry)](const Value& value) {
        return value.IsObject() &&
               std::ranges::all_of(value.GetObject(), [&](const auto& member) { return isEntry(member.value); });
    };
}

bool isTextList(const Value& value) {
    return value.IsArray() && std::ranges::all_of(value.GetArray(), [](const Value& text) { return text.IsString(); });
}

// Exactly what store() writes:
//   {"players": {id: [name, power, level, days, tower]}, "secrets": {id: digest},
//    "clouds": {account: [granted, day, uploads, downloads, savedAt]}, "delivered": [order], "usedCodes": [code],
//    "neverUsed": [id], "byUse": [id], "nextUserId": id}
// or what it wrote before: with no "byUse", before that with no "neverUsed" and "nextUserId" either, and before that
// with no "secrets".
bool isOwnShape(const Value& state, bool mayBeFromBeforeSecrets) {
    struct Member {
        const char* name;
        std::function<bool(const Value&)> isValid;
    };
    static const std::vector<Member> kMembers{
        {"players", tableOf(row({Kind::Text, Kind::Number, Kind::Number, Kind::Number, Kind::Number}))},
        {"secrets", tableOf([](const Value& digest) { return digest.IsString(); })},
        {"clouds", tableOf(row({Kind::Flag, Kind::Text, Kind::Number, Kind::Number, Kind::Text}))},
        {"delivered", isTextList},
        {"usedCodes", isTextList},
        {"neverUsed", isTextList},
        {"byUse", isTextList},
        {"nextUserId", [](const Value& id) { return id.IsInt() && id.GetInt() >= kFirstUserId; }},
    };
    if (!state.IsObject()) return false;
    for (const auto& [name, value] : state.GetObject()) {
        const auto member = std::ranges::find_if(kMembers, [&](const Member& one) { return name == one.name; });
        if (member == kMembers.end() || !member->isValid(value)) return false;
    }
    const auto has = [&state](const char* name) { return state.HasMember(name); };
    if (!has("players") || !has("clouds") || !has("delivered") || !has("usedCodes")) return false;
    if (!has("secrets") && !mayBeFromBeforeSecrets) return false;
    if (has("neverUsed") != has("nextUserId") || (has("byUse") && !has("neverUsed"))) return false;
    // Each id in an order of use is a player's.
    return std::ranges::all_of(std::array{"neverUsed", "byUse"}, [&](const char* order) {
        return !has(order) || std::ranges::all_of(state[order].GetArray(),
                                                  [&state](const Value& id) { return state["players"].HasMember(id); });
    });
}

// A file kept aside is never replaced by a later one.
void keepAside(const std::string& path, const char* fault) {
    std::string aside = path + ".damaged";
    for (int copy = 2; engine::files::exists(aside); ++copy) aside = path + ".damaged." + std::to_string(copy);
    const bool kept = engine::files::rename(path, aside);
    engine::logLine(path + fault +
                    (kept ? ": it is kept as " + aside.substr(aside.rfind('/') + 1) : ", nor set aside"));
}

}  // namespace

// A damaged state would lose the players and make used gift codes good again, so the copy written beside it is
// taken instead, and what was damaged is kept for a look. A state of another shape is as damaged as one cut short:
// taken for an empty one, its first write would replace the good copy.
void GameServer::load() {
    bool wasDamaged = false;
    // The good copy came with the secrets, so a state beside it that has none has lost them.
    const bool mayBeFromBeforeSecrets = !engine::files::exists(m_folder + kGoodStateFile);
    for (const char* name : {kStateFile, kGoodStateFile}) {
        const std::string path = m_folder + name;
        const auto document = engine::loadJson(path);
        if (document && isOwnShape(*document, mayBeFromBeforeSecrets && name == kStateFile)) {
            apply(Json(*document));
            if (name != kStateFile) engine::logLine(path + " is taken in place of state.json");
            return;
        }
        if (engine::files::exists(path))
            wasDamaged = true, keepAside(path, document ? " is not in the server's own shape" : " cannot be read");
    }
    if (wasDamaged) engine::logLine(m_folder + " has no state that can be read: the server starts afresh");
}

void GameServer::apply(const Json& state) {
    for (const auto& [id, row] : state["players"].members()) {
        m_state.players[id] = {row.at(0).text(), row.at(1).integer(), row.at(2).integer(), row.at(3).integer(),
                               row.at(4).integer()};
    }
    for (const auto& [id, digest] : state["secrets"].members()) {
        m_state.secrets[id] = digest.text();
        m_state.owners[digest.text()] = id;
    }
    for (const auto& [account, row] : state["clouds"].members()) {
        m_state.clouds[account] = {row.at(0).flag(), row.at(1).text(), row.at(2).integer(), row.at(3).integer(),
                                   row.at(4).text()};
    }
    for (const Json& order : state["delivered"].elements()) m_state.deliveredOrders.insert(order.text());
    for (const Json& code : state["usedCodes"].elements()) m_state.usedCodes.insert(code.text());
    // Before ids gave way, every player kept its place.
    for (const Json& id : state["neverUsed"].elements()) m_state.neverUsed.push_back(id.text());
    // Before players gave way by their use, every one that had been used kept its place.
    for (const Json& id : state["byUse"].elements()) m_state.byUse.push_back(id.text());
    if (state["nextUserId"]) return void(m_state.nextUserId = state["nextUserId"].get()->GetInt());
    // One written before handed out ids from the first that no player had.
    m_state.nextUserId = kFirstUserId;
    for (const auto& [id, player] : m_state.players)
        m_state.nextUserId = std::max(m_state.nextUserId, numberOf(id).value_or(0) + 1);
}

bool GameServer::store() const {
    Members players, secrets, clouds;
    for (const auto& [id, p] : m_state.players)
        players.emplace_back(id, array({p.name, p.power, p.level, p.days, p.tower}));
    for (const auto& [id, digest] : m_state.secrets) secrets.emplace_back(id, digest);
    for (const auto& [account, c] : m_state.clouds)
        clouds.emplace_back(account, array({c.granted, c.day, c.uploads, c.downloads, c.savedAt}));
    const JsonText state =
        object({{"players", object(players)},
                {"secrets", object(secrets)},
                {"clouds", object(clouds)},
                {"delivered", array({m_state.deliveredOrders.begin(), m_state.deliveredOrders.end()})},
                {"usedCodes", array({m_state.usedCodes.begin(), m_state.usedCodes.end()})},
                {"neverUsed", array({m_state.neverUsed.begin(), m_state.neverUsed.end()})},
                {"byUse", array({m_state.byUse.begin(), m_state.byUse.end()})},
                {"nextUserId", m_state.nextUserId}});
    return engine::files::write(m_folder + kGoodStateFile, state.text) &&
           engine::files::write(m_folder + kStateFile, state.text);
}

}  // namespace server
