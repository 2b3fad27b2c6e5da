// The node tables: where objects stand, and how they are found, paired and removed.

#include "dungeon/map/MapManager.h"

#include <algorithm>

#include "android/scrollmap.pb.h"
#include "battle/actor/RoundActor.h"
#include "config/ids/Devices.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "dungeon/scene/ScrollMapScene.h"

using namespace engine;
using namespace dungeon;

namespace {

// The centres of a room's three cells: half a cell width, then one width further each time (227,
// 227 + 454, 227 + 908).
constexpr std::array<float, MapManager::kCellsPerRoom> kLocationX{227, 681, 1135};
constexpr int kCellWidth = 454;
constexpr int kMiniMapDivisor = 17;
constexpr float kWallClearance = 200;

// Whatever stands lower on the screen is nearer, and drawn later.
constexpr int kDepthOrigin = 1000;
constexpr int kHeroDepthBias = 5;
constexpr int kItemDepthBias = 50;

std::unique_ptr<MapManager> instance;

float groundLineOf(NodeType type, bool endless) {
    using enum enumMapNodeType;
    if (isAnyOf(type, group, item, trap)) return 270;
    if (isAnyOf(type, statue, dump, black_market)) return 280;
    // Must come before the test for doors in general, which would otherwise put this door at 260.
    if (type == down_door && endless) return 300;
    if (isAnyOf(type, up_door, down_door, main_door, exit_door, hide_door_in, hide_door_out)) return 260;
    return isAnyOf(type, tutorial, slot) ? 0 : 230;
}

void linkBothWays(ScrollMapNode* a, ScrollMapNode* b) {
    a->addLinkNode(b);
    b->addLinkNode(a);
}

using Nodes = std::vector<ScrollMapNode*>;

// Pairs an up door with the down door one floor higher in the same room and location: the one in
// cell 121 needs a down door in cell 221. Unequal numbers are only reported, and the doors that do
// match are still linked.
void linkStairs(const Nodes& ups, const Nodes& downs) {
    if (ups.size() != downs.size()) kit::report("complementMapNode:: downDoors.size() != upDoors.size()");
    for (ScrollMapNode* up : ups) {
        const int cellAbove = up->getCellId() + MapManager::getCellIndex(1, 0, 0);
        const auto down = std::ranges::find(downs, cellAbove, &ScrollMapNode::getCellId);
        if (down == downs.end()) {
            kit::report("upDoors");
        } else {
            linkBothWays(up, *down);
        }
    }
}

// Door and controller ids run in parallel: the third control door belongs to the third controller
// id. The link goes one way, from controller to door, and the inner loop does not stop at a match,
// so several controllers may work the same door.
void linkControllers(const Nodes& doors, const Nodes& controllers) {
    for (ScrollMapNode* door : doors) {
        const int controllerId = door->getUnitId() - device::kFirstControlDoor + device::kFirstController;
        bool linked = false;
        for (ScrollMapNode* controller : controllers) {
            if (controller->getUnitId() != controllerId) continue;
            controller->addLinkNode(door);
            linked = true;
        }
        if (!linked) kit::report("controlDoors");
    }
}

// Portals pair up by equal unit id. The list is taken by value because it is used up here: of
// three portals with one id, the first two are linked and the third is reported and stays
// unlinked.
void linkPortals(Nodes portals) {
    while (!portals.empty()) {
        ScrollMapNode* first = portals.front();
        // Taken out before the search, or the portal would find itself as its partner.
        portals.erase(portals.begin());
        const auto partner = std::ranges::find(portals, first->getUnitId(), &ScrollMapNode::getUnitId);
        if (partner == portals.end()) {
            kit::report("portalDoors");
            continue;
        }
        linkBothWays(first, *partner);
        portals.erase(partner);
    }
}

}  // namespace

MapManager* MapManager::getInstance() {
    if (!instance) instance = std::make_unique<MapManager>();
    return instance.get();
}

// Pointers obtained from getInstance before this call dangle afterwards.
void MapManager::destroy() {
    instance.reset();
}

MapManager::MapManager() : m_MapScale(static_cast<int>(ui().getWidthScale() * kMiniMapDivisor)) {
    setScrollMapSavePath(true);
}

MapManager::~MapManager() {
    clearNodes();
}

// Links run from node to node and often both ways, so they are cut on every floor while the
// container still holds all the nodes, and only then is the container emptied.
void MapManager::clearNodes() {
    for (const auto& [key, nodes] : m_DungeonContainer) {
        for (ScrollMapNode* node : nodes) node->clearLinkNodes();
    }
    m_DungeonContainer.clear();
}

// ---- Cells

int MapManager::getRoomLocByPos(const Vec2& position) {
    // Three cells of 454 cover 1362 of the room's 1363 units, so x = 1362 would give 3 without the
    // clamp. x = 2000 lies 637 into room 1 and gives 1. A negative x comes out as 0.
    return std::clamp(static_cast<int>(position.x) % kRoomWidth / kCellWidth, 0, kCellsPerRoom - 1);
}

// Walls ignore the location and stand on the room's edges; anything else stands at the centre of
// its cell. For cell 231 a chest gets x = 3 * 1363 + 681 = 4770 and y = 230, and a left wall x =
// 4089.
Vec2 MapManager::getNodeMapPosByCellid(enumMapNodeType type, int cell) const {
    const float inRoom = type == NodeType::left_wall    ? 0
                         : type == NodeType::right_wall ? kRoomWidth
                                                        : kLocationX[std::clamp(getLoc(cell), 0, kCellsPerRoom - 1)];
    return {getRoom(cell) * kRoomWidth + inRoom, groundLineOf(type, isEndless())};
}

// The types that spreadSharedCells may shift off the centre of their cell.
bool MapManager::isMapNodeMovable(enumMapNodeType type) {
    using enum enumMapNodeType;
    return isAnyOf(type, group, chest, box, barrier);
}

bool MapManager::isOccupiedCell(enumMapNodeType type, int unitId) {
    using enum enumMapNodeType;
    // Of the dumps, only the forge claims its cell.
    if (type == dump) return unitId == device::kForge;
    return isAnyOf(type, statue, up_door, down_door, main_door, exit_door, barrier, control_door, portal, hide_door_in,
                   hide_door_out, left_wall, right_wall, black_market);
}

// ---- Drawing order

void MapManager::setMapNodeZorder(ScrollMapNode* node) {
    using enum enumMapNodeType;
    const NodeType type = node->getType();
    const int depth = static_cast<int>(kDepthOrigin - node->getPositionY());
    if (isAnyOf(type, group, chest, box, pack, controller, trap, dump)) {
        node->setLocalZOrder(depth);
    } else if (type == item) {
        // The bias puts an item in front of objects that stand less than 50 units lower.
        node->setLocalZOrder(depth + kItemDepthBias);
    } else if (isAnyOf(type, barrier, control_door)) {
        node->setLocalZOrder(kForegroundZOrder);
    } else if (!isAnyOf(type, tutorial, slot, guide_point)) {
        // The backdrop: doors, walls and portals lie at 0 and a statue just above them. The three
        // types excluded here keep whatever order they have.
        node->setLocalZOrder(type == statue ? 1 : 0);
    }
}

void MapManager::updateHeroZoder() {
    if (!m_MainScene) return;
    for (RoundActor* hero : m_MainScene->heroList) {
        const int depth = static_cast<int>(kDepthOrigin + kHeroDepthBias - hero->getPositionY());
        // Among heroes at the same height the lower slot is drawn in front. At y = 270 the hero in
        // slot 2 gets 1005 - 270 - 2 = 733, against 730 for a monster at that height.
        hero->setLocalZOrder(depth - hero->getStandingSlot());
    }
}

// ---- Queries

const MapManager::NodeList& MapManager::getNodes(int floorKey) const {
    // The result is a reference, so a missing floor needs an empty list that outlives the call.
    // The lookup uses find, since a query must not add floors to the container.
    static const NodeList kNone;
    const auto found = m_DungeonContainer.find(floorKey);
    return found == m_DungeonContainer.end() ? kNone : found->second;
}

// With several objects of the type on the floor, the one filed first is returned.
ScrollMapNode* MapManager::getMapNodeByType(int floorKey, enumMapNodeType type) const {
    for (ScrollMapNode* node : getNodes(floorKey)) {
        if (node->getType() == type) return node;
    }
    return nullptr;
}

ScrollMapNode* MapManager::getMainDoor() const {
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (ScrollMapNode* door = getMapNodeByType(key, NodeType::main_door)) return door;
    }
    kit::report("getMainDoor failed");
    return nullptr;
}

ScrollMapNode* MapManager::getWallByFloor(int floorKey, bool left) const {
    return getMapNodeByType(floorKey, left ? NodeType::left_wall : NodeType::right_wall);
}

// Matches on the origin id that insertGroupMonster gives each member; the unit id would not do, as
// a group can hold the same monster twice.
ScrollMapNode* MapManager::getMapNodeByActor(const RoundActor* actor, int floorKey) const {
    for (ScrollMapNode* node : getNodes(floorKey)) {
        if (node->getType() == NodeType::group && node->getOriginId() == actor->getOriginId()) return node;
    }
    return nullptr;
}

ScrollFloorLayer* MapManager::getHidingRoom(int keyId) const {
    const auto found = m_hidingRooms.find(keyId);
    return found == m_hidingRooms.end() ? nullptr : found->second.get();
}

// Hidden rooms do not count: the party may never find them.
int MapManager::getMonsterCount(bool bossOnly) const {
    std::ptrdiff_t count = 0;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        // The map is sorted by key, and a hidden room with key 1 on floor 2 is filed under 1002,
        // so nothing after the first key of 1000 or more is an ordinary floor.
        if (key >= kFloorsPerKey) break;
        count += std::ranges::count_if(nodes, [bossOnly](const ScrollMapNode* node) {
            return node->getType() == NodeType::group &&
                   (!bossOnly || node->getMonsterQuality() == EnumMonsterType::Boss);
        });
    }
    return static_cast<int>(count);
}

// Unlike getMonsterCount, this takes in the hidden rooms.
int MapManager::getMoneyCarrierCount() const {
    std::ptrdiff_t count = 0;
    for (const auto& [key, nodes] : m_DungeonContainer)
        count += std::ranges::count_if(nodes, DropsManager::isMoneyCarrier);
    return static_cast<int>(count);
}

// ---- Adding and removing

void MapManager::insertMapNode(int floorKey, ScrollMapNode* node) {
    m_DungeonContainer[floorKey].push_back(node);
}

// The key id is set before the node is filed, because the floor key of an object in a hidden room
// depends on it.
ScrollMapNode* MapManager::fileNewNode(const MapNodeConfig& config, enumDungeonType theme, int keyId) {
    ScrollMapNode* node = ScrollMapNode::create(config, false, theme);
    node->setKeyId(keyId);
    setMapNodeZorder(node);
    insertMapNode(node->getFloorKey(), node);
    return node;
}

MapNodeConfig MapManager::configAt(enumMapNodeType type, int cell, int unitId, int level) const {
    const Vec2 position = getNodeMapPosByCellid(type, cell);
    return {.type = type,
            .unitId = unitId,
            .level = level,
            .x = position.x,
            .y = position.y,
            .roomId = getRoom(cell),
            .cellId = cell};
}

ScrollMapNode* MapManager::createMapNode(enumDungeonType theme, enumMapNodeType type, int cell, int keyId, int unitId,
                                         int level) {
    // Key 0 means an ordinary floor, which the hidden room theme may not use. A wrong key is only
    // reported: the node is still created and filed under it.
    if (theme == enumDungeonType::HiddenRoom && keyId <= 0) {
        kit::report("keyid need > 0");
    } else if (keyId < 0) {
        kit::report("keyid need >= 0");
    }
    return fileNewNode(configAt(type, cell, unitId, level), theme, keyId);
}

MapManager::NodeList MapManager::insertGroupMonster(enumDungeonType theme, const UnitIds& unitIds, int cell, int keyId,
                                                    int level) {
    ++m_groupSerial;
    NodeList members;
    for (const int unitId : unitIds) {
        // A 0 is an empty place and the others close up: {12, 0, 15} puts unit 12 in slot 0 and
        // unit 15 in slot 1, because the slot is the number of members so far.
        if (unitId == 0) continue;
        ScrollMapNode* member = createMapNode(theme, NodeType::group, cell, keyId, unitId, level);
        member->setMonsterStandSlot(static_cast<int>(members.size()));
        member->setOriginId(takeNodeSerial(), m_groupSerial);
        members.push_back(member);
    }
    return members;
}

// The serial wraps, or a long endless run would carry it over into the group number.
int MapManager::takeNodeSerial() {
    return m_nodeSerial++ % ScrollMapNode::kOriginsPerGroup;
}

// Looks through every floor instead of relying on the node's own floor key. The room check only
// reports, and items are exempt from it. The file is written after the removal, so that it no
// longer contains the node.
void MapManager::delMapNode(ScrollMapNode* node, bool save) {
    if (node->getType() != NodeType::item && getRoom(node->getCellId()) != node->getRoomId()) {
        kit::report(formatText("node->getRoomId() != roomid type[%d]", node->getType()));
    }
    for (auto& [key, nodes] : m_DungeonContainer) {
        if (!eraseFirst(nodes, node)) continue;
        if (save) saveScrollMap();
        return;
    }
    kit::report(formatText("can not find node[%d]", node->getType()));
}

// Takes the monsters off the screen as well as out of the tables, but does not write the run file.
void MapManager::clearMapMonster(int floorKey) {
    for (auto& [key, nodes] : m_DungeonContainer) {
        if (floorKey != -1 && key != floorKey) continue;
        std::erase_if(nodes, [](ScrollMapNode* node) {
            if (node->getType() != NodeType::group) return false;
            node->removeFromParent();
            return true;
        });
    }
}

// ---- Finishing a map

void MapManager::correctLocation() {
    // Spreading comes first because it can push a container towards a wall; the second step then
    // pulls it back. In the other map modes objects are only spread.
    spreadSharedCells();
    if (!isAnyOf(m_MapMode, enumMapMode::Fixed, enumMapMode::Random, enumMapMode::Tower)) return;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (key >= 0) keepClearOfWalls(nodes);
    }
}

void MapManager::spreadSharedCells() {
    constexpr float kSpacing = 60;
    std::array containerLift{0, 5, 10, 15, 20};
    std::array monsterLift{-12, -4, 4, 12};
    random::shuffle(containerLift);
    random::shuffle(monsterLift);

    // A hidden room reuses the cell ids of its floor, and shares their crowds.
    std::map<int, Nodes> crowds;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (key < 0) continue;
        for (ScrollMapNode* node : nodes) {
            if (isMapNodeMovable(node->getType())) crowds[node->getCellId()].push_back(node);
        }
    }
    for (const auto& [cell, crowd] : crowds) {
        // An object alone in its cell keeps its position.
        if (crowd.size() < 2) continue;
        // From the ground line: an endless run spreads its floors again at every visit, and they must not creep.
        const Vec2 origin{crowd.front()->getPositionX(), groundLineOf(crowd.front()->getType(), isEndless())};
        for (int i = 0; i < std::ssize(crowd); ++i) {
            // Monsters queue up to the right; anything else goes to either side in turn.
            const int k = i % static_cast<int>(monsterLift.size());
            const bool isMonster = crowd[i]->getType() == NodeType::group;
            // For k = 0, 1, 2, 3 monsters stand 0, 60, 120 and 180 to the right, and containers at
            // 0, -60, 60 and -120. The first of a crowd never leaves its x, which is the origin.
            // The index runs over the whole crowd, whatever its mix, and the fifth object starts
            // again at the first place.
            const int steps = isMonster ? k : k % 2 == 0 ? k / 2 : -(k / 2 + 1);
            crowd[i]->setPosition(origin + Vec2(kSpacing * steps, isMonster ? monsterLift[k] : containerLift[k]));
            // The drawing order follows from y, which has just changed.
            setMapNodeZorder(crowd[i]);
        }
    }
}

// The walls are those of the object's floor, also for the objects of a hidden room.
void MapManager::keepClearOfWalls(const NodeList& nodes) {
    const ScrollMapNode* left = nullptr;
    const ScrollMapNode* right = nullptr;
    for (ScrollMapNode* node : nodes) {
        if (isAnyOf(node->getType(), NodeType::left_wall, NodeType::right_wall)) continue;
        // The nodes of one list share a floor, so its walls are looked up once. If one is missing,
        // the search repeats for each node and only the side that has a wall is limited.
        if (!left || !right) {
            left = getWallByFloor(getFloor(node->getCellId()), true);
            right = getWallByFloor(getFloor(node->getCellId()), false);
        }
        if (!node->IsBgDoor() && !isAnyOf(node->getType(), NodeType::chest, NodeType::box, NodeType::pack)) continue;
        // With the left wall at 0, a chest spread from 227 to 167 is moved back to 200. The right
        // wall is applied second and wins if the two limits conflict.
        if (left) node->setPositionX(std::max(node->getPositionX(), left->getPositionX() + kWallClearance));
        if (right) node->setPositionX(std::min(node->getPositionX(), right->getPositionX() - kWallClearance));
    }
}

// Needs every node to be filed already, since it pairs what it finds in the container. Stairs,
// controllers and portals are linked on ordinary floors only; a hidden room is reached just
// through its entrance.
void MapManager::complementMapNode() {
    std::map<NodeType, Nodes> byType;
    for (const auto& [key, nodes] : m_DungeonContainer) {
        if (key >= kFloorsPerKey) break;
        for (ScrollMapNode* node : nodes) byType[node->getType()].push_back(node);
    }

    // Indexing the map yields an empty list for a type that the level lacks, so the linking
    // functions then have nothing to do.
    linkStairs(byType[NodeType::up_door], byType[NodeType::down_door]);
    if (byType[NodeType::control_door].size() != byType[NodeType::controller].size()) {
        kit::report(formatText("groupid[%d] controlDoors.size() != controllers.size()",
                               m_entranceFloor ? m_entranceFloor->groupid : 0));
    }
    linkControllers(byType[NodeType::control_door], byType[NodeType::controller]);
    linkPortals(byType[NodeType::portal]);

    for (ScrollMapNode* entrance : byType[NodeType::hide_door_in]) {
        // The key of a hidden room is the cell id of its entrance: an entrance in cell 231 on
        // floor 2 leads to floor key 2 + 231 * 1000 = 231002, where the way out is filed.
        const int roomKey = floorKeyOf(entrance->getFloor(), entrance->getCellId());
        if (ScrollMapNode* exit = getMapNodeByType(roomKey, NodeType::hide_door_out)) {
            linkBothWays(entrance, exit);
        } else {
            kit::report("canot find hideRoom layer");
        }
    }
}
