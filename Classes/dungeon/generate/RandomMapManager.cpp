/*
 * Builds the grid of a random level, sets its barriers and main door, and runs the later stages in
 * a fixed order. Each stage reads what the earlier ones wrote into the nodes' `type`, `zoneId` and
 * `reached`, so the calls in generateTerrain can't be freely swapped. Zones are found first, then
 * joined, then walked as segments, and only then filled with content. When no main door fits, the
 * run stops with grid and barriers alone.
 */
#include "dungeon/generate/RandomMapManager.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "engine/Engine.h"

using namespace engine;
using enum enumMapNodeType;

namespace {

// Distances in slots: from the end walls, and from the nearest barrier.
constexpr int kBarrierMargin = 3;
// A candidate is refused at this distance or less, so two barriers on one floor stand at least 6
// slots apart.
constexpr int kBarrierSpacing = 5;
constexpr int kMainDoorMargin = 2;
constexpr int kMainDoorSpacing = 2;

// Objects for each room of the level.
constexpr double kGroupsPerRoom = 0.4;
constexpr double kTrapsPerRoom = 0.2;
constexpr double kStatuesPerRoom = 0.2;
constexpr double kDumpsPerRoom = 0.1;
constexpr double kContainersPerRoom = 0.1;

// High enough to keep other monsters out of the boss's segment.
constexpr int kBossScore = 15;

bool matches(const terrainNode& node, EnumZoneStatus status) {
    return status == EnumZoneStatus::ZoneAny || node.reached == (status == EnumZoneStatus::ZoneReached);
}

}  // namespace

RandomMapManager* RandomMapManager::getInstance() {
    static RandomMapManager instance;
    return &instance;
}

void RandomMapManager::clearMap() {
    *this = RandomMapManager();
}

void RandomMapManager::generateTerrain(float floors, float rooms, int walls, int controllers, int portals,
                                       enumLevelCompleteType goal) {
    // Clearing replaces the whole object, so it has to come before the sizes are set.
    clearMap();
    m_totalRooms = static_cast<int>(floors * rooms);
    m_lastFloor = static_cast<int>(floors - 1);
    // A room has three slots: 6 rooms give slots 0 to 17, with the walls at both ends.
    m_lastSlot = static_cast<int>(rooms * 3 - 1);
    if (floors < 1 || rooms < 1) return;

    buildGrid();
    // Control doors take the place of barriers, and portals lead into zones that barriers cut off,
    // so all three wishes add to the number of barriers.
    createWallSlot(walls + controllers + portals);
    createMainDoor();
    if (!m_mainDoorSlot) return;

    m_zoneCounter = 1;
    detectZoom(*m_mainDoorSlot, m_mainDoorSlot->floor != m_lastFloor, m_mainDoorSlot->floor != 0);
    // Whatever the open zone and its stairs did not number becomes a closed zone here, so this
    // must follow detectZoom.
    for (int floor = m_lastFloor; floor >= 0; --floor) {
        for (terrainNode& node : m_floorSlots[floor]) detectBlockZoom(node);
    }
    // Both calls use up closed zones, so the one that runs first has more to choose from.
    if (random::unit() < 0.5f) {
        createController(controllers);
        createPortal(portals);
    } else {
        createPortal(portals);
        createController(controllers);
    }
    // Comes after doors and portals, because it connects the closed zones they left over.
    linkClosedZones();

    for (auto& [floor, row] : m_floorSlots) {
        // From here on the flag means visited. seekKeyZoom returns at once from a marked slot, so
        // a leftover mark would cut the walk short.
        for (terrainNode& node : row) node.reached = false;
    }
    seekKeyZoom(*m_mainDoorSlot, 0);
    // The walk needs the passage types to cross floors, while the content stage fills only plain
    // slots, so the folding sits between them.
    foldPassagesIntoContents();

    // Fractions are dropped: 24 rooms give 9 groups, 4 traps and 2 dumps, while 9 rooms give no
    // dump at all.
    const auto share = [this](double perRoom) { return static_cast<int>(m_totalRooms * perRoom); };
    // The order follows the segment scores. The boss raises the score of its segment, monsters
    // then take only segments at 0, and statues and dumps need a score that monsters or traps have
    // raised.
    if (goal == enumLevelCompleteType::KillBoss) setBossTerrain(kBossScore);
    createMonster(share(kGroupsPerRoom));
    createTrap(share(kTrapsPerRoom));
    createDevice(share(kStatuesPerRoom), statue);
    createDevice(share(kDumpsPerRoom), dump);
    createBox(share(kContainersPerRoom), box);
    createBox(share(kContainersPerRoom), pack);
}

void RandomMapManager::buildGrid() {
    for (int floor = 0; floor <= m_lastFloor; ++floor) {
        Row& row = m_floorSlots[floor];
        row.resize(m_lastSlot + 1);
        for (int index = 0; index <= m_lastSlot; ++index) {
            row[index].floor = floor;
            row[index].slotIndex = index;
        }
        row.front().type = left_wall;
        row.back().type = right_wall;
    }
}

std::vector<int> RandomMapManager::floorNumbers() const {
    std::vector<int> floors(m_lastFloor + 1);
    std::iota(floors.begin(), floors.end(), 0);
    return floors;
}

// The margin keeps slots next to the end walls out: with a last slot of 17 and a margin of 3,
// slots 4 to 13 are eligible. Barriers on other floors don't matter, and null means that nothing
// on this floor fits.
terrainNode* RandomMapManager::getRandomSlot(int floor, int margin, int barrierDistance, EnumZoneStatus status) {
    Slots candidates;
    for (int index = margin + 1; index < m_lastSlot - margin; ++index) {
        terrainNode& node = slotAt(floor, index);
        if (node.type == slot && matches(node, status)) candidates.push_back(&node);
    }
    random::shuffle(candidates);

    const auto found = std::ranges::find_if(candidates, [&](const terrainNode* node) {
        return std::ranges::none_of(m_barrierSlots, [&](const terrainNode* wall) {
            return wall->floor == floor && std::abs(wall->slotIndex - node->slotIndex) <= barrierDistance;
        });
    });
    return found == candidates.end() ? nullptr : *found;
}

// Makes one barrier more than asked, so that even the plainest level has a detour.
void RandomMapManager::createWallSlot(int count) {
    std::vector<int> floors = floorNumbers();
    while (std::ssize(m_barrierSlots) <= count) {
        random::shuffle(floors);
        terrainNode* wall = nullptr;
        for (const int floor : floors) {
            wall = getRandomSlot(floor, kBarrierMargin, kBarrierSpacing, EnumZoneStatus::ZoneAny);
            if (wall) break;
        }
        // No floor has a fitting slot left, so the level makes do with fewer barriers.
        if (!wall) return;
        wall->type = barrier;
        wall->reached = true;
        m_barrierSlots.push_back(wall);
    }
}

void RandomMapManager::createMainDoor() {
    // The lowest floor with a fitting slot gets the door; higher floors are tried only when those
    // below have none.
    for (int floor = 0; floor <= m_lastFloor && !m_mainDoorSlot; ++floor) {
        m_mainDoorSlot = getRandomSlot(floor, kMainDoorMargin, kMainDoorSpacing, EnumZoneStatus::ZoneAny);
    }
    if (!m_mainDoorSlot) return;
    m_mainDoorSlot->type = main_door;
    m_mainDoorSlot->reached = true;
}

// Once the segments are known, a passage is just the first thing standing on an ordinary slot.
void RandomMapManager::foldPassagesIntoContents() {
    for (auto& [floor, row] : m_floorSlots) {
        for (terrainNode& node : row) {
            if (!isAnyOf(node.type, control_door, portal, up_door, down_door)) continue;
            // The passage is stored before any loot or monster, so it stays first in the list. A
            // controller is not folded and keeps its slot to itself.
            node.contents.push_back(node.type);
            node.type = slot;
        }
    }
}
