#pragma once

#include <optional>
#include <vector>

#include "dungeon/map/DungeonEnums.h"
#include "tests/play/Driver.h"

class ScrollMapNode;
class ScrollMapScene;

namespace play {

// The stairs, portals and hidden doors that lead from a place to `target`; nothing when barriers or locked doors are in
// the way. The map must have been linked.
std::optional<std::vector<ScrollMapNode*>> findRoute(int floorKey, float x, const ScrollMapNode& target);

// Every object of that type in the run, floor by floor.
std::vector<ScrollMapNode*> nodesOfType(enumMapNodeType type);

// The first of them; there must be one.
inline ScrollMapNode* first(enumMapNodeType type) {
    return nodesOfType(type).at(0);
}

// Adds a hand-laid level to the level table: a list of room layouts for each floor. Returns its id.
int addTestLevel(const std::vector<std::vector<std::string>>& floors, enumLevelCompleteType goal, int unlockLevel = 1);

// Makes the first four heroes the party, bound for that level.
void chooseParty(int level, int heroLevel = 1);

// Notes a problem unless the panel at `selector` fills the window's strip under the dungeon's walls, edge to edge, so
// that no window's shape leaves a band or corners empty there.
void expectFillsStripUnderWalls(Driver& driver, const std::string& selector);

// Plays a run with the buttons and touches that a player has.
class Explorer {
public:
    explicit Explorer(Driver& driver) : m_driver(driver) {}

    // From the castle straight into the level.
    void setOut(int level, int heroLevel = 1);
    // From the title screen back into the interrupted run.
    void resume();

    static ScrollMapScene& scene();
    static bool isOnMap();
    static float partyX();

    // Stops early at whatever halts the party.
    void walkTowards(float x);
    // Goes there by any route, winning battles and opening doors on the way.
    bool goTo(ScrollMapNode* target);
    // Goes there, touches it, and waits for what follows.
    bool use(ScrollMapNode* target);
    void touch(const ScrollMapNode* node);
    // Lets an overwhelming party fight the running battle by itself.
    void winBattle();
    // Lets a helpless party do the same.
    void loseBattle();
    // Wins battles, answers questions and puts the victory panel away, until the party stands idle.
    void settle();

private:
    bool walkAlongFloor(float x);

    Driver& m_driver;
};

}  // namespace play
