// The endless tower. Every floor has the level's one layout, walked left to right and right to left in turn, and is
// built when the party reaches the floor below.

#include "config/TextUtil.h"
#include "config/ids/Devices.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr int kTableFloors = 40;
constexpr int kFloorsPerExit = 10;
constexpr std::size_t kFewestSlots = 5;

// The layout's slots, numbered from the left.
constexpr int kLeftEnd = 1;
constexpr int kEntranceSlot = 2;
constexpr int kEarlyExitSlot = 7;
constexpr int kRightStairs = 8;
constexpr int kRightEnd = 9;

struct ContentSlots {
    int device;
    int monsters;
    int chest;
};
constexpr ContentSlots kRightwardFloor{3, 5, 7};
constexpr ContentSlots kLeftwardFloor{6, 4, 2};

int topFloor() {
    return MapManager::maxUnlimitedFloor(profile().getDiffcultMode());
}

// Once the table starts over, the monsters gain levels.
int levelBonus(int floor) {
    return floor < kTableFloors ? 0 : 5 + 2 * (floor / 6);
}

}  // namespace

void MapManager::generateUnlimitedNode() {
    m_locationMap.clear();
    m_totalRooms = m_FloorCount * m_RoomCount;
    m_nodeSerial = m_groupSerial = 0;
    setValidMonsterId(m_dungeonType);
    for (const baseLevelInfo* row : m_levelFloors) layOutFloor(*row, 0);
    if (m_locationMap.size() < kFewestSlots) kit::report("m_locationMap.size need >= 5");

    createAtSlot(NodeType::main_door, kEntranceSlot);
    createAtSlot(NodeType::up_door, kRightStairs);
    getMonsterGroupByUnlimitedFloor(0);
}

void MapManager::prepareNextUnlimitedFloorData(int floor) {
    const int next = floor + 1;
    // Nothing stands above the top floor, and a floor already built is not built twice when the party comes back.
    if (next > topFloor() || m_DungeonContainer.contains(next)) return;

    m_locationMap.clear();
    for (const baseLevelInfo* row : m_levelFloors) layOutFloor(*row, next);

    // The doors are laid from the left.
    const bool isLeftward = next % 2 == 1;
    const NodeType wayOn = next == topFloor() ? NodeType::exit_door : NodeType::up_door;
    ScrollMapNode* lift = nullptr;
    if (isLeftward) {
        createAtSlot(wayOn, kLeftEnd);
        lift = createAtSlot(NodeType::down_door, kRightStairs);
    } else {
        lift = createAtSlot(NodeType::down_door, kLeftEnd);
        createAtSlot(wayOn, kRightStairs);
    }
    for (ScrollMapNode* stairs : getNodes(floor)) {
        if (!lift || stairs->getType() != NodeType::up_door) continue;
        stairs->addLinkNode(lift);
        lift->addLinkNode(stairs);
    }
    getMonsterGroupByUnlimitedFloor(next);
}

void MapManager::getMonsterGroupByUnlimitedFloor(int floor) {
    if (floor > topFloor()) return;
    // Drawn first, so that a floor missing from the table takes the same draws as any other.
    NodeType deviceType{};
    const int deviceId = getDeviceIdByFloor(floor, deviceType);
    const int tableFloor = floor % kTableFloors;
    const unlimitedTowerInfo* row = GameData::getUTInfoFromMap(tableFloor);
    if (!row) {
        // Still walled in, or the party would walk off the end of the floor.
        layEndWalls();
        return kit::report(formatText("the endless table has no floor %d", tableFloor));
    }

    if (tableFloor % kFloorsPerExit == kFloorsPerExit - 1 && tableFloor != topFloor()) {
        if (const int cell = slotCell(kEarlyExitSlot); cell >= 0)
            createMapNode(enumDungeonType::Jail, NodeType::exit_door, cell, 0, 0, kNoLevel);
    }
    layEndWalls();
    const ContentSlots& slots = floor % 2 == 0 ? kRightwardFloor : kLeftwardFloor;
    createAtSlot(deviceType, slots.device, deviceId);

    if (const int cell = slotCell(slots.monsters); cell >= 0) {
        insertGroupMonster(m_dungeonType, text::splitInts(text::between(row->group2, "(", ")")), cell, 0,
                           m_entranceFloor->monster_lv + levelBonus(floor));
    }
    if (const std::string chest = text::between(row->chest, "(", ")"); !chest.empty()) {
        createAtSlot(NodeType::chest, slots.chest, text::toInt(chest));
    }
}

void MapManager::layEndWalls() {
    createAtSlot(NodeType::left_wall, kLeftEnd);
    createAtSlot(NodeType::right_wall, kRightEnd);
}

// The statues come in order at first; higher up they are drawn by lot, and now and then a chest stands there instead.
int MapManager::getDeviceIdByFloor(int floor, enumMapNodeType& type) {
    constexpr std::array kChests{device::kIronChest, device::kSilverChest, device::kGoldChest, device::kHoardChest};
    type = NodeType::statue;
    if (floor < kTableFloors - 1) return device::kEndlessStatues[floor % device::kEndlessStatues.size()];
    if (random::unit() >= 0.1) return random::pick(device::kEndlessStatues);
    type = NodeType::chest;
    return random::pick(kChests);
}
