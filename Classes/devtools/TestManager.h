#pragma once

#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"

/// The battle test: the prepared team fights every monster group of one level, by itself and at ten times the speed.
class TestManager {
public:
    static TestManager* sharedInstance();

    /// The level's group id; -1 while none is picked.
    int getTestLevel() const { return m_testLevel; }
    void setTestLevel(int level) { m_testLevel = level; }
    int getMonsterLevel() const { return m_monsterLevel; }
    void setMonsterLevel(int level) { m_monsterLevel = level; }
    bool getStartTestMode() const { return m_startTestMode; }
    void setStartTestMode(bool on) { m_startTestMode = on; }

    /// False, with nothing changed, without a level, a full team or a monster group.
    bool startTest();
    void stopTest(EBattleResult result);

    /// Queues the monster groups of one room's layout text.
    void createMapNodeFromStr(std::string_view roomText);
    /// Appends the unit ids of the next group, if there is one.
    void popGroup(std::vector<int>& unitIds);
    /// Adds to a fighter's total, damage counting up and healing down, and returns it.
    int collectDamage(int globalId, int amount);

private:
    void loadTestGroupMonster();

    int m_testLevel = -1;
    int m_monsterLevel = 0;
    bool m_startTestMode = false;
    std::deque<std::vector<int>> m_groups;
    std::map<int, int> m_damageTotals;
};
