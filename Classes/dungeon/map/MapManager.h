#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/LoadQueue.h"
#include "battle/BattleTypes.h"
#include "dungeon/map/DungeonEnums.h"
#include "dungeon/map/ScrollMapNode.h"
#include "engine/Engine.h"

class ItemObject;
class RoundActor;
class ScrollFloorLayer;
class ScrollMapScene;
struct baseLevelInfo;
struct terrainNode;
namespace rogue {
class DungeonInfo;
class FloorInfo;
}  // namespace rogue

// A place that a room layout marks with slot(n).
struct LocationData {
    int id = 0;
    int cellId = 0;
    int location = 0;
    int roomId = 0;
};

// The run in progress: its floors and their objects, how they are generated, and how they are saved.
//
// A floor is a strip of rooms, each a screen wide and cut into three cells. A cell id reads floor, room, location in
// decimal: 231 is the middle of room 3 on floor 2. Objects are filed by floor key, which is the floor number plus a
// thousand times the key of a hidden room.
class MapManager {
public:
    using NodeList = engine::RefVector<ScrollMapNode>;
    using Cells = std::vector<int>;
    using UnitIds = std::vector<int>;

    static constexpr int kRoomWidth = 1363;
    static constexpr int kCellsPerRoom = 3;
    static constexpr int kFloorsPerKey = 1000;
    static constexpr int kNoCell = 0;  // cell 0 always holds a wall
    static constexpr int kNoLevel = -1;
    // Gates and barriers stand in front of everything else on a floor.
    static constexpr int kForegroundZOrder = 2000;

    static MapManager* getInstance();
    // Forgets the run; the next getInstance starts afresh.
    static void destroy();
    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // ---- Cells
    static constexpr int getCellIndex(int floor, int room, int location) { return floor * 100 + room * 10 + location; }
    static constexpr int getFloor(int cell) { return cell / 100; }
    static constexpr int getRoom(int cell) { return cell % 100 / 10; }
    static constexpr int getLoc(int cell) { return cell % 10; }
    static constexpr int floorKeyOf(int floor, int keyId) { return floor + keyId * kFloorsPerKey; }
    static constexpr int getRoomIdByPosX(int x) { return x / kRoomWidth; }
    static int getRoomLocByPos(const engine::Vec2& position);
    engine::Vec2 getNodeMapPosByCellid(enumMapNodeType type, int cell) const;
    static bool isMapNodeMovable(enumMapNodeType type);
    static bool isOccupiedCell(enumMapNodeType type, int unitId);

    // ---- The level
    // Generates the playing level's run, or restores the interrupted one.
    void loadDungeonInfo();
    enumMapMode loadMapMode();
    void clearLevelData();
    void setPreloadRes(LoadQueue& list);
    // The units of the monsters that the floors show, once for each group member.
    std::vector<int> getMonsterUnitIds() const;
    const baseLevelInfo* getEntranceFloor() const { return m_entranceFloor; }
    // The discovery level that opens the playing level; 0 outside a run.
    int getUnlockLevel() const;
    const std::vector<const baseLevelInfo*>& getLevelFloors() const { return m_levelFloors; }
    enumDungeonType getDungeonType() const { return m_dungeonType; }
    enumMapMode getMapMode() const { return m_MapMode; }
    void setMapMode(enumMapMode mode) { m_MapMode = mode; }
    bool isTutorial() const { return m_MapMode == enumMapMode::Tutorial; }
    bool isEndless() const { return m_MapMode == enumMapMode::Endless; }
    int getFloorCount() const { return m_FloorCount; }
    int getRoomCount() const { return m_RoomCount; }
    int getTotalRooms() const { return m_totalRooms; }
    int getMapScale() const { return m_MapScale; }
    float getDamageRate() const;
    float getHpRate() const;
    static int getEliteCountByDifficult();
    static void loadRewardsByLevel(engine::RefVector<ItemObject>& items, int levelId);
    static void parseRewardStr(engine::RefVector<ItemObject>& items, const std::string& rewards, int itemLevel);

    // ---- The screen and its switches
    ScrollMapScene* getMainScene() const { return m_MainScene; }
    void setMainScene(ScrollMapScene* scene) { m_MainScene = scene; }
    bool getIsOpenLamplight() const { return m_IsOpenLamplight; }
    void setIsOpenLamplight(bool on) { m_IsOpenLamplight = on; }
    bool getIsEnableBag() const { return m_IsEnableBag; }
    void setIsEnableBag(bool enabled) { m_IsEnableBag = enabled; }
    bool getIsEnableRetreat() const { return m_IsEnableRetreat; }
    void setIsEnableRetreat(bool enabled) { m_IsEnableRetreat = enabled; }
    bool getIsEnableRunaway() const { return m_IsEnableRunaway; }
    void setIsEnableRunaway(bool enabled) { m_IsEnableRunaway = enabled; }
    bool getIsEnableTouchHead() const { return m_IsEnableTouchHead; }
    void setIsEnableTouchHead(bool enabled) { m_IsEnableTouchHead = enabled; }
    int getCurrentEventId() const { return m_CurrentEventId; }
    void setCurrentEventId(int id) { m_CurrentEventId = id; }
    void updateHeroZoder();

    // ---- Map objects
    const std::map<int, NodeList>& getDungeonContainer() const { return m_DungeonContainer; }
    // Empty for a floor that does not exist.
    const NodeList& getNodes(int floorKey) const;
    ScrollMapNode* getMainDoor() const;
    ScrollMapNode* getWallByFloor(int floorKey, bool left) const;
    ScrollMapNode* getMapNodeByType(int floorKey, enumMapNodeType type) const;
    ScrollMapNode* getMapNodeByActor(const RoundActor* actor, int floorKey) const;
    ScrollFloorLayer* getHidingRoom(int keyId) const;
    int getMonsterCount(bool bossOnly) const;
    int getMoneyCarrierCount() const;
    ScrollMapNode* createMapNode(enumDungeonType theme, enumMapNodeType type, int cell, int keyId, int unitId,
                                 int level);
    void insertMapNode(int floorKey, ScrollMapNode* node);
    void delMapNode(ScrollMapNode* node, bool save);
    // A floor key of -1 clears every floor.
    void clearMapMonster(int floorKey);
    static void setMapNodeZorder(ScrollMapNode* node);
    // Spreads objects that share a cell, and keeps doors and containers clear of the end walls.
    void correctLocation();
    // Pairs stairs, portals, controllers and hidden doors. Links are not saved.
    void complementMapNode();

    // ---- Explored rooms and forges
    // True when the room is new to the party.
    bool saveCheckedRoom(int floorKey, int room);
    void loadCheckedRoom();
    void clearCheckRoom();
    int getCheckedRoom() const { return static_cast<int>(m_checkedRooms.size()); }
    // Can pass 1: hidden rooms count as explored but not towards the total.
    float getDiscoveryShare() const;
    bool isNeedRoomCover(int floorKey, int room) const;
    void addForgingTime(int cell);
    int getForgingTime(int cell) const;

    // ---- The run file
    void saveScrollMap();
    // Whether the run file of the current map mode is whole.
    bool tryLoadMapFile();
    void setScrollMapSavePath(bool ordinary);
    bool isSavePathFileExist() const;
    const std::string& getSavePath() const { return m_savePath; }
    // What was in view when the restored run was saved.
    int getSavedFloorKey() const;
    int getSavedLayerX() const;

    // ---- Into and out of battle
    void saveBattleCellID(int cell, int group, const engine::Vec2& teamPos);
    void saveTeamPosBeforeBattle();
    void loadBattleInfo();
    int getBattleCellid() const { return m_BattleCellid; }
    int getBattleGroupId() const { return m_BattleGroupId; }
    const engine::Vec2& getTeamPosBeforeBattle() const { return m_TeamPosBeforeBattle; }
    EBattleResult getBattleResult() const { return m_BattleResult; }
    void setBattleResult(EBattleResult result);
    // "globalId_slot:" for every hero.
    std::string getTeamStandStr() const;
    static std::string getOldTeamStandStr();
    static int getAliveCount();
    // Brings a group onto the layer in view.
    void createMonsterRuntime(int cell, const UnitIds& unitIds, bool startBattle, float hpScale);
    NodeList takeRuntimeMonsters();
    ScrollMapNode* createMonsterNodeForSummon(int cell, RoundActor* actor);

    // ---- Monster groups. The pickers append to `group`, front slot first.
    void setValidMonsterId(enumDungeonType theme);
    void getRandomMonsterGroup(UnitIds& group, int strengthenCount);
    void getRandomHumanGroup(UnitIds& group, int count, int strengthenCount);
    bool getHideBossGroup(UnitIds& group);
    // False when the theme has no leader of that kind; `group` then holds a plain group.
    bool getRandomBossGroup(UnitIds& group, EnumMonsterType kind);
    static void setRandomCharactorSingle(RoundActor* fighter, float chance);
    static void setRandomCharactorSingle(ScrollMapNode* node);
    // The traits of the harder difficulties for the monsters of a new run.
    void setNightmareRandomCharactor();
    void setHellRandomCharactor();

    // ---- Endless floors
    static int maxUnlimitedFloor(enumDifficultMode difficulty);
    // The level whose endless run can be continued; 0 for none.
    static int getPlayingUnlimited();
    static void setPlayingOnUnlimited(int levelId);
    int getCurrentUnmitedFloor() const { return m_CurrentUnmitedFloor; }
    void setCurrentUnmitedFloor(int floor) { m_CurrentUnmitedFloor = floor; }
    // Builds the floor above `floor`.
    void prepareNextUnlimitedFloorData(int floor);

    // ---- Tutorial
    void loadTutorialLevel(int number);
    void loadTutorialRole(int number);

    // ---- Room layouts
    static enumMapNodeType getMapNodeTypeByPrefix(std::string_view keyword);
    // Builds one room from its layout text; a `keyId` other than 0 builds it inside that hidden room.
    void createMapNodeFromStr(int room, const std::string& layout, int floor, enumDungeonType theme, int keyId = 0);
    bool isValidCell(int cell) const;

private:
    using SlotLists = std::array<UnitIds, 4>;
    struct LayoutEntry;
    // The cells that a batch has picked, and the rooms that it keeps away from.
    struct CellBatch {
        Cells picked;
        Cells& excluded;
        bool middleOnly;
    };

    // Set-up
    bool loadLevelRows();
    void sizeRun();
    bool hasRunToRestore();
    void generateRun();
    int caculateRoomCount(bool sum) const;
    void clearNodes();
    void spreadSharedCells();
    void keepClearOfWalls(const NodeList& nodes);
    void insertNewTexture(LoadQueue& list, const std::string& animation);
    void storeCheckedRooms(int totalRooms) const;
    void loadForgingTime();
    void clearForgingTime();

    // The run file
    static void saveProtobufInfo(const rogue::DungeonInfo& info, const std::string& path);
    static bool loadProtobufInfo(rogue::DungeonInfo& info, const std::string& path);
    void restoreScrollMap();
    void restoreFloor(const rogue::FloorInfo& floor, bool inBattle);

    // Generators
    void generateFixMapNode();
    void layOutFloor(const baseLevelInfo& row, int floor);
    bool placeLayoutEntry(const LayoutEntry& entry);
    void placeLayoutGroup(const LayoutEntry& entry);
    MapNodeConfig configAt(enumMapNodeType type, int cell, int unitId, int level) const;
    int takeNodeSerial();
    ScrollMapNode* fileNewNode(const MapNodeConfig& config, enumDungeonType theme, int keyId);
    // The cell of a layout's slot(n), or -1 when the layout does not mark it.
    int slotCell(int slot) const;
    ScrollMapNode* createAtSlot(enumMapNodeType type, int slot, int unitId = 0, int keyId = 0, int level = kNoLevel);
    NodeList insertGroupMonster(enumDungeonType theme, const UnitIds& unitIds, int cell, int keyId, int level);
    int getRandomDeviceId(enumMapNodeType type) const;
    void randomInsertMapNode(int packCount, int boxCount);

    void generateRandomMapNode();
    void prepareWantedGroup();
    void buildTerrainSlot(const terrainNode& slot);
    ScrollMapNode* buildTerrainContent(const terrainNode& slot, enumMapNodeType type, int cell);
    void buildTerrainGroup(int cell, bool isBoss);

    void generateTowerNode();
    void buildTowerFrame();
    void fillTower();
    void spaceTowerObjects();

    void generateUnlimitedNode();
    void getMonsterGroupByUnlimitedFloor(int floor);
    void layEndWalls();
    static int getDeviceIdByFloor(int floor, enumMapNodeType& type);

    void randomInsertHidingRoom(enumMapNodeType type, int unitId);
    bool wantsSpecialObject(enumMapNodeType type, int unitId) const;
    bool isFreeFor(int cell, enumMapNodeType type, int unitId) const;
    ScrollFloorLayer* createHidingRoomLayer(int keyId, int floor);
    void createHidingRoom(int entranceCell, int floor);
    void keepExitBetweenWalls(int floorKey);
    void generateHidingRoomContent(int keyId);

    std::map<int, std::vector<ScrollMapNode*>> collectMonsterGroups() const;

    // Free cells
    static constexpr bool isMiddle(int cell) { return getLoc(cell) == static_cast<int>(enumRoomLocation::Middle); }
    static Cells cellsOfRoom(int cell);
    void initAssistData(int floors, int rooms);
    int getRandomCell(int floor, const Cells& excluded, bool middleOnly);
    int getValidCellByLength(int cell, const Cells& excluded, int length, bool middleOnly) const;
    void excludeCell(int cell);
    bool pickForBatch(CellBatch& batch, int floor);
    void selectPartOfFloor(CellBatch& batch, int count);
    Cells getBatchRandomCell(int count, Cells& excluded, bool middleOnly);
    Cells getBatchMonsterCell(int count, Cells& excluded, bool middleOnly);

    // The level. Its rows belong to GameData.
    std::vector<const baseLevelInfo*> m_levelFloors;
    const baseLevelInfo* m_entranceFloor = nullptr;
    enumDungeonType m_dungeonType{};
    enumMapMode m_MapMode = enumMapMode::Fixed;
    int m_FloorCount = 0;
    int m_RoomCount = 0;
    int m_totalRooms = 0;
    int m_MapScale = 1;  // the mini-map's divisor
    int m_CurrentUnmitedFloor = 0;

    // The map
    std::map<int, NodeList> m_DungeonContainer;
    std::map<int, engine::RefPtr<ScrollFloorLayer>> m_hidingRooms;
    int m_nodeSerial = 0;
    int m_groupSerial = 0;
    Cells m_checkedRooms;
    std::map<int, int> m_forgingTimes;
    std::string m_savePath;
    std::unique_ptr<rogue::DungeonInfo> m_dungeonInfo;
    std::set<std::string> m_preloadRes;

    // The screen
    ScrollMapScene* m_MainScene = nullptr;
    bool m_IsOpenLamplight = false;
    bool m_IsEnableBag = true;
    bool m_IsEnableRetreat = true;
    bool m_IsEnableRunaway = true;
    bool m_IsEnableTouchHead = true;
    int m_CurrentEventId = 0;

    // The last battle
    EBattleResult m_BattleResult{};
    int m_BattleCellid = 0;
    int m_BattleGroupId = 0;
    engine::Vec2 m_TeamPosBeforeBattle;
    NodeList m_runtimeMonsters;

    // Generation
    Cells m_validCells;
    std::map<int, Cells> m_floorCells;
    std::map<int, Cells> m_floorMiddleCells;
    std::map<int, LocationData> m_locationMap;
    SlotLists m_monsterSlotIds;
    SlotLists m_humanSlotIds;
    UnitIds m_eliteIds;
    UnitIds m_bossIds;
    UnitIds m_hiddenBossIds;
    UnitIds m_wantedGroup;
    int m_monsterGroupsLeft = 0;
    int m_wantedGroupsLeft = 0;
};
