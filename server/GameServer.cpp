#include "server/GameServer.h"

#include <filesystem>
#include <fstream>

#include <fmt/chrono.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "net/Envelope.h"
#include "net/Json.h"
#include "server/Ledger.h"
#include "storage/Schema.h"

namespace server {
namespace {

constexpr char kFeedbackFile[] = "/feedback.txt";
constexpr char kCodesFile[] = "/gift-codes.json";
constexpr char kFirstCodes[] = "{\n  \"BRANNOCH\": {\"gold\": 2000, \"water\": 200, \"diamond\": 30}\n}\n";
constexpr std::size_t kLargestPage = 200;
constexpr char kSmallestProduct[] = "diamond_06";  // the one purchase that does not open the cloud save
constexpr int kTransfersADay = 5;
constexpr int kUnlockCloudSave = 3;  // a gift code's "function"
// Members that may be longer than kLongestField: the name is cut, feedback is cut to its own length, and the tables
// of a cloud save are bounded together.
constexpr std::size_t kLongestFeedback = 2048;
constexpr std::uintmax_t kLargestFeedbackFile = 1 << 20;
constexpr std::size_t kLargestCloudSave = 8 << 20;
// The game's requests are small objects: the user info, the largest, nests its heroes two deep.
constexpr int kDeepestRequest = 3;
constexpr char kNoUserId[] = "00000000";
constexpr rapidjson::SizeType kMostMembers = 32;

enum CloudStatus { kDone, kLocked, kNoneLeft, kFailed };

std::string today() {
    return fmt::format("{:%Y%m%d}", engine::clock::localTime());
}

JsonText refusal(CloudStatus status) {
    return object({{"status", static_cast<int>(status)}});
}

// Cut between characters.
std::string cutText(std::string text, std::size_t longest) {
    if (text.size() <= longest) return text;
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

// Every player's name goes to every other player, so one name must not be able to fill their memory.
std::string shortName(const std::string& name) {
    return cutText(name, kLongestName);
}

bool isLongMember(std::string_view name) {
    return name == "name" || name == "content" ||
           std::ranges::any_of(schema::kTables, [name](const schema::Table& table) { return name == table.name; });
}

// Whatever a client sends is kept, or used as a key, so each text it sends is bounded.
bool isWithinLimits(const rapidjson::Value& value, int depth, bool mayBeLong) {
    if (value.IsString()) return mayBeLong || value.GetStringLength() <= kLongestField;
    if (depth > kDeepestRequest) return false;
    if (value.IsArray()) {
        return value.Size() <= kMostMembers && std::ranges::all_of(value.GetArray(), [depth](const auto& element) {
                   return isWithinLimits(element, depth + 1, false);
               });
    }
    if (value.IsObject()) {
        return value.MemberCount() <= kMostMembers &&
               std::ranges::all_of(value.GetObject(), [depth](const auto& member) {
                   const std::string_view name(member.name.GetString(), member.name.GetStringLength());
                   return name.size() <= kLongestField &&
                          isWithinLimits(member.value, depth + 1, depth == 0 && isLongMember(name));
               });
    }
    return true;
}

// A file written by hand, or cut short, must not pass for an empty one without a word.
std::optional<rapidjson::Document> loadOrSay(const std::string& path) {
    auto document = engine::loadJson(path);
    if (!document && engine::files::exists(path)) engine::logLine(path + " is no JSON and is not used");
    return document;
}

std::string madeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::filesystem::absolute(folder);
}

}  // namespace

GameServer::GameServer(const std::string& folder) : m_folder(madeFolder(folder)), m_idSecrets(m_folder) {
    if (!engine::files::exists(m_folder + kCodesFile)) engine::files::write(m_folder + kCodesFile, kFirstCodes);
    load();
    m_stored = m_state;
}

const GameServer::Route* GameServer::routeOf(const std::string& path) {
    static const Members kNotStored{{"error", "cannot store it"}};
    static const Members kCloudFailed{{"status", static_cast<int>(kFailed)}};
    static const std::map<std::string, Route> kRoutes{
        {"/conversion/notice2", {&GameServer::notice}},
        {"/conversion/dateTime", {&GameServer::dateTime}},
        {"/conversion/user", {&GameServer::user, kNotStored}},
        {"/conversion/rank", {&GameServer::rank}},
        {"/conversion/redeem", {&GameServer::redeem, kNotStored}},
        {"/conversion/report", {&GameServer::feedback}},
        {"/conversion/order", {&GameServer::listOrders}},
        {"/conversion/purchasedQuickOrder", {&GameServer::listOrders}},
        {"/conversion/vanish", {&GameServer::checkOrder}},
        {"/conversion/ipa_complete", {&GameServer::completeOrder}},
        {"/conversion/upload", {&GameServer::upload, kCloudFailed}},
        {"/conversion/download", {&GameServer::download, kCloudFailed}},
        {"/conversion/ping", {&GameServer::accept}},
        {"/conversion/redeem_complete", {&GameServer::accept}},
        {"/conversion/confirm", {&GameServer::accept}},
        {"/conversion/gamble", {&GameServer::accept}},
        {"/wiki/crypto", {&GameServer::accept}},
        // There is no store to check a receipt with, and nowhere to share to.
        {"/conversion/ipa", {&GameServer::decline}},
        {"/conversion/share_status", {&GameServer::decline}},
    };
    const auto route = kRoutes.find(path);
    return route == kRoutes.end() ? nullptr : &route->second;
}

// Each form of the request goes once the next is made, so that a large one is held no more than three times over.
std::optional<GameServer::Request> GameServer::read(const std::string& path, std::string body) {
    if (!routeOf(path)) return std::nullopt;
    auto content = envelope::open(std::exchange(body, {}));
    if (!content) return std::nullopt;
    Request request{path, parseJson(std::exchange(*content, {}))};
    if (request.content.HasParseError() || !isWithinLimits(request.content, 0, false)) return std::nullopt;
    return request;
}

// The game takes an answer for what the server holds: an order said to be delivered is closed from then on, and a
// gift said to be granted is used. So nothing is answered from memory that the files do not hold.
std::string GameServer::answer(const Request& request) {
    const Route& route = *routeOf(request.path);
    const JsonText reply = (this->*route.handler)(Json(request.content));
    return envelope::seal(keep() ? reply.text : object(route.refusal).text);
}

bool GameServer::keep() {
    if (m_state == m_stored) return true;
    if (!store()) return discard(), false;
    m_stored = m_state;
    return true;
}

std::optional<std::string> GameServer::answer(const std::string& path, const std::string& body) {
    const auto request = read(path, body);
    return request ? std::optional(answer(*request)) : std::nullopt;
}

bool GameServer::actsFor(const Json& request, const std::string& identity) const {
    if (identity.empty()) return false;
    if (accountOfLogin(m_folder, request["third_token"].text()) == identity) return true;
    // Players and the channel's accounts share one field of names, and a client may name a player into being: only
    // its login proves an account, whatever player of that name a client made before the account first logged in.
    const std::string secret = request["uid_secret"].text();
    const auto owner = secret.empty() ? m_state.owners.end() : m_state.owners.find(digestOf(secret));
    return owner != m_state.owners.end() && owner->second == identity && !isChannelAccount(m_folder, identity);
}

JsonText GameServer::accept(const Json&) {
    return object({{"success", true}});
}

JsonText GameServer::decline(const Json&) {
    return object({{"success", false}, {"status", false}});
}

// --- The day, notices and players

JsonText GameServer::notice(const Json& request) {
    const std::string title = request["title"].text();
    const std::string name = title.substr(0, title.find("_android"));
    const auto notices = loadOrSay(m_folder + "/notices.json");
    if (const Json set = notices ? Json(*notices)[name] : Json())
        return object({{"title", title}, {"body", set["body"]}, {"content", set["content"]}});
    return object({{"title", title}, {"body", name == "redeem" ? 1 : 0}});
}

// The day is anyone's; the state of a cloud save is its owner's alone.
JsonText GameServer::dateTime(const Json& request) {
    const std::string account = request["identity"].text();
    if (!actsFor(request, account)) return object({{"today", today()}, {"save_file_unlock", false}});
    const Cloud cloud = cloudToday(account);
    return object({{"today", today()},
                   {"save_file_unlock", isCloudOpen(account)},
                   {"upload_count", kTransfersADay - cloud.uploads},
                   {"download_count", kTransfersADay - cloud.downloads},
                   {"save_file_upload_at", cloud.savedAt}});
}

// A new player gets an id and the secret that proves it from then on. A player from before secrets, which has none
// yet, gets one on its first claim. An id that gave way comes back to whoever holds its secret, and to nobody else.
JsonText GameServer::user(const Json& request) {
    std::string id = request["identity"].text();
    const bool isFresh = id.empty() || id == kNoUserId;
    const bool isNew = isFresh || !m_state.players.contains(id);
    const bool isBack = isNew && !isFresh && wasHandedOut(id);
    const std::string held = request["uid_secret"].text();
    const bool isClaimed = !isFresh && !isBack && m_state.secrets.contains(id);
    if ((isBack && !m_idSecrets.proves(held, id)) || (isClaimed && !actsFor(request, id)) ||
        (isNew && isChannelAccount(m_folder, id) && !actsFor(request, id)))
        return object({{"error", "not this player's"}});
    if (isNew && m_state.players.size() >= kMostPlayers && !giveWay())
        return object({{"error", "no room for more players"}});
    if (isFresh) id = nextId();

    std::string secret;  // to hand out with this answer
    if (isBack) {
        keepSecret(id, held);
    } else if (!isClaimed) {
        secret = newSecret(id, wasHandedOut(id));
        if (secret.empty()) return discard(), object({{"error", "no secret to be had"}});
    }
    const Json standing = request["discovery"];
    Player player{shortName(request["name"].text()), 0, standing["level"].integer(), standing["cost"].integer(),
                  standing["tower"].integer()};
    for (std::size_t hero = 0; hero < 4; ++hero) player.power += request["heros"].at(hero)["combat"].integer();
    m_state.players[id] = player;
    // A client that is handed an id, or names one, has not played with it yet.
    if (isNew && !isBack) {
        m_state.neverUsed.push_back(id);
    } else {
        noteUse(id, secret.empty() ? held : secret);
    }
    if (secret.empty()) return object({{"identity", id}});
    return object({{"identity", id}, {"uid_secret", secret}});
}

JsonText GameServer::rank(const Json& request) {
    const std::string board = request["type"].text();
    const auto score = [&board](const Player& p) {
        return board == "combat" ? p.power : board == "tower" ? p.tower : p.level;
    };
    std::vector<std::pair<std::string, Player>> order(m_state.players.begin(), m_state.players.end());
    std::ranges::stable_sort(order, {},
                             [&](const auto& entry) { return std::pair(-score(entry.second), entry.second.days); });

    const int from = request["from"].integer();
    const int to = request["to"].integer();
    std::vector<JsonText> lines;
    JsonText own = object({});
    for (int place = 0; const auto& [id, p] : order) {
        const JsonText line =
            object({{"name", p.name}, {"score", score(p)}, {"rank", place + 1}, {"level", p.level}, {"cost", p.days}});
        if (place >= from && place <= to && lines.size() < kLargestPage) lines.push_back(line);
        if (id == request["self"].text()) own = line;
        ++place;
    }
    return object({{"ranks", array(lines)}, {"self", own}});
}

JsonText GameServer::redeem(const Json& request) {
    const std::string code = request["code"].text();
    const std::string user = request["identity"].text();
    if (!actsFor(request, user)) return object({{"error", "unknown player"}});
    const auto codes = loadOrSay(m_folder + kCodesFile);
    const Json loot = codes ? Json(*codes)[code] : Json();
    if (!loot || !loot.get()->IsObject()) {
        if (loot) engine::logLine("the gift code " + code + " gives nothing: its value is no object");
        return object({{"error", "unknown code"}});
    }
    if (!m_state.usedCodes.insert(user + ' ' + code).second) return object({{"error", "already used"}});
    if (loot["function"].integer() == kUnlockCloudSave) {
        const std::string account = request["third_id"].text(user);
        m_state.clouds[actsFor(request, account) ? account : user].granted = true;
    }
    noteUse(user, request["uid_secret"].text());
    return object({{"loot", JsonText(loot).text}, {"redeemcode", code}});
}

JsonText GameServer::feedback(const Json& request) {
    const std::string user = request["identity"].text();
    const std::string path = m_folder + kFeedbackFile;
    std::error_code ignored;
    const std::uintmax_t size = std::filesystem::exists(path, ignored) ? std::filesystem::file_size(path, ignored) : 0;
    if (!actsFor(request, user) || size + kLongestFeedback > kLargestFeedbackFile) return object({{"success", false}});
    std::ofstream file(path, std::ios::app);
    file << JsonText(user).text << ' ' << JsonText(cutText(request["content"].text(), kLongestFeedback)).text
         << std::endl;
    return object({{"success", file.good()}});
}

// --- Orders

JsonText GameServer::listOrders(const Json& request) {
    std::vector<JsonText> waiting;
    if (!actsFor(request, request["game_user_id"].text())) return array(waiting);
    for (const PaidOrder& order : readPayments(m_folder)) {
        if (order.account != request["game_user_id"].text() || m_state.deliveredOrders.contains(order.orderId))
            continue;
        waiting.push_back(object({{"order_id", order.orderId}, {"product_id", order.productId}}));
    }
    return array(waiting);
}

JsonText GameServer::checkOrder(const Json& request) {
    const std::string orderId = request["order_id"].text();
    const std::string productId = request["product_id"].text();
    const bool paid =
        actsFor(request, request["uid"].text()) &&
        std::ranges::any_of(readPayments(m_folder), [&](const PaidOrder& order) {
            return order.orderId == orderId && order.productId == productId && order.account == request["uid"].text();
        });
    return object({{"success", paid && !m_state.deliveredOrders.contains(orderId)},
                   {"order_id", orderId},
                   {"product_id", productId}});
}

// Only the buyer may say that a paid order has been delivered.
JsonText GameServer::completeOrder(const Json& request) {
    const std::string orderId = request["order_id"].text();
    const std::string buyer = request["uid"].text();
    const bool paid =
        actsFor(request, buyer) && std::ranges::any_of(readPayments(m_folder), [&](const PaidOrder& order) {
            return order.orderId == orderId && order.account == buyer;
        });
    if (!paid) return object({{"success", false}});
    m_state.deliveredOrders.insert(orderId);
    noteUse(buyer, request["uid_secret"].text());
    return object({{"success", true}});
}

// --- Cloud saves

bool GameServer::isCloudOpen(const std::string& account) const {
    const auto cloud = m_state.clouds.find(account);
    return (cloud != m_state.clouds.end() && cloud->second.granted) ||
           std::ranges::any_of(readPayments(m_folder), [&](const PaidOrder& order) {
               return order.account == account && order.productId != kSmallestProduct;
           });
}

GameServer::Cloud GameServer::cloudToday(const std::string& account) const {
    const auto kept = m_state.clouds.find(account);
    Cloud cloud = kept == m_state.clouds.end() ? Cloud() : kept->second;
    if (std::exchange(cloud.day, today()) != today()) cloud.uploads = cloud.downloads = 0;
    return cloud;
}

// The account comes from the client, so it is spelt in hexadecimal and cannot steer the path.
std::string GameServer::savePath(const std::string& account) const {
    std::string path = m_folder + "/save-";
    for (const unsigned char byte : account) path += fmt::format("{:02x}", byte);
    return path + ".json";
}

// The save is put in place only once its count is stored, so that a refused upload leaves the one before.
JsonText GameServer::upload(const Json& request) {
    const std::string account = request["identity"].text();
    if (!actsFor(request, account)) return refusal(kFailed);
    Cloud cloud = cloudToday(account);
    if (!isCloudOpen(account)) return refusal(kLocked);
    if (cloud.uploads >= kTransfersADay) return refusal(kNoneLeft);

    Members tables;
    std::size_t size = 0;
    for (const schema::Table& table : schema::kTables) {
        tables.emplace_back(table.name, request[table.name].text());
        size += tables.back().second.text.size();
    }
    const std::string draft = savePath(account) + ".new";
    if (size > kLargestCloudSave || !engine::files::write(draft, object(tables).text)) return refusal(kFailed);
    const State before = m_state;
    ++cloud.uploads;
    cloud.savedAt = fmt::format("{:%Y-%m-%d %H:%M}", engine::clock::localTime());
    m_state.clouds[account] = cloud;
    noteUse(account, request["uid_secret"].text());
    if (!keep() || !engine::files::rename(draft, savePath(account))) {
        engine::files::remove(draft);
        m_state = before;
        keep();
        return refusal(kFailed);
    }
    return object(
        {{"status", 0}, {"upload_count", kTransfersADay - cloud.uploads}, {"save_file_upload_at", cloud.savedAt}});
}

JsonText GameServer::download(const Json& request) {
    const std::string account = request["identity"].text();
    if (!actsFor(request, account)) return refusal(kFailed);
    Cloud cloud = cloudToday(account);
    if (!isCloudOpen(account)) return refusal(kLocked);
    if (cloud.downloads >= kTransfersADay) return refusal(kNoneLeft);
    const auto save = engine::loadJson(savePath(account));
    if (!save) return refusal(kFailed);

    ++cloud.downloads;
    m_state.clouds[account] = cloud;
    noteUse(account, request["uid_secret"].text());
    Members members{{"status", 0}, {"download_count", kTransfersADay - cloud.downloads}};
    for (const schema::Table& table : schema::kTables) members.emplace_back(table.name, Json(*save)[table.name].text());
    return object(members);
}

}  // namespace server
