#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "server/IdSecrets.h"
#include "server/JsonText.h"

namespace server {

// The longest player name, in bytes, that is stored and sent to others.
inline constexpr std::size_t kLongestName = 64;
// The longest of every other text that a request carries, but feedback and cloud saves: ids, codes, secrets.
inline constexpr std::size_t kLongestField = 64;
// The first id that it hands out; the next one is one more, and so on.
inline constexpr int kFirstUserId = 10'000'001;
// Players that it keeps. A game makes one on each machine, and the developers' robots a few hundred. When there is
// no more room, a player gives way: first the id that was handed out first and never used since, then the one used
// least recently. An id that the server handed out comes back to whoever holds its secret.
inline constexpr std::size_t kMostPlayers = 500;

// Answers everything that the game asks of its server, for play on one machine and for tests. Its folder holds:
//   state.json        players with a digest of each one's secret, the ids never used since they were handed out and
//                     the order in which the others were last used, delivered orders, used codes and cloud-save
//                     counts; state.json.good holds the same, written first, for when state.json is found damaged
//   server-key        by which it checks the secrets of the ids that it handed out
//   gift-codes.json   {"CODE": {"gold": 500, ...}}, to edit by hand
//   notices.json      {"review": {"body": 1, "content": "..."}}, optional, to edit by hand
//   paid-orders.txt   written by the payment channel
//   channel-logins.txt written by the channel as its accounts log in
//   feedback.txt, and one save-*.json for each account's cloud save
class GameServer {
public:
    explicit GameServer(const std::string& folder);

    // A request that has been opened and checked. Reading one needs no part of the server, so a large one can be
    // read while others are answered.
    struct Request {
        std::string path;
        rapidjson::Document content;
    };
    // Nothing for an unknown path or a request that cannot be read.
    static std::optional<Request> read(const std::string& path, std::string body);
    // The envelope that answers it. One at a time. What the request changed is on the disk before it is answered;
    // what cannot be stored is undone, and the answer says so.
    std::string answer(const Request& request);
    // Both.
    std::optional<std::string> answer(const std::string& path, const std::string& body);

private:
    using Json = engine::Json;
    using Handler = JsonText (GameServer::*)(const Json&);

    struct Route {
        Handler handler;
        // The answer when what the request changed cannot be stored.
        Members refusal{{"success", false}};
    };

    struct Player {
        std::string name;
        int power = 0;
        int level = 0;
        int days = 0;
        int tower = 0;
        bool operator==(const Player&) const = default;
    };
    struct Cloud {
        bool granted = false;  // by a gift code; a purchase opens it too
        std::string day;       // on which the two counts were used
        int uploads = 0;
        int downloads = 0;
        std::string savedAt;
        bool operator==(const Cloud&) const = default;
    };
    // All that it keeps.
    struct State {
        std::map<std::string, Player> players;
        std::map<std::string, std::string> secrets;  // player, digest of its secret
        std::map<std::string, std::string> owners;   // the reverse
        std::map<std::string, Cloud> clouds;
        std::set<std::string> deliveredOrders;
        std::set<std::string> usedCodes;     // "<user id> <code>"
        std::vector<std::string> neverUsed;  // ids handed out and not used since, the oldest first
        // Ids used since, that may give way, the least recently used first. A player in neither list keeps its place:
        // one from before ids gave way, whose secret the server cannot check.
        std::vector<std::string> byUse;
        int nextUserId = kFirstUserId;  // ids are handed out once
        bool operator==(const State&) const = default;
    };

    static const Route* routeOf(const std::string& path);

    void load();
    void apply(const Json& state);
    bool store() const;
    // Stores what the answer so far has changed, or, when it cannot, undoes it. False for the latter.
    bool keep();
    // Undoes what the answer so far has changed.
    void discard() { m_state = m_stored; }

    // The player that has waited longest for its next use gives way. False when none can.
    bool giveWay();
    bool mayGiveWay(const std::string& id) const;
    void forget(const std::string& player);
    // The player of the id uses it, proven by the secret. Only what changes what the server keeps of a player counts:
    // its standing, a gift, a delivery, a cloud save; any number of calls that only ask earn no place.
    void noteUse(const std::string& id, const std::string& secret);
    // The number of an id that has the form of those that the server hands out.
    static std::optional<int> numberOf(const std::string& id);
    bool wasHandedOut(const std::string& id) const;
    std::string nextId();

    // Whether the request proves that it comes from the player or channel account of that name: by the secret that
    // this server handed to the player, or by the token of the account's login.
    bool actsFor(const Json& request, const std::string& identity) const;
    // One that this server can check without keeping it, or, for an id that a client named, a random one.
    std::string newSecret(const std::string& player, bool checkable);
    void keepSecret(const std::string& player, const std::string& secret);

    JsonText notice(const Json& request);
    JsonText dateTime(const Json& request);
    JsonText user(const Json& request);
    JsonText rank(const Json& request);
    JsonText redeem(const Json& request);
    JsonText feedback(const Json& request);
    JsonText listOrders(const Json& request);
    JsonText checkOrder(const Json& request);
    JsonText completeOrder(const Json& request);
    JsonText upload(const Json& request);
    JsonText download(const Json& request);
    JsonText accept(const Json& request);
    JsonText decline(const Json& request);

    bool isCloudOpen(const std::string& account) const;
    // As it stands today: the counts start again each day.
    Cloud cloudToday(const std::string& account) const;
    std::string savePath(const std::string& account) const;

    std::string m_folder;
    IdSecrets m_idSecrets;
    State m_state;   // what it answers from
    State m_stored;  // what its files hold
};

}  // namespace server
