#pragma once

#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "dungeon/map/DungeonEnums.h"
#include "engine/Engine.h"

class ItemGameObject;
class ItemObject;
class RoundActor;

// What a map object is made from.
struct MapNodeConfig {
    enumMapNodeType type = enumMapNodeType::slot;
    int unitId = 0;  // device, monster or item; a chest, box or pack without one rolls it by luck
    int level = 1;
    int count = 1;        // of an item
    int quality = -1;     // of equipment; -1 is the prototype's own
    int luck = 0;         // of equipment, as rolled when it dropped
    int penetration = 0;  // the same
    bool isUsed = false;
    float x = 0;
    float y = 0;
    int roomId = 0;
    bool isUnlocked = false;
    int cellId = 0;
    std::string optionStr{};  // a monster's extra traits, joined with ':'
};

// One object on a dungeon floor: a monster, a container, a door, a device or an item. It draws nothing until
// bindTexture, so a whole run can be generated before its pictures are loaded.
class ScrollMapNode : public engine::Node {
public:
    static constexpr int kBodyTag = 100;  // the picture, animation, fighter or item icon
    static constexpr int kHintTag = 101;
    static constexpr int kOriginsPerGroup = 1000;
    // A guide mark counts once the leader stands this near its middle; its ring is drawn no wider.
    static constexpr float kGuideReach = 30;

    static ScrollMapNode* create(const MapNodeConfig& config, bool isChildInBattle, enumDungeonType dungeonId);
    // A dropped item.
    static ScrollMapNode* create(ItemGameObject* icon);
    ScrollMapNode();
    ~ScrollMapNode() override;
    bool init(const MapNodeConfig& config, bool isChildInBattle, enumDungeonType dungeonId);
    bool init(ItemGameObject* icon);

    // What it is
    enumMapNodeType getType() const { return m_type; }
    int getUnitId() const { return m_unitId; }
    int getLevel() const { return m_level; }
    int getDialogId() const { return m_dialogId; }
    enumDungeonType getDungeonId() const { return m_dungeonId; }
    void setDungeonId(enumDungeonType theme) { m_dungeonId = theme; }
    std::string getLocalName() const;
    bool isShowBubble() const { return !getLocalName().empty(); }
    ItemGameObject* getItemGameObject() const;
    int getItemCount() const { return m_config.count; }
    int getItemQuality() const { return m_config.quality; }
    int getItemLuck() const { return m_config.luck; }
    int getItemPenetration() const { return m_config.penetration; }
    bool IsBgDoor() const;
    static bool IsUseArmature(enumMapNodeType type);

    // Where it is
    int getCellId() const { return m_cellId; }
    void setCellId(int cell) { m_cellId = cell; }
    int getRoomId() const { return m_roomId; }
    void setRoomId(int room) { m_roomId = room; }
    int getKeyId() const { return m_keyId; }
    // Key 0, the ordinary floors, never replaces a hidden room's key.
    void setKeyId(int key);
    int getFloor() const;
    int getFloorKey() const;

    // The third of its room that the node stands in.
    enumRoomLocation getLocation() const { return m_location; }
    void setLocation(enumRoomLocation location) { m_location = location; }

    // State
    bool getIsUsed() const { return m_isUsed; }
    void setIsUsed(bool used) { m_isUsed = used; }
    bool getIsUnlocked() const { return m_isUnlocked; }
    void setIsUnlocked(bool unlocked) { m_isUnlocked = unlocked; }
    bool getIsNear() const { return m_isNear; }
    void setIsNear(bool isNear) { m_isNear = isNear; }
    bool getIsCheckPoint() const { return m_isCheckPoint; }
    void setIsCheckPoint(bool checkPoint) { m_isCheckPoint = checkPoint; }
    bool getIsOnceDoor() const { return m_isOnceDoor; }
    // A hidden door or black market that the party has not found yet.
    bool isUndiscovered() const;
    bool getTouchEnable() const { return m_touchListener != 0; }
    int getTouchListener() const { return m_touchListener; }
    void setTouchListener(int listener) { m_touchListener = listener; }

    // Partners: the other end of a passage, or the doors that a controller opens.
    void addLinkNode(ScrollMapNode* node);
    const engine::RefVector<ScrollMapNode>& getLinkedNodes() const { return m_linkedNodes; }
    // Partners hold each other, so whoever drops a map must cut its links.
    void clearLinkNodes();

    // Monsters
    RoundActor* getActor() const;
    // The fighter is back from a battle.
    void takeBackActor(RoundActor* monster);
    int getOriginId() const { return m_originId; }
    int getGroupId() const { return m_originId / kOriginsPerGroup; }
    void setOriginId(int serial, int group);
    int getMonsterStandSlot() const;
    void setMonsterStandSlot(int slot);
    EnumMonsterType getMonsterQuality() const { return m_monsterQuality; }
    void setMonsterQuality(EnumMonsterType quality) { m_monsterQuality = quality; }
    bool getIsChildInBattle() const { return m_isChildInBattle; }
    void setIsChildInBattle(bool inBattle) { m_isChildInBattle = inBattle; }
    const std::string& getOptionStr() const { return m_config.optionStr; }
    void addOptionStr(int traitId);
    void reduceToturMonster(float factor);

    // Drawing
    void bindTexture();
    static std::string getResourceBy(enumDungeonType theme, enumMapNodeType type);
    static std::string getBgFileBy(enumDungeonType theme);
    int getHeight() const;
    bool isContainerPos(const engine::Vec2& worldPoint) const;
    std::string getAssistIcon() const;
    void showHelpIcon();
    void hideHelpIcon();
    void hide();
    void reveal();

    // Use
    static constexpr int kNoChoice = -1;
    // Shows a progress bar at `screenPos`, and posts msg::kDigComplete when it is full.
    void startDig(float seconds, const engine::Vec2& screenPos);
    // `choice` answers the device's question. Loot falls at `dropPos`, or at the node when that is zero.
    void openDevice(int choice, bool tryDisarm, const engine::Vec2& dropPos);
    // Replaces a container's loot roll.
    void setFixedEquipmentIds(std::vector<int> ids) { m_fixedEquipmentIds = std::move(ids); }

private:
    using Loot = engine::RefVector<ItemObject>;

    // The movements of a device's animation.
    static constexpr char kIdleMovement[] = "zt1";
    static constexpr char kOpeningMovement[] = "zt2";
    static constexpr char kOpenMovement[] = "zt3";

    engine::Node* body() const;
    void bindMonster();
    void bindItem();
    void bindDevice();
    void createChildSprite(const std::string& name);
    void playMovement(const std::string& movement);
    void setDimmed(bool dimmed);
    void updateProgressBar(float dt);

    void takeContents(Loot& loot);
    bool tryDisarmTrap(int choice, bool tryDisarm);
    void showSearchedDump();
    void tryTriggerEvent(int choice, Loot& loot);
    void dropLoot(Loot& loot, const engine::Vec2& dropPos);

    MapNodeConfig m_config;
    enumMapNodeType m_type = enumMapNodeType::slot;
    enumDungeonType m_dungeonId{};
    int m_unitId = 0;
    int m_level = 0;
    int m_dialogId = 0;
    int m_cellId = 0;
    int m_roomId = 0;
    int m_keyId = 0;
    enumRoomLocation m_location = enumRoomLocation::Right;

    bool m_isUsed = false;
    bool m_isUnlocked = false;
    bool m_isNear = false;
    bool m_isCheckPoint = false;
    bool m_isOnceDoor = false;
    bool m_isTextureBound = false;
    int m_touchListener = 0;
    engine::RefVector<ScrollMapNode> m_linkedNodes;
    engine::RefPtr<ItemGameObject> m_itemGameObject;
    std::vector<int> m_fixedEquipmentIds;
    float m_digElapsed = 0;
    float m_digDuration = 0;

    int m_originId = 0;
    int m_standSlot = -1;
    EnumMonsterType m_monsterQuality{};
    bool m_isChildInBattle = false;
    float m_tutorialReduce = 0;
};
