/*
 * Runs an unattended battle test on one level. Starting it reads the level's room texts into a
 * queue of monster groups and switches the game to fast automatic battle; the battle then takes
 * groups off the front and reports damage per fighter. Stopping clears the queue, the totals and
 * the chosen level, so a level must be set again before the next start.
 */
#include "devtools/TestManager.h"

#include "battle/flow/GameControlManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/map/MapManager.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"

using namespace engine;

namespace {

// Has to equal the initial value of m_testLevel in the header.
constexpr int kNoLevel = -1;
constexpr float kTestSpeed = 10;

}  // namespace

TestManager* TestManager::sharedInstance() {
    static TestManager instance;
    return &instance;
}

bool TestManager::startTest() {
    if (m_testLevel == kNoLevel || PlayerManager::sharedInstance()->getPreparedHeroes().size() != kPartySize)
        return false;
    // The queue must be filled before the modes change, so that a level without groups can still
    // be refused.
    loadTestGroupMonster();
    if (m_groups.empty()) return false;

    m_startTestMode = true;
    MapManager::getInstance()->setMapMode(enumMapMode::Battle);
    GameControlManager::sharedInstance()->setPlayerAction(PlayerAction::Battle);
    GameControlManager::sharedInstance()->setIsAutoFight(true);
    scheduler().setTimeScale(kTestSpeed);
    return true;
}

// The result is ignored: win or lose, the clean-up is the same. The monster level is kept for the
// next test.
void TestManager::stopTest(EBattleResult) {
    m_startTestMode = false;
    m_testLevel = kNoLevel;
    m_groups.clear();
    m_damageTotals.clear();
    PlayerManager::sharedInstance()->getSelectedHeroList().clear();
    MapManager::getInstance()->setMapMode(enumMapMode::Fixed);
    GameControlManager::sharedInstance()->setPlayerAction(PlayerAction::None);
    scheduler().setTimeScale(1);
}

void TestManager::loadTestGroupMonster() {
    std::vector<const baseLevelInfo*> floors;
    GameData::getLevelGroupInfo(m_testLevel, floors);
    for (const baseLevelInfo* floor : floors) {
        for (const std::string& room : floor->rooms()) createMapNodeFromStr(room);
    }
}

// Cells are split at "|" and entries at "#". From "group(101:102)#chest" the first entry queues
// {101, 102} and the second is skipped, as its name is not "group". An entry with empty brackets
// still queues an empty group.
void TestManager::createMapNodeFromStr(std::string_view roomText) {
    for (const std::string& cell : text::splitNonEmpty(roomText, "|")) {
        for (const std::string& entry : text::splitNonEmpty(cell, "#")) {
            if (entry.substr(0, entry.find_first_of("[(")) != "group") continue;
            // Every ":" counts here: an empty id reads as 0.
            std::vector<int>& group = m_groups.emplace_back();
            const std::string ids = text::between(entry, "(", ")");
            if (!ids.empty()) {
                for (const std::string& id : text::split(ids, ":")) group.push_back(text::toInt(id));
            }
        }
    }
}

// Existing ids in the vector are kept. The ids are copied out before the group is removed, since
// removing it destroys them.
void TestManager::popGroup(std::vector<int>& unitIds) {
    if (m_groups.empty()) return;
    unitIds.insert(unitIds.end(), m_groups.front().begin(), m_groups.front().end());
    m_groups.pop_front();
}

int TestManager::collectDamage(int globalId, int amount) {
    // A fighter not seen before starts at 0: amounts of 30 and then -10 return 30 and then 20.
    return m_damageTotals[globalId] += amount;
}
