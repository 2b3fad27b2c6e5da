#pragma once

#include "dungeon/map/DungeonEnums.h"
#include "engine/Engine.h"

class ScrollMapNode;
struct baseLevelInfo;

// One floor or hidden room: its objects, the party while it is there, and enough wall tiles to fill the window.
class ScrollFloorLayer : public engine::Layer {
public:
    static constexpr float kFloorBase = 230;  // the walls stand on the HUD

    static ScrollFloorLayer* create(int floor, int keyId, enumDungeonType theme, const baseLevelInfo* info);
    bool init(int floor, int keyId, enumDungeonType theme, const baseLevelInfo* info);

    int getFloor() const { return m_Floor; }
    void setFloor(int floor) { m_Floor = floor; }
    int getKeyId() const { return m_KeyId; }
    // The floor key under which the map files this layer's objects.
    int getFloorIndex() const;
    const baseLevelInfo* getInfo() const { return m_Info; }
    enumDungeonType getDungeonId() const { return m_DungeonId; }
    int getLeftMarginRoom() const { return m_LeftMarginRoom; }
    int getRightMarginRoom() const { return m_RightMarginRoom; }
    // For the developer tools: the next stairs lead to the floor above this one, wherever the party is.
    int getFakeFloor() const { return m_FakeFloor; }
    void setFakeFloor(int floor) { m_FakeFloor = floor; }

    void addMapNode(ScrollMapNode* node);
    void loadBg(int floorCount);
    void updateBgPos();
    // Takes the layer off the screen and lets go of everything on it. The objects can be shown again later.
    void unload();

private:
    void showTileIfInside(engine::Sprite& tile) const;

    int m_Floor = -1;
    int m_KeyId = 0;
    int m_FakeFloor = 0;
    int m_LeftMarginRoom = 0;
    int m_RightMarginRoom = 0;
    enumDungeonType m_DungeonId{};
    const baseLevelInfo* m_Info = nullptr;
    engine::RefVector<engine::Sprite> m_bgSprites;
};
