// The room-layout language of hand-laid levels, and the free cells that every generator picks from.
//
// A room reads "left|middle|right". Each third lists entries joined with '#', and an entry is keyword(unit)[level]:
//     <|trap#chest(203)|group(20000:20100)

#include <algorithm>
#include <numeric>

#include "config/TextUtil.h"
#include "config/ids/Devices.h"
#include "dungeon/Services.h"
#include "dungeon/map/MapManager.h"
#include "tasks/TaskManager.h"

using namespace engine;
using namespace dungeon;

// One parsed entry: "chest(203)[5]" gives the keyword "chest", the unit "203" and the level 5. The
// unit stays text because a group lists several ids in it, where other entries have a single
// number.
struct MapManager::LayoutEntry {
    std::string keyword;
    std::string unit;
    int level;
    int cell;
    int place;  // how many entries stand before it in the cell
    enumDungeonType theme;
    int keyId;
};

namespace {

constexpr float kPlaceSpacing = 120;
constexpr float kMemberSpacing = 80;
// Level 9 still draws from the low dumps, level 10 from the high ones.
constexpr int kLastLowDumpLevel = 9;

// The cell walks wrap as if a floor had six rooms.
constexpr int kWalkRooms = 6;
constexpr int kWalkCells = kWalkRooms * MapManager::kCellsPerRoom;

// "group" and "random" share a node type, so placeLayoutGroup has to look at the keyword again to
// tell them apart. The string_view keys point at literals, which live as long as the program.
const std::map<std::string_view, NodeType> kKeywords = {
    {"group", NodeType::group},
    {"random", NodeType::group},
    {"chest", NodeType::chest},
    {"box", NodeType::box},
    {"pack", NodeType::pack},
    {"statue", NodeType::statue},
    {"tutorial", NodeType::tutorial},
    {"up_door", NodeType::up_door},
    {"down_door", NodeType::down_door},
    {"main_door", NodeType::main_door},
    {"barrier", NodeType::barrier},
    {"item", NodeType::item},
    {"control_door", NodeType::control_door},
    {"controller", NodeType::controller},
    {"trap", NodeType::trap},
    {"dump", NodeType::dump},
    {"portal", NodeType::portal},
    {"hide_door_in", NodeType::hide_door_in},
    {"hide_door_out", NodeType::hide_door_out},
    {"<", NodeType::left_wall},
    {">", NodeType::right_wall},
    {"slot", NodeType::slot},
};

}  // namespace

// ---- Layouts

enumMapNodeType MapManager::getMapNodeTypeByPrefix(std::string_view keyword) {
    // An unknown keyword comes back as a box. placeLayoutEntry therefore checks the table first,
    // or a misspelt entry would turn into a box.
    const auto found = kKeywords.find(keyword);
    return found == kKeywords.end() ? NodeType::box : found->second;
}

// Everything is emptied first because laying a room only adds to the nodes, free cells and slots.
// The monster lists must be filled before the rows are laid, since a "random" entry draws its
// group at once.
void MapManager::generateFixMapNode() {
    clearNodes();
    m_nodeSerial = m_groupSerial = 0;
    m_validCells.clear();
    m_locationMap.clear();
    if (!isTutorial()) setValidMonsterId(m_dungeonType);
    for (const baseLevelInfo* row : m_levelFloors) layOutFloor(*row, row->floor);
    m_totalRooms = caculateRoomCount(true);
}

void MapManager::layOutFloor(const baseLevelInfo& row, int floor) {
    int room = 0;
    // The room number goes up for an empty layout too, so the rooms after it keep their own cell
    // ids.
    for (const std::string& layout : row.rooms()) createMapNodeFromStr(room++, layout, floor, m_dungeonType);
}

// All cells of the room are entered as free before its entries are read, because placing an entry
// may take its cell out again.
void MapManager::createMapNodeFromStr(int room, const std::string& layout, int floor, enumDungeonType theme,
                                      int keyId) {
    // A room without a layout adds no free cells, so whatever is later drawn from m_validCells
    // cannot land in it.
    if (text::isNone(layout)) return;
    for (int location = 0; location < kCellsPerRoom; ++location)
        m_validCells.push_back(getCellIndex(floor, room, location));

    std::vector<std::string> thirds = text::split(layout, "|");
    // A layout with fewer bars than usual gets empty thirds, and one with more loses the surplus,
    // so the loop below can index every location.
    thirds.resize(kCellsPerRoom);
    for (int location = 0; location < kCellsPerRoom; ++location) {
        int place = 0;
        for (const std::string& entry : text::split(thirds[location], "#")) {
            // The keyword ends at the first bracket of either kind. An entry with none, such as
            // "<", is its own keyword, because substr accepts npos as "to the end".
            const bool tookPlace = placeLayoutEntry({.keyword = entry.substr(0, entry.find_first_of("[(")),
                                                     .unit = text::between(entry, "(", ")"),
                                                     .level = text::toInt(text::between(entry, "[", "]")),
                                                     .cell = getCellIndex(floor, room, location),
                                                     .place = place,
                                                     .theme = theme,
                                                     .keyId = keyId});
            // In "item(7)#chest(203)" the chest stands 120 to the right if the item is laid, and
            // at the item's place if it is not.
            if (tookPlace) ++place;
        }
    }
}

// False when the entry leaves its place to the next one.
bool MapManager::placeLayoutEntry(const LayoutEntry& entry) {
    // Tested before the table, which does not list this keyword; otherwise it would count as
    // unknown and use up a place.
    if (entry.keyword == "rare_slot") return false;
    // An unknown keyword builds nothing but keeps its place, so the entries behind it do not move
    // up.
    if (!kKeywords.contains(entry.keyword)) return true;

    const NodeType type = getMapNodeTypeByPrefix(entry.keyword);
    MapNodeConfig config = configAt(type, entry.cell, text::toInt(entry.unit), 1);
    enumDungeonType theme = entry.theme;
    switch (type) {
        // A group does not use the entry's place: its members line up from where
        // insertGroupMonster puts them.
        case NodeType::group: placeLayoutGroup(entry); return true;
        case NodeType::hide_door_in: return true;
        case NodeType::slot:
            // A slot makes no node. It records its cell under the number in brackets for slotCell
            // to find, and a second slot of the same number replaces the first.
            m_locationMap[config.unitId] = {config.unitId, entry.cell, getLoc(entry.cell), config.roomId};
            return true;
        case NodeType::item:
            // An item is laid only while a task needs it, and the drop is reported before the next
            // item entry asks. A refused item gives its place away.
            if (!TaskManager::getInstance()->isNeedToDropTaskItem(config.unitId)) return false;
            TaskManager::getInstance()->addDroppedItem(config.unitId);
            break;
        case NodeType::statue:
        case NodeType::dump:
        case NodeType::trap:
            // Traps stay however easy the level is; a statue or dump that is dropped here leaves a
            // gap.
            if (type != NodeType::trap && drops().isFarTooEasy()) return true;
            // Unit 0, as an entry may give it, asks for a random device of that type.
            if (config.unitId == 0) config.unitId = getRandomDeviceId(type);
            break;
        case NodeType::chest:
        case NodeType::box:
        case NodeType::pack:
            // Only these three take the level in square brackets; other nodes keep the 1 given
            // above. They are also filed under the level's own theme, even when they lie in a
            // hidden room.
            config.level = entry.level;
            theme = m_dungeonType;
            break;
        case NodeType::main_door:
            // A cell minus its location is the first cell of its room, so equal differences mean
            // the same room. For a door in cell 7 at location 1, cells 6, 7 and 8 all stop being
            // free.
            std::erase_if(m_validCells,
                          [&](int cell) { return cell - getLoc(cell) == entry.cell - getLoc(entry.cell); });
            break;
        default: break;
    }

    // Walls stay at the edge that their cell gives them, whatever is listed before them.
    if (!isAnyOf(type, NodeType::left_wall, NodeType::right_wall)) config.x += kPlaceSpacing * entry.place;
    fileNewNode(config, theme, entry.keyId);
    // Types that do not occupy their cell leave it free for later random objects.
    if (isOccupiedCell(type, 0)) eraseFirst(m_validCells, entry.cell);
    return true;
}

// For "random" the listed units are thrown away and a group is drawn without strengthening.
// Without an entrance floor the members get level 1.
void MapManager::placeLayoutGroup(const LayoutEntry& entry) {
    UnitIds unitIds = text::splitInts(entry.unit);
    if (entry.keyword == "random") {
        unitIds.clear();
        getRandomMonsterGroup(unitIds, 0);
    }
    const int level = m_entranceFloor ? m_entranceFloor->difficult_lv : 1;
    float offset = 0;
    for (ScrollMapNode* member : insertGroupMonster(entry.theme, unitIds, entry.cell, entry.keyId, level)) {
        // The shift is added to the position the member already has: the first stays, the second
        // moves 80, the third 160.
        member->setPositionX(member->getPositionX() + offset);
        offset += kMemberSpacing;
    }
}

// Slots are known only after the layout that declares them has been read and until m_locationMap
// is cleared. A missing slot is reported and gives -1, which callers must test before using the
// cell.
int MapManager::slotCell(int slot) const {
    const auto found = m_locationMap.find(slot);
    if (found != m_locationMap.end()) return found->second.cellId;
    kit::report(formatText("the layout has no slot(%d)", slot));
    return -1;
}

// A key other than 0 means a hidden room and selects its theme. Returns null when the layout lacks
// the slot.
ScrollMapNode* MapManager::createAtSlot(enumMapNodeType type, int slot, int unitId, int keyId, int level) {
    const int cell = slotCell(slot);
    if (cell < 0) return nullptr;
    return createMapNode(keyId != 0 ? enumDungeonType::HiddenRoom : m_dungeonType, type, cell, keyId, unitId, level);
}

// Types without a list of devices, such as box and pack, get 0.
int MapManager::getRandomDeviceId(enumMapNodeType type) const {
    switch (type) {
        case NodeType::statue: return random::pick(device::kStatues);
        case NodeType::trap: return random::pick(device::kTraps);
        case NodeType::dump:
            return getUnlockLevel() > kLastLowDumpLevel ? random::pick(device::kHighDumps)
                                                        : random::pick(device::kLowDumps);
        default: return 0;
    }
}

void MapManager::randomInsertMapNode(int packCount, int boxCount) {
    Cells cells = m_validCells;
    // Also keeps the remainder below from dividing by zero.
    if (cells.empty()) return;
    random::shuffle(cells);
    for (int i = 0; i < packCount + boxCount; ++i) {
        // With more objects than cells the list is used again: with 4 cells, the fifth object
        // joins the first. Packs are handed out before boxes.
        createMapNode(m_dungeonType, i < packCount ? NodeType::pack : NodeType::box, cells[i % cells.size()], 0, 0,
                      kNoLevel);
    }
}

// ---- Free cells

void MapManager::initAssistData(int floors, int rooms) {
    m_validCells.clear();
    m_floorCells.clear();
    m_floorMiddleCells.clear();
    for (int floor = 0; floor < floors; ++floor) {
        for (int index = 0; index < rooms * kCellsPerRoom; ++index) {
            // The index runs along the floor: at three cells a room, 7 is room 2, location 1.
            const int cell = getCellIndex(floor, index / kCellsPerRoom, index % kCellsPerRoom);
            m_validCells.push_back(cell);
            m_floorCells[floor].push_back(cell);
            if (isMiddle(cell)) m_floorMiddleCells[floor].push_back(cell);
        }
    }
}

bool MapManager::isValidCell(int cell) const {
    return contains(m_validCells, cell);
}

// The three lists overlap, so the cell has to leave them all, or a later draw could still return
// it.
void MapManager::excludeCell(int cell) {
    eraseFirst(m_validCells, cell);
    eraseFirst(m_floorCells[getFloor(cell)], cell);
    eraseFirst(m_floorMiddleCells[getFloor(cell)], cell);
}

// Works on a copy and reserves nothing; a caller that uses the cell must call excludeCell itself.
// Gives kNoCell when the exclusions leave nothing.
int MapManager::getRandomCell(int floor, const Cells& excluded, bool middleOnly) {
    Cells cells = (middleOnly ? m_floorMiddleCells : m_floorCells)[floor];
    for (const int cell : excluded) eraseFirst(cells, cell);
    return cells.empty() ? kNoCell : random::pick(cells);
}

// The free cell nearest to `length` cells right of `cell`, wrapping at the end of the floor.
int MapManager::getValidCellByLength(int cell, const Cells& excluded, int length, bool middleOnly) const {
    // At three cells a room the walk covers 18 cells and the search tries 73 offsets, up to 36 on
    // either side of the wanted one.
    for (int attempt = 0; attempt <= 4 * kWalkCells; ++attempt) {
        const int miss = attempt % 2 == 1 ? (attempt + 1) / 2 : -attempt / 2;  // 0, 1, -1, 2, -2...
        const int offset = getLoc(cell) + length + miss;
        int room = getRoom(cell) + offset / kCellsPerRoom;
        if (room >= kWalkRooms) room %= kWalkRooms - 1;
        // Division rounds towards zero, so an offset of -1 gives quotient 0 and remainder -1,
        // which is no location. The remainder has to be tested as well as the room.
        if (room < 0 || offset % kCellsPerRoom < 0) continue;

        const int candidate = getCellIndex(getFloor(cell), room, offset % kCellsPerRoom);
        // The walk may name a room that this floor does not have; such a cell is not in
        // m_validCells and fails here.
        if (isValidCell(candidate) && !contains(excluded, candidate) && (!middleOnly || isMiddle(candidate))) {
            return candidate;
        }
    }
    return kNoCell;
}

// Relies on a room's three cells having consecutive ids: cell 7 at location 1 gives 6, 7 and 8.
MapManager::Cells MapManager::cellsOfRoom(int cell) {
    const int first = cell - getLoc(cell);
    return {first, first + 1, first + 2};
}

// A pick closes its whole room to the rest of the batch.
bool MapManager::pickForBatch(CellBatch& batch, int floor) {
    const int cell = getRandomCell(floor, batch.excluded, batch.middleOnly);
    if (cell == kNoCell) return false;
    std::ranges::copy(cellsOfRoom(cell), std::back_inserter(batch.excluded));
    batch.picked.push_back(cell);
    // Only the picked cell leaves the shared lists. Its two neighbours are barred through
    // batch.excluded alone.
    excludeCell(cell);
    return true;
}

// Floors are drawn without repetition, so each gets at most one more pick. A floor with no cell
// left is passed over and its share is lost.
void MapManager::selectPartOfFloor(CellBatch& batch, int count) {
    if (count <= 0) return;
    std::vector<int> floors(m_FloorCount);
    std::iota(floors.begin(), floors.end(), 0);
    random::shuffle(floors);
    for (int i = 0; i < std::min(count, m_FloorCount); ++i) pickForBatch(batch, floors[i]);
}

// An even share on every floor, and the rest on floors drawn at random.
// A run without floors gets nothing.
MapManager::Cells MapManager::getBatchRandomCell(int count, Cells& excluded, bool middleOnly) {
    CellBatch batch{{}, excluded, middleOnly};
    // Must come before the divisions below. With 3 floors a count of 7 gives two picks to each and
    // one to a random floor.
    if (m_FloorCount <= 0) return batch.picked;
    for (int floor = 0; floor < m_FloorCount; ++floor) {
        for (int i = 0; i < count / m_FloorCount; ++i) {
            if (!pickForBatch(batch, floor)) break;  // a low tower runs out of rooms
        }
    }
    selectPartOfFloor(batch, count % m_FloorCount);
    return batch.picked;
}

// The same shares, but each floor's cells follow its first at even distances.
MapManager::Cells MapManager::getBatchMonsterCell(int count, Cells& excluded, bool middleOnly) {
    CellBatch batch{{}, excluded, middleOnly};
    if (m_FloorCount <= 0) return batch.picked;
    const int perFloor = count / m_FloorCount;
    const int rest = count % m_FloorCount;
    for (int floor = 0; floor < m_FloorCount && perFloor > 0; ++floor) pickForBatch(batch, floor);

    // Holds the last cell reached on each floor. The loop below changes it by reference, so every
    // pass steps on from the one before.
    Cells latest = batch.picked;
    for (int pass = 1; pass < perFloor; ++pass) {
        for (int& cell : latest) {
            // For 7 groups on 3 floors, perFloor is 2 and rest is 1, so the step is 18 / 3 = 6
            // cells, or two rooms. The extra share leaves room for a floor that gets one of the
            // rest.
            const int next = getValidCellByLength(cell, {}, kWalkCells / (perFloor + (rest > 0 ? 1 : 0)), false);
            // The floor keeps its old cell and tries again from there in the next pass.
            if (next == kNoCell) continue;
            cell = next;
            batch.picked.push_back(cell);
            excludeCell(cell);
        }
    }
    selectPartOfFloor(batch, rest);
    return batch.picked;
}
