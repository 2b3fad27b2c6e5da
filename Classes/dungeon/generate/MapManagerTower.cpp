// The jail: open floors joined by one flight of stairs each, with a boss before the exit at the top.

#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr enumDungeonType kTheme = enumDungeonType::Jail;
// The right wall goes into this room on every floor, whatever m_RoomCount says, so the two have to
// change together.
constexpr int kLastRoom = 5;
constexpr int kCellsToExit = 9;
constexpr int kGroups = 10;
constexpr int kContainerLevelPerFloor = 20;
constexpr float kMonsterSpacing = 80;
constexpr float kObjectSpacing = 120;

struct Batch {
    NodeType type;
    int count;
};
constexpr Batch kDevices[] = {{NodeType::statue, 5}, {NodeType::dump, 3}, {NodeType::trap, 7}};
constexpr Batch kContainers[] = {{NodeType::chest, 6}, {NodeType::box, 10}, {NodeType::pack, 10}};

}  // namespace

void MapManager::generateTowerNode() {
    m_totalRooms = m_FloorCount * m_RoomCount;
    m_nodeSerial = m_groupSerial = 0;
    setValidMonsterId(kTheme);
    // Old nodes go before the size check, so a tower with no floors or no rooms ends up empty and
    // does not keep its previous content.
    clearNodes();
    initAssistData(m_FloorCount, m_RoomCount);
    if (m_totalRooms <= 0) return;

    // The frame comes first because it excludes the cells it occupies before fillTower draws its
    // own. Spacing comes last because it shifts nodes that must already exist.
    buildTowerFrame();
    fillTower();
    spaceTowerObjects();
}

void MapManager::buildTowerFrame() {
    const auto place = [this](NodeType type, int cell) {
        createMapNode(kTheme, type, cell, 0, 0, kNoLevel);
        excludeCell(cell);
    };
    for (int floor = 0; floor < m_FloorCount; ++floor) {
        place(NodeType::left_wall, getCellIndex(floor, 0, 0));
        place(NodeType::right_wall, getCellIndex(floor, kLastRoom, kCellsPerRoom - 1));
    }
    const int entrance = getRandomCell(0, {}, true);
    place(NodeType::main_door, entrance);
    for (const int cell : cellsOfRoom(entrance)) excludeCell(cell);

    // Stairs never lead on from the room in which the party arrives.
    int arrival = getRandomCell(0, {}, true);
    for (int floor = 0; floor + 1 < m_FloorCount; ++floor) {
        const int stairs = getRandomCell(floor, cellsOfRoom(arrival), false);
        // The party comes out in the same room and location one floor up. That room is then barred
        // from holding the next flight. Four floors give three flights.
        arrival = getCellIndex(floor + 1, getRoom(stairs), getLoc(stairs));
        place(NodeType::up_door, stairs);
        place(NodeType::down_door, arrival);
    }
    const int exit = getValidCellByLength(arrival, cellsOfRoom(arrival), kCellsToExit, true);
    // Without an exit the frame ends here, before the boss is placed, and generateTowerNode still
    // goes on to fill the floors.
    if (exit == kNoCell) return kit::report("the tower has no room for its exit");
    place(NodeType::exit_door, exit);

    // The boss waits on the top floor midway between arrival and exit. The division drops the
    // half: rooms 1 and 4 give room 2.
    const int lair = getCellIndex(m_FloorCount - 1, (getRoom(arrival) + getRoom(exit)) / 2, 1);
    excludeCell(lair);
    UnitIds guards;
    getRandomBossGroup(guards, EnumMonsterType::Boss);
    insertGroupMonster(kTheme, guards, lair, 0, m_entranceFloor->monster_lv);
}

void MapManager::fillTower() {
    // One record of rooms runs through all device batches and the monster groups. The containers
    // below start from an empty one for each type.
    Cells takenRooms;
    for (const auto [type, count] : kDevices) {
        // Statues and dumps are left out when the dungeon is far too easy, but traps are still
        // laid.
        if (type != NodeType::trap && drops().isFarTooEasy()) continue;
        for (const int cell : getBatchRandomCell(count, takenRooms, false)) {
            createMapNode(kTheme, type, cell, 0, getRandomDeviceId(type), kNoLevel);
        }
    }
    for (const int cell : getBatchMonsterCell(kGroups, takenRooms, true)) {
        UnitIds group;
        getRandomMonsterGroup(group, 0);
        insertGroupMonster(kTheme, group, cell, 0, m_entranceFloor->monster_lv);
    }
    for (const auto [type, count] : kContainers) {
        takenRooms.clear();
        for (const int cell : getBatchRandomCell(count, takenRooms, false)) {
            // The level grows with the floor: 0 on floor 0, 60 on floor 3.
            createMapNode(kTheme, type, cell, 0, 0, kContainerLevelPerFloor * getFloor(cell));
        }
    }
}

void MapManager::spaceTowerObjects() {
    // Monsters and other objects are counted apart, so a chest does not push a monster aside in
    // the same cell.
    std::map<int, int> monstersInCell;
    std::map<int, int> objectsInCell;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        for (ScrollMapNode* node : nodes) {
            const int cell = node->getCellId();
            // The count is read before it rises, so the first node of a cell stays put. Three
            // groups in one cell shift by 0, 80 and 160, three objects by 0, 120 and 240.
            const float offset = node->getType() == NodeType::group ? kMonsterSpacing * monstersInCell[cell]++
                                                                    : kObjectSpacing * objectsInCell[cell]++;
            // The offset is added to the present position, so a second run over the same nodes
            // would shift them again.
            node->setPositionX(node->getPositionX() + offset);
        }
    }
}
