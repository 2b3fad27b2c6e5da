// Turns a generated terrain into map objects.

#include <algorithm>

#include "config/TextUtil.h"
#include "dungeon/Services.h"
#include "dungeon/generate/RandomMapManager.h"
#include "dungeon/map/MapManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskObject.h"

using namespace engine;
using namespace dungeon;

namespace {
// Sets the budget that getRandomMonsterGroup spreads a bounty over: 20 rooms give 8 groups.
constexpr double kGroupsPerRoom = 0.4;
constexpr int kRoomsPerBarrier = 6;
constexpr int kMaxControllers = 2;
constexpr int kMaxPortals = 1;
constexpr float kContentSpacing = 120;
}  // namespace

void MapManager::generateRandomMapNode() {
    m_totalRooms = m_FloorCount * m_RoomCount;
    m_monsterGroupsLeft = static_cast<int>(m_totalRooms * kGroupsPerRoom);
    // Has to run before the slots are built, since the first group drawn may already be the
    // bounty's.
    prepareWantedGroup();
    clearNodes();
    initAssistData(m_FloorCount, m_RoomCount);

    const int mostBarriers = m_totalRooms / kRoomsPerBarrier;
    const int fewestBarriers = mostBarriers / 2;
    // In 24 rooms the most is 4 and the fewest 2; a draw of 0.6 adds the whole part of 1.2, which
    // makes 3.
    const int barriers = fewestBarriers + static_cast<int>(random::unit() * (mostBarriers - fewestBarriers));
    // The index stops one short of its argument, hence the + 1: 0, 1 or 2 controllers.
    const int controllers = random::index(kMaxControllers + 1);
    const int portals = random::index(kMaxPortals + 1);
    RandomMapManager& generator = *RandomMapManager::getInstance();
    // Controllers are counted against the barriers. A small level may draw more of them than it
    // has barriers, and max keeps the difference from going negative.
    generator.generateTerrain(static_cast<float>(m_FloorCount), static_cast<float>(m_RoomCount),
                              std::max(0, barriers - controllers), controllers, portals,
                              static_cast<enumLevelCompleteType>(m_entranceFloor->type));

    // The numbering restarts and the monster lists are filled before any slot is built, because
    // building draws from both.
    m_nodeSerial = m_groupSerial = 0;
    setValidMonsterId(m_dungeonType);
    for (const auto& [floor, row] : generator.getFloorSlots()) {
        for (const terrainNode& slot : row) buildTerrainSlot(slot);
    }
}

// A bounty's monsters take the place of one ordinary group.
void MapManager::prepareWantedGroup() {
    // Set even when there is no bounty; the empty m_wantedGroup is what then keeps
    // getRandomMonsterGroup from using it.
    m_wantedGroupsLeft = 1;
    m_wantedGroup.clear();
    TaskObject* bounty = TaskManager::getInstance()->getValidWantedTask(m_entranceFloor->groupid);
    if (!bounty || !bounty->isAvailableWanted(profile().getPlayinglevel(), false)) return;
    if (const baseTaskInfo* row = GameData::getTaskInfoFromMap(bounty->getTaskId()))
        m_wantedGroup = text::splitInts(row->group);
}

void MapManager::buildTerrainSlot(const terrainNode& slot) {
    const int cell = getCellIndex(slot.floor, slot.slotIndex / kCellsPerRoom, slot.slotIndex % kCellsPerRoom);
    // Any type but slot is a single object that fills the place by itself. A slot is a container,
    // and its contents are laid side by side below.
    if (slot.type != NodeType::slot) {
        createMapNode(m_dungeonType, slot.type, cell, 0, slot.linkId, 0);
        if (isOccupiedCell(slot.type, 0)) eraseFirst(m_validCells, cell);
        return;
    }

    float offset = 0;
    for (const NodeType type : slot.contents) {
        // Grows before anything is placed, so the first content stands 120 from the cell's
        // position and the second 240. Content that builds nothing still uses its step.
        offset += kContentSpacing;
        if (ScrollMapNode* node = buildTerrainContent(slot, type, cell))
            node->setPositionX(node->getPositionX() + offset);
        // Every portal is guarded.
        if (isAnyOf(type, NodeType::group, NodeType::portal)) buildTerrainGroup(cell, slot.isBoss);
    }
}

// Null means that no single node stands here: a statue or dump on a level that is too easy, or a
// group, which buildTerrainSlot leaves to buildTerrainGroup.
ScrollMapNode* MapManager::buildTerrainContent(const terrainNode& slot, enumMapNodeType type, int cell) {
    switch (type) {
        case NodeType::statue:
        case NodeType::dump:
            if (drops().isFarTooEasy()) return nullptr;
            [[fallthrough]];
        case NodeType::trap:
        case NodeType::box:
        // Boxes and packs have no device list, so their unit is 0.
        case NodeType::pack: return createMapNode(m_dungeonType, type, cell, 0, getRandomDeviceId(type), kNoLevel);
        case NodeType::up_door:
        case NodeType::down_door: return createMapNode(m_dungeonType, type, cell, 0, 0, 0);
        case NodeType::control_door:
        case NodeType::portal: return createMapNode(m_dungeonType, type, cell, 0, slot.linkId, 0);
        default: return nullptr;
    }
}

void MapManager::buildTerrainGroup(int cell, bool isBoss) {
    UnitIds unitIds;
    if (isBoss) {
        // The result can be ignored: without a boss to draw, unitIds still holds an ordinary
        // group, and that one is placed.
        getRandomBossGroup(unitIds, EnumMonsterType::Boss);
    } else {
        getRandomMonsterGroup(unitIds, getEliteCountByDifficult());
    }

    std::vector<EnumMonsterType> ranks;
    for (const ScrollMapNode* member :
         insertGroupMonster(m_dungeonType, unitIds, cell, 0, m_entranceFloor->monster_lv)) {
        ranks.push_back(member->getMonsterQuality());
    }
    // The chest depends on the ranks of the members actually placed, so it is chosen after them. A
    // result of 0 means no chest.
    if (const int chest = drops().getMonsterChest(ranks))
        createMapNode(m_dungeonType, NodeType::chest, cell, 0, chest, 0);
}
