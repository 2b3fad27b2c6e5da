/*
 * Holds the parts of a run that must outlast a single battle screen: the order of the accidents,
 * the state of the current accident and the experience earned so far, all written to the key-value
 * store as they change. The accident queue is a ring that is shuffled once and then rotated. An
 * accident moves from started to answered to closed, and getCurrentAccident reads that state back.
 * Battle reports are kept in memory only and leave their queue through a timer.
 */
#include <numeric>

#include "battle/BattleServices.h"
#include "battle/flow/GameControlManager.h"
#include "config/TextUtil.h"
#include "storage/KeyValueDAO.h"

using namespace engine;

namespace {

constexpr char kQueueKey[] = "accidentQueue";
constexpr char kIdKey[] = "accidentId";
constexpr char kStatusKey[] = "accidentStatus";
constexpr char kChoiceKey[] = "accidentChoice";
constexpr char kBattleExpKey[] = "battleExp";
constexpr char kReportTimer[] = "battleReport";

constexpr int kFirstAccident = 7001;
constexpr int kAccidentCount = 25;

enum AccidentStatus { kClosed = 0, kStarted = 1, kAnswered = 2 };

}  // namespace

// ---- Accidents

void GameControlManager::shuffleAccidentQueue() {
    m_accidentQueue.resize(kAccidentCount);
    // Fills the queue with 7001 to 7025, each id once, before the shuffle.
    std::iota(m_accidentQueue.begin(), m_accidentQueue.end(), kFirstAccident);
    random::shuffle(m_accidentQueue);
    saveAccidentQueue();
}

void GameControlManager::saveAccidentQueue() const {
    std::string saved;
    for (const int id : m_accidentQueue) saved += std::to_string(id) + ":";
    KeyValueDAO::saveValue(kQueueKey, saved);
}

void GameControlManager::loadAccidentQueue() {
    // A queue already in memory wins over the stored one, so repeated calls do not undo rotations.
    if (!m_accidentQueue.empty()) return;
    const std::vector<int> ids = text::splitInts(KeyValueDAO::loadValue(kQueueKey));
    m_accidentQueue.assign(ids.begin(), ids.end());
}

int GameControlManager::getNextAccident() {
    if (m_accidentQueue.empty()) return 0;
    const int id = m_accidentQueue.front();
    // The id goes to the back instead of being dropped, so no accident repeats until the others
    // have had their turn. The new order is saved at once. An empty queue gives 0, which
    // getCurrentAccident also uses for "none".
    m_accidentQueue.pop_front();
    m_accidentQueue.push_back(id);
    saveAccidentQueue();
    return id;
}

void GameControlManager::startAccidentSaveDB(int accidentId) {
    KeyValueDAO::saveIntValue(kIdKey, accidentId);
    KeyValueDAO::saveIntValue(kStatusKey, kStarted);
}

void GameControlManager::setAccidentChoice(int choice) {
    // The choice is written before the status, so a stored kAnswered already has its choice beside
    // it.
    KeyValueDAO::saveIntValue(kChoiceKey, choice);
    KeyValueDAO::saveIntValue(kStatusKey, kAnswered);
}

void GameControlManager::closeAccidentSaveDB() {
    KeyValueDAO::saveIntValue(kStatusKey, kClosed);
}

int GameControlManager::getCurrentAccident(int& choice) const {
    const int id = KeyValueDAO::loadIntValue(kIdKey);
    const int status = KeyValueDAO::loadIntValue(kStatusKey);
    if (id == 0 || status == kClosed) return 0;
    if (status != kStarted && status != kAnswered) {
        battle::report(formatText("getCurrentAccident error status[%d]", status));
        return 0;
    }
    // The caller's variable is left untouched for an accident that was started but not answered,
    // so it should hold a default before the call.
    if (status == kAnswered) choice = KeyValueDAO::loadIntValue(kChoiceKey);
    return id;
}

// ---- The experience of the battle being fought

void GameControlManager::addBattleExp(int amount) {
    m_battleExp += amount;
    KeyValueDAO::saveIntValue(kBattleExpKey, m_battleExp);
}

void GameControlManager::loadBattleExp() {
    m_battleExp = KeyValueDAO::loadIntValue(kBattleExpKey);
}

void GameControlManager::clearBattleExp() {
    m_battleExp = 0;
    KeyValueDAO::saveIntValue(kBattleExpKey, 0);
}

// ---- Battle reports, handed to the panel one a second

void GameControlManager::pushBattleReport(std::string report) {
    m_battleReports.push_back(std::move(report));
}

void GameControlManager::popBattleReport() {
    // The timer keeps firing while no reports are waiting, so an empty queue is a normal case
    // here.
    if (m_battleReports.empty()) return;
    battle::presentation().addReportToBattleListView(m_battleReports.front());
    m_battleReports.pop_front();
}

void GameControlManager::checkMapModeandSchule() {
    if (isInBattle()) scheduler().schedule(this, kReportTimer, 1, [this](float) { popBattleReport(); });
}

void GameControlManager::stopBattleReportSchedule() {
    scheduler().unschedule(this, kReportTimer);
}
