// The run file: one protobuf message and a newline. Heroes, items and the running battle are in the database.

#include <algorithm>

#include "android/scrollmap.pb.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/ItemGameObject.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TaskManager.h"

using namespace engine;
using namespace dungeon;

namespace {

// Endless runs have a file of their own, so saving one does not overwrite an ordinary run.
constexpr char kEndlessRunFile[] = "unlimited_map_info";

// The marks of a restore under way.
constexpr int kLastRestore = 1;
// The first attempt writes 2, an attempt after a death writes 1, and a finished restore writes 0.
constexpr int kFirstRestore = 2;

// Far beyond any real map, and small enough that no arithmetic on a stored number overflows.
constexpr int kMaxCell = MapManager::getCellIndex(MapManager::kFloorsPerKey, 9, 9);
// A key id gets multiplied by kFloorsPerKey to form a floor key, so it needs a limit as well.
constexpr int kMaxKeyId = 20'000;
constexpr int kMaxCoordinate = 20 * MapManager::kRoomWidth;
constexpr int kMaxSerial = 1'000'000;

// Positions lose their fractions here. Fields that belong to one node type are set for that type
// alone.
void writeNode(const ScrollMapNode& node, rogue::MapNode& record) {
    record.set_unit_id(node.getUnitId());
    record.set_type(static_cast<int>(node.getType()));
    record.set_level(node.getLevel());
    record.set_is_used(node.getIsUsed());
    record.set_is_unlocked(node.getIsUnlocked());
    record.set_x(static_cast<int>(node.getPositionX()));
    record.set_y(static_cast<int>(node.getPositionY()));
    record.set_cell_id(node.getCellId());
    record.set_origin_id(node.getOriginId());
    record.set_key_id(node.getKeyId());
    record.set_option(node.getOptionStr());
    // Leaving the slot out carries meaning: restoreFloor takes a monster without one, in the
    // battle's group, as a fighter.
    if (node.getType() == NodeType::group && !node.getIsChildInBattle())
        record.set_stand_slot(node.getMonsterStandSlot());
    if (node.getType() == NodeType::item) {
        record.set_count(node.getItemCount());
        record.set_quality(node.getItemQuality());
        record.set_luck(node.getItemLuck());
        record.set_penetration(node.getItemPenetration());
    }
}

// Splits the floor key into its two parts, which floorKeyOf joins again on loading. If
// kFloorsPerKey were 1000, key 3002 would be stored as key id 3 and floor 2.
void writeFloor(int floorKey, const MapManager::NodeList& nodes, rogue::FloorInfo& record) {
    record.set_floor(floorKey % MapManager::kFloorsPerKey);
    if (floorKey >= MapManager::kFloorsPerKey) record.set_key_id(floorKey / MapManager::kFloorsPerKey);
    record.set_node_count(static_cast<int>(nodes.size()));
    for (const ScrollMapNode* node : nodes) writeNode(*node, *record.add_nodes());
}

// The room is not stored but worked out from the cell id. Origin id, key id and stand slot have no
// place in the config, so restoreFloor sets them on the finished node.
MapNodeConfig configOf(const rogue::MapNode& record) {
    return {.type = static_cast<NodeType>(record.type()),
            .unitId = record.unit_id(),
            .level = record.level(),
            .count = record.count(),
            .quality = record.quality(),
            .luck = record.luck(),
            .penetration = record.penetration(),
            .isUsed = record.is_used(),
            .x = static_cast<float>(record.x()),
            .y = static_cast<float>(record.y()),
            .roomId = MapManager::getRoom(record.cell_id()),
            .isUnlocked = record.is_unlocked(),
            .cellId = record.cell_id(),
            .optionStr = record.option()};
}

// Both ends belong to the range.
bool within(int value, int least, int most) {
    return value >= least && value <= most;
}

// One number out of range is enough to have the whole run refused.
bool isSane(const rogue::MapNode& node) {
    return within(node.cell_id(), 0, kMaxCell) && within(node.key_id(), 0, kMaxKeyId) &&
           within(node.x(), -kMaxCoordinate, kMaxCoordinate) && within(node.stand_slot(), -1, battle::kGiantSlot);
}

// Garbled bytes can still parse. The screen needs the floor in view to exist, and numbers that it can count with.
bool isPlayable(const rogue::DungeonInfo& run) {
    // Starts as false, so a message without floors is refused too.
    bool hasCurrentFloor = false;
    for (const rogue::FloorInfo& floor : run.floors()) {
        // Has to come before floorKeyOf below, which calculates with these two numbers.
        if (!within(floor.floor(), 0, MapManager::kFloorsPerKey - 1) || !within(floor.key_id(), 0, kMaxKeyId))
            return false;
        if (!std::ranges::all_of(floor.nodes(), isSane)) return false;
        // One match is enough, but the loop goes on because the remaining floors still need
        // checking.
        hasCurrentFloor |= MapManager::floorKeyOf(floor.floor(), floor.key_id()) == run.current_floor();
    }
    return hasCurrentFloor && within(run.floor_count(), 1, MapManager::kFloorsPerKey) &&
           within(run.layer_x(), -kMaxCoordinate, kMaxCoordinate) && within(run.node_serial(), 0, kMaxSerial) &&
           within(run.group_serial(), 0, kMaxSerial);
}

// As soon as either side has nobody left, the run is saved as Exploring, and a restore then puts
// no monster back into a fight.
bool isBattleUndecided() {
    return control().isInBattle() && formation().getAliveCount(EnumCampMask::EnemyMask, false) > 0 &&
           formation().getAliveCount(EnumCampMask::HeroMask, true) > 0;
}

}  // namespace

// Must be called before anything reads m_savePath. loadLevelRows and tryLoadMapFile both see to
// that.
void MapManager::setScrollMapSavePath(bool ordinary) {
    m_savePath = files::writablePath() + (ordinary ? kRunFile : kEndlessRunFile);
}

bool MapManager::isSavePathFileExist() const {
    return files::exists(m_savePath);
}

// loadProtobufInfo removes exactly one newline. A message whose own last byte is a newline is
// therefore written with two and comes back whole.
void MapManager::saveProtobufInfo(const rogue::DungeonInfo& info, const std::string& path) {
    DBManager::getInstance()->writeWithStep(path, info.SerializeAsString() + '\n');
}

// ParsePartialFromString accepts a message that lacks required fields, so IsInitialized asks for
// them separately. A missing file yields no bytes, hence no floors, and fails in isPlayable. After
// a failure the message may be partly filled.
bool MapManager::loadProtobufInfo(rogue::DungeonInfo& info, const std::string& path) {
    DBManager::getInstance()->storeStep();
    std::string bytes = files::read(path).value_or("");
    if (bytes.ends_with('\n')) bytes.pop_back();
    return info.ParsePartialFromString(bytes) && info.IsInitialized() && isPlayable(info);
}

// Reads into a scratch message, so m_dungeonInfo and the nodes stay as they are. It answers only
// whether the file could be restored.
bool MapManager::tryLoadMapFile() {
    setScrollMapSavePath(!isEndless());
    rogue::DungeonInfo scratch;
    return loadProtobufInfo(scratch, m_savePath);
}

// Builds the message anew from the nodes in memory on each call. The tutorial is not saved.
void MapManager::saveScrollMap() {
    const ScrollFloorLayer* layer = m_MainScene ? m_MainScene->getCurrentFloorLayer() : nullptr;
    if (isTutorial() || !layer || !m_entranceFloor) return;

    rogue::DungeonInfo run;
    run.set_current_floor(layer->getFloorIndex());
    run.set_floor_count(m_FloorCount);
    run.set_hiding_room_count(static_cast<int>(m_hidingRooms.size()));
    run.set_layer_x(static_cast<int>(layer->getPositionX()));
    run.set_left_money(drops().getLeftMoney());
    run.set_left_water(drops().getLeftWater());
    run.set_level_type(m_entranceFloor->type);
    run.set_node_serial(m_nodeSerial);
    run.set_group_serial(m_groupSerial);
    for (const auto& [key, nodes] : m_DungeonContainer) {
        // In an endless run there is no way back down, and the floor above is built anew on every visit.
        if (!isEndless() || key == layer->getFloorIndex()) writeFloor(key, nodes, *run.add_floors());
    }
    saveProtobufInfo(run, m_savePath);
    // At the next start hasRunToRestore goes by this status, and restoreFloor uses it to decide
    // whether monsters were fighting.
    profile().saveQuitStatus(isBattleUndecided() ? enumQuitStatus::InBattle : enumQuitStatus::Exploring);
}

// Expects the level rows and the battle info to be loaded already. If the file is refused, the run
// stays without nodes, but m_dungeonInfo still exists.
void MapManager::restoreScrollMap() {
    // Dying in here once may be the phone's doing. After a second time the next start gives the run up.
    const bool diedBefore = KeyValueDAO::loadIntValue(key::kRestoreBegin) != 0;
    // The mark is set before the risky work and cleared on the last line. If the app dies in
    // between, it is still there at the next start.
    KeyValueDAO::saveIntValue(key::kRestoreBegin, diedBefore ? kLastRestore : kFirstRestore);
    DBManager::getInstance()->storeStep();

    clearNodes();
    m_hidingRooms.clear();
    m_dungeonInfo = std::make_unique<rogue::DungeonInfo>();
    rogue::DungeonInfo& run = *m_dungeonInfo;
    if (loadProtobufInfo(run, m_savePath)) {
        m_FloorCount = run.floor_count();
        // The serials go on from the saved values, so that nodes made from now on do not repeat
        // numbers already given out.
        m_nodeSerial = run.node_serial();
        m_groupSerial = run.group_serial();
        drops().setLeftMoney(run.left_money());
        drops().setLeftWater(run.left_water());
        if (isEndless()) m_CurrentUnmitedFloor = run.current_floor();
        for (const rogue::FloorInfo& floor : run.floors()) {
            restoreFloor(floor, profile().getQuitStatus() == enumQuitStatus::InBattle);
        }
    } else {
        // A failed parse can leave fields behind, and getSavedFloorKey and getSavedLayerX would
        // hand them out.
        run.Clear();
    }
    KeyValueDAO::saveIntValue(key::kRestoreBegin, 0);
}

// A hidden room gets its layer before its nodes are inserted. Ordinary floors need no such step
// here.
void MapManager::restoreFloor(const rogue::FloorInfo& floor, bool inBattle) {
    const bool isHidden = floor.key_id() != 0;
    if (isHidden) createHidingRoomLayer(floor.key_id(), floor.floor());

    for (const rogue::MapNode& record : floor.nodes()) {
        const MapNodeConfig config = configOf(record);
        const bool isMonster = config.type == NodeType::group;
        // A member that found no place in the battle was saved with its slot, and is still standing on the map.
        const bool isFighting = inBattle && isMonster && !record.has_stand_slot() &&
                                record.origin_id() / ScrollMapNode::kOriginsPerGroup == m_BattleGroupId;

        // The group is the quotient of the origin id. If kOriginsPerGroup were 100, origin 407
        // would belong to group 4 and fight only if m_BattleGroupId is 4.
        ScrollMapNode* node =
            ScrollMapNode::create(config, isFighting, isHidden ? enumDungeonType::HiddenRoom : m_dungeonType);
        // The stored id already contains its group, so the group passed here is 0.
        node->setOriginId(record.origin_id(), 0);
        node->setKeyId(floor.key_id());
        if (isMonster) node->setMonsterStandSlot(record.stand_slot());
        // Reported once for each node, whatever its count.
        if (config.type == NodeType::item && ItemObject::getItemType(config.unitId) == EnumItemType::Ordinary) {
            TaskManager::getInstance()->addDroppedItem(config.unitId);
        }
        insertMapNode(floorKeyOf(floor.floor(), floor.key_id()), node);
    }
}

// Gives 0 as long as no restore has been tried.
int MapManager::getSavedFloorKey() const {
    return m_dungeonInfo ? m_dungeonInfo->current_floor() : 0;
}

int MapManager::getSavedLayerX() const {
    return m_dungeonInfo ? m_dungeonInfo->layer_x() : 0;
}
