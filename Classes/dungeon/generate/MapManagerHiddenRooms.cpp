// A level's secrets: the hidden room, the black market, the hoard and the forge. A hidden room is a layer of its own,
// keyed by the cell of its entrance.

#include <algorithm>

#include "config/ids/Devices.h"
#include "config/ids/Levels.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollFloorLayer.h"

using namespace engine;
using namespace dungeon;

namespace {

// The test is "at or below", so level 7 is the first that can get any of the four kinds.
constexpr int kLastLevelWithoutSecrets = 6;
// Comes on top of the general limit: level 36 still has no forge, level 37 may have one.
constexpr int kLastLevelWithoutForge = 36;
constexpr float kHoardDifficulty = 2;

// The slots of the hidden room's layout.
constexpr std::array kFoodSlots{1, 2};
constexpr int kGuardSlot = 3;
constexpr int kChestSlot = 5;

}  // namespace

// Draws at random, so the same question may get another answer; ask once per object. Both doors
// are certain once the first test passes, while a draw below 0.2 turns a chest down and one below
// 0.1 a forge.
bool MapManager::wantsSpecialObject(enumMapNodeType type, int unitId) const {
    if (drops().isFarTooEasy() || getUnlockLevel() <= kLastLevelWithoutSecrets) return false;
    switch (type) {
        case NodeType::hide_door_in:
        case NodeType::black_market: return true;
        case NodeType::chest: return drops().getRelativeDifficult() >= kHoardDifficulty && random::unit() >= 0.2f;
        case NodeType::dump:
            return unitId == device::kForge && getUnlockLevel() > kLastLevelWithoutForge && random::unit() >= 0.1f;
        default: kit::report(formatText("randomInsertHidingRoom type:%d", type)); return false;
    }
}

// Looks only at nodes of the cell's own floor. A dump wants a cell with nothing in it; the other
// types put up with nodes that isOccupiedCell does not count, though a chest also keeps away from
// a controller.
bool MapManager::isFreeFor(int cell, enumMapNodeType type, int unitId) const {
    return cell != kNoCell && std::ranges::none_of(getNodes(getFloor(cell)), [&](const ScrollMapNode* node) {
               if (node->getCellId() != cell) return false;
               return type == NodeType::dump || isOccupiedCell(node->getType(), unitId) ||
                      (type == NodeType::chest && node->getType() == NodeType::controller);
           });
}

void MapManager::randomInsertHidingRoom(enumMapNodeType type, int unitId) {
    if (!wantsSpecialObject(type, unitId)) return;

    // A shuffled copy makes the first fitting cell a random choice and leaves the order of
    // m_validCells alone. If no cell fits, the object is silently left out.
    Cells cells = m_validCells;
    random::shuffle(cells);
    const auto cell = std::ranges::find_if(cells, [&](int candidate) { return isFreeFor(candidate, type, unitId); });
    if (cell == cells.end()) return;

    const bool isChest = type == NodeType::chest;
    // A chest ignores the caller's unitId and becomes the hoard chest.
    createMapNode(m_dungeonType, type, *cell, 0, isChest ? device::kHoardChest : unitId, isChest ? 0 : kNoLevel);
    if (type == NodeType::hide_door_in) createHidingRoom(*cell, getFloor(*cell));
}

// The layout comes from a fixed level id, not from the floor, so hidden rooms share one table row.
// It may be null, which createHidingRoom checks through getInfo().
ScrollFloorLayer* MapManager::createHidingRoomLayer(int keyId, int floor) {
    const baseLevelInfo* layout = GameData::getDungeonEntranceFloor(level::kHiddenRoom);
    return m_hidingRooms[keyId] = ScrollFloorLayer::create(floor, keyId, enumDungeonType::HiddenRoom, layout);
}

void MapManager::createHidingRoom(int entranceCell, int floor) {
    const baseLevelInfo* layout = createHidingRoomLayer(entranceCell, floor)->getInfo();
    if (!layout) return kit::report("the level table has no hidden room");

    // The room borrows the cell ids of its floor, and adds them to the free cells as any room does.
    createMapNodeFromStr(0, layout->room1, floor, enumDungeonType::HiddenRoom, entranceCell);
    createMapNodeFromStr(1, layout->room2, floor, enumDungeonType::HiddenRoom, entranceCell);

    // Both rooms must be laid by now: the exit and the walls are nodes that they file, and the
    // contents need the slots that they record.
    keepExitBetweenWalls(floorKeyOf(floor, entranceCell));
    generateHidingRoomContent(entranceCell);
}

void MapManager::keepExitBetweenWalls(int floorKey) {
    ScrollMapNode* exit = getMapNodeByType(floorKey, NodeType::hide_door_out);
    const ScrollMapNode* left = getWallByFloor(floorKey, true);
    const ScrollMapNode* right = getWallByFloor(floorKey, false);
    if (!exit || !left || !right) return kit::report("createHidingRoom leak of OutDoor LeftMargin RightMargin");

    // The left margin is the wider, since the party comes out in a row behind its leader.
    const float least = left->getPositionX() + 400;
    const float most = right->getPositionX() - 200;
    // std::clamp needs its lower bound not above the upper. Walls at 0 and 1000 allow 400 to 800;
    // walls at 0 and 500 would give 400 to 300, so the exit goes to the middle, 250.
    exit->setPositionX(least <= most ? std::clamp(exit->getPositionX(), least, most)
                                     : (left->getPositionX() + right->getPositionX()) / 2);
}

void MapManager::generateHidingRoomContent(int keyId) {
    std::vector<int> foods;
    GameData::getFoodByQuality(foods, std::min<int>(IQEpic, profile().getDropFoodQuality() + 1));
    for (const int slot : kFoodSlots) {
        if (!foods.empty()) createAtSlot(NodeType::item, slot, random::pick(foods), keyId);
    }

    UnitIds guards;
    int chest = device::kGoldChest;
    if (getRandomBossGroup(guards, EnumMonsterType::Elite)) {
        const bool isRoyal = random::unit() < 0.2f && profile().getDiffcultMode() != enumDifficultMode::Normal;
        chest = isRoyal ? device::kRoyalChest : device::kHoardChest;
    } else {
        // A failed getRandomBossGroup has already put an ordinary group into guards; without the
        // clear the next draw would be added to it.
        guards.clear();
        getRandomMonsterGroup(guards, 2);
    }
    if (const int cell = slotCell(kGuardSlot); cell >= 0) {
        insertGroupMonster(enumDungeonType::HiddenRoom, guards, cell, keyId, m_entranceFloor->monster_lv);
    }
    createAtSlot(NodeType::chest, kChestSlot, chest, keyId);
    // Slot numbers repeat from one hidden room to the next, so a later lookup must not find this
    // room's cells.
    m_locationMap.clear();
}
