/*
 * Requests the three ranking boards and stores their answers, sends the player's record to the
 * server, and fills the boards with robots through that same record message. One table ties each
 * board to its request type, message tag and notification. Lines from an answer are added to those
 * already held for the board until clearRankCache empties them. The record's answer can bring the
 * player's user id and its secret, and once these are stored the requests that waited for them are
 * released.
 */
#include "app/GameVersion.h"
#include "app/Messages.h"
#include "config/ids/Careers.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "net/RequestParts.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

struct BoardNames {
    const char* type;
    const char* tag;
    const char* notification;
    const char* emptyLookup;  // reported by a lookup before any line has come
};

// The enum's value is the index, with no range check, so the rows must keep the numeric order of
// enumRankType, and a new board needs its row here.
const BoardNames& namesOf(enumRankType type) {
    static constexpr BoardNames kBoards[] = {
        {"combat", http_tag::kRankBattle, msg::kRankBattleSucceed, "m_rankDataInfoMap.size() == 0"},
        {"discovery", http_tag::kRankDiscovery, msg::kRankDiscoverySucceed, "m_rankDataTreasureInfoMap.size() == 0"},
        {"tower", http_tag::kRankTower, msg::kRankTowerSucceed, "m_rankDataTowerInfoMap.size() == 0"},
    };
    return kBoards[static_cast<std::size_t>(type)];
}

constexpr int kRankedHeroes = 4;

rankData readLine(const rapidjson::Value& line) {
    return {tryGetStringFromJS(line, "name"), tryGetIntFromJS(line, "score"), tryGetIntFromJS(line, "rank"),
            tryGetIntFromJS(line, "level"), tryGetIntFromJS(line, "cost")};
}

// ---- Robots, which fill the boards of a new server ----

constexpr int kRobotCount = 300;
// Robots 1 to 30 take their own number as hero level and get a low tower score. The same number
// bounds the random hero levels of the robots after them.
constexpr int kLastNoviceRobot = 30;
constexpr int kLastRobotLevel = 36;
constexpr int kRobotDaysPerLevel = 20;

// At level 0 each hero draws its own.
NetworkManager::Heroes get4Hero(int level) {
    NetworkManager::Heroes heroes;
    for (const int unitId : {career::kCrusader, career::kAssassin, career::kPriest, career::kGunner}) {
        heroes.emplace_back(HeroData::create(unitId, level != 0 ? level : random::index(kLastNoviceRobot)));
        heroes.back()->caculateFinalProperty(false);
    }
    return heroes;
}

// Up to robot 36 the days are exact: robot 10 gets 200. Beyond that, direction and distance are
// drawn separately, so robot 100 starts at 2000 and moves up or down by 100 times a random draw.
int robotDays(int robot) {
    const int steady = kRobotDaysPerLevel * robot;
    if (robot <= kLastRobotLevel) return steady;
    const float direction = random::unit() > 0.5f ? 1 : -1;
    return static_cast<int>(static_cast<float>(steady) + direction * 100 * random::unit());
}

// A tower score is the floor, plus 1000 in nightmare or 10000 in hell.
int robotTower(int robot) {
    // Early robots send the bare floor. A later one that draws floor 7 sends 1007 or 10007.
    if (robot <= kLastNoviceRobot) return random::index(10);
    const int floor = random::index(20);
    return floor + (random::unit() < 0.5f ? 10000 : 1000);
}

}  // namespace

// ---- The boards ----

void NetworkManager::requestRankListData(enumRankType type, int from, int to) {
    JsonObject body;
    body.add("type", namesOf(type).type).add("os", request::kPlatform).add("from", from).add("to", to);
    sendPBMessage(namesOf(type).tag, body.add("self", request::userId()).str());
}

void NetworkManager::parseJsonStringRank(const std::string& content, enumRankType type) {
    const auto answer = parseJson(content);
    if (!answer.IsObject()) return notifications().post(msg::kRankDiscoveryFailure);
    Board& board = m_boards[static_cast<std::size_t>(type)];
    // The player's own line is taken before the list is looked at, so an answer without ranks
    // still refreshes it.
    board.own = readLine(memberOf(answer, "self"));
    // The battle board alone feeds the player's best rank, and the check for an integer keeps a
    // missing rank from being passed on as a real one.
    if (type == enumRankType::Battle && memberOf(memberOf(answer, "self"), "rank").IsInt()) {
        PlayerManager::sharedInstance()->setMaxRank(board.own.rank);
    }
    const rapidjson::Value& lines = memberOf(answer, "ranks");
    if (!lines.IsArray() || lines.Empty()) {
        notifications().post(msg::kRankEmpty);
        return;
    }
    // Lines are appended, so successive pages join into one list. To read a board afresh,
    // clearRankCache has to run first.
    for (const rapidjson::Value& line : lines.GetArray()) board.lines.push_back(readLine(line));
    notifications().post(namesOf(type).notification);
}

// The pointer leads into the board's own lines, so use it before another answer is added or the
// cache is cleared. An index past the end gives null, and an empty board is reported as well.
const rankData* NetworkManager::rankLine(enumRankType type, unsigned index) const {
    if (board(type).lines.empty()) kit::report(namesOf(type).emptyLookup);
    return index < board(type).lines.size() ? &board(type).lines[index] : nullptr;
}

// The player's own line on each board stays.
void NetworkManager::clearRankCache() {
    for (Board& board : m_boards) board.lines.clear();
}

// ---- The player's record ----

void NetworkManager::requestAfterLogin() {
    requestDateTime();
    trySendMyUserInfo();
}

void NetworkManager::trySendMyUserInfo() {
    // The exchange sets the flag and tests its old value in one step, so a second call before the
    // answer sends nothing.
    if (std::exchange(m_userInfoPending, true)) return;
    const PlayerManager* player = PlayerManager::sharedInstance();
    Heroes best;
    player->getBest4Hero(best, kRankedHeroes);
    setMyUserInfo(player->getUserName(), request::userId(), player->getMaxDiscovery(), player->getMinCostDay(), best,
                  player->getMaxTowerFloor());
}

// Serves the player and the robots alike. The level given here travels inside "discovery", while
// the outer "level" is a constant 0. An empty name is replaced by a temporary one made from the
// id.
void NetworkManager::setMyUserInfo(const std::string& name, const std::string& id, int level, int cost,
                                   const Heroes& heroes, int tower) {
    const PlayerManager* player = PlayerManager::sharedInstance();
    JsonObject body;
    body.add("os", request::kPlatform).add("identity", id);
    request::addAccountId(body, id);
    body.add("name", name.empty() ? PlayerManager::getTempUserNameByUnitId(id) : name).add("level", 0);
    body.add("buyGems", player->getBuyGemCount()).add("hasGems", player->getResource(enumResourceType::Gem));
    body.add("version", game_version::name()).add("device", java::getDeviceTypeJNI());
    body.add("heros", request::heroScores(heroes, kRankedHeroes));
    body.add("discovery", JsonObject().add("level", level).add("cost", cost).add("tower", tower));
    sendPBMessage(http_tag::kUserInfo, body.str());
}

// A known user id is never replaced. One kept from before the server handed out secrets gains its secret here.
void NetworkManager::parseJsonStringUserInfo(const std::string& content) {
    // Cleared before the answer is checked, so that an unusable one does not block the next
    // attempt to send the record.
    m_userInfoPending = false;
    const auto answer = parseJson(content);
    const std::string identity = tryGetStringFromJS(answer, "identity");
    const std::string secret = tryGetStringFromJS(answer, "uid_secret");
    if (identity.empty()) return failWaitingRankRequests();
    const bool isNew = !hasUserId();
    // With an id already held, the answer matters only if that id cannot be proved yet, the
    // identity matches it and a secret came along.
    if (!isNew && (canProveUserId() || identity != request::userId() || secret.empty())) return;
    // Together, or an id could be left that nothing proves.
    DBManager* save = DBManager::getInstance();
    if (save->startTransaction() != 0) return;
    // A failed write of the id skips the secret. The waiting requests are released only after both
    // writes and the end of the transaction have succeeded.
    const bool stored = (!isNew || KeyValueDAO::saveValue(key::kServerUid, identity, true)) &&
                        KeyValueDAO::saveValue(key::kServerUidSecret, secret, true);
    if (save->endTransaction(!stored) != 0 || !stored) return;
    releaseWaitingRequests();
    notifications().post(msg::kRefreshUid);
}

// Robot 12 sends level 12 with heroes of level 12. Robot 200 sends level 36, the cap, and passes 0
// to get4Hero, so each of its heroes draws a level.
void NetworkManager::setRobotRankData() {
    for (int robot = 1; robot <= kRobotCount; ++robot) {
        const std::string name = HeroData::loadHeroRandomName(PlayerManager::getRandomHeroCareer(false, false));
        const int days = robotDays(robot);
        const Heroes heroes = get4Hero(robot <= kLastNoviceRobot ? robot : 0);
        setMyUserInfo(name, formatText("robot_id_%d", robot), std::min(robot, kLastRobotLevel), days, heroes,
                      robotTower(robot));
    }
}
