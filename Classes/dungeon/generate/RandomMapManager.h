#pragma once

#include <deque>
#include <map>
#include <vector>

#include "dungeon/map/DungeonEnums.h"

// One third of a room in a generated terrain.
struct terrainNode {
    static constexpr int kNoZone = -1;

    int floor = 0;
    int slotIndex = 0;  // room * 3 + location
    enumMapNodeType type = enumMapNodeType::slot;
    bool reached = false;  // reachable from the main door; later the visited mark of the segment walk
    int zoneId = kNoZone;
    int linkId = 0;  // shared by a door and its controller, or by the two ends of a portal
    terrainNode* partner = nullptr;
    std::vector<enumMapNodeType> contents;  // the objects to build here, in order
    bool isBoss = false;
};

// Gives `zone` to the closed zone around `row[index]`, an empty slot without one: returns that slot, then the empty
// slots without a zone on its left from the nearest on, then those on its right. Nothing when the slot is not such.
std::vector<terrainNode*> claimClosedZone(std::vector<terrainNode>& row, int index, int zone);

enum class EnumZoneStatus { ZoneNotReached, ZoneReached, ZoneAny };

// Lays out a random level as plain records. Barriers cut the floors into zones; stairs, control doors and portals join
// the zones up again; the result is cut into segments, over which monsters and loot are spread.
class RandomMapManager {
public:
    using Row = std::vector<terrainNode>;

    static RandomMapManager* getInstance();

    // `walls`, `controllers` and `portals` are wishes: a small map gets fewer.
    void generateTerrain(float floors, float rooms, int walls, int controllers, int portals,
                         enumLevelCompleteType goal);
    void clearMap();
    const std::map<int, Row>& getFloorSlots() const { return m_floorSlots; }

private:
    using Slots = std::vector<terrainNode*>;
    struct Segment {
        Slots slots;    // in walking order
        int score = 0;  // how much has been put here
    };
    using SegmentTable = std::deque<Segment>;
    struct ScoreBand {
        int min;
        int max;
    };
    enum Direction { Left = -1, Right = 1 };

    // Grid, barriers and the main door
    void buildGrid();
    terrainNode& slotAt(int floor, int index) { return m_floorSlots.at(floor).at(index); }
    terrainNode& beside(const terrainNode& slot, int step) { return slotAt(slot.floor, slot.slotIndex + step); }
    terrainNode* getRandomSlot(int floor, int margin, int barrierDistance, EnumZoneStatus status);
    std::vector<int> floorNumbers() const;
    void createWallSlot(int count);
    void createMainDoor();
    void foldPassagesIntoContents();

    // Zones and stairs
    void detectZoom(terrainNode& start, bool upAllowed, bool downAllowed);
    void detectSide(terrainNode& start, Direction direction, Slots& zone);
    terrainNode* stairsTarget(const terrainNode& from, int floorStep);
    terrainNode& buildStairs(terrainNode& from, int floorStep);
    void detectBlockZoom(terrainNode& slot);
    void openZone(int zone);
    void mergeDeadZoom(int from, int into);
    void joinZone(int zone, const terrainNode& neighbour);
    void linkClosedZones();
    bool linkByStairs(int zone);
    void linkByBreakingBarrier(int zone);

    // Control doors and portals
    void createController(int count);
    void joinZonesAtDoor(terrainNode& door);
    void createPortal(int count);

    // Segments
    void seekKeyZoom(terrainNode& start, int depth);
    void seekSide(terrainNode& start, Direction direction, int depth, bool continuing);
    terrainNode* otherEnd(const terrainNode& slot);
    static bool isZoomWithSpace(const Slots& slots);
    void checkFarestZoom(Segment& segment, int depth);
    std::vector<Segment*> allSegments();

    // Content
    static int getScoreByNodeType(enumMapNodeType type);
    terrainNode* selectSlot(Segment& segment, enumMapNodeType type);
    void selectZoom(int& remaining, ScoreBand band, bool keyTables, enumMapNodeType type);
    terrainNode* setBossTerrain(int extraScore);
    void createMonster(int count);
    void createTrap(int count);
    void createDevice(int count, enumMapNodeType type);
    void createBox(int count, enumMapNodeType type);

    // Rows are never resized once built: everything else points into them.
    std::map<int, Row> m_floorSlots;
    int m_lastSlot = 0;
    int m_lastFloor = 0;
    int m_totalRooms = 0;
    terrainNode* m_mainDoorSlot = nullptr;
    Slots m_barrierSlots;

    int m_zoneCounter = 0;
    std::map<int, bool> m_zoneOpen;
    std::map<int, Slots> m_closedZoneSlots;

    // Key segments end at a passage, end segments at a wall.
    SegmentTable m_keyLeftSegments;
    SegmentTable m_keyRightSegments;
    SegmentTable m_endLeftSegments;
    SegmentTable m_endRightSegments;
    Segment* m_farthestSegment = nullptr;
    Segment* m_farthestTieSegment = nullptr;
    int m_farthestDepth = 0;
    std::map<int, int> m_roomMonsterCount;
};
