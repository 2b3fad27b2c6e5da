#include "dungeon/scene/ScrollFloorLayer.h"

#include <cmath>

#include "dungeon/map/MapManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
constexpr int kTileWidth = 1365;
constexpr float kCeilingOverhang = 75;
}  // namespace

ScrollFloorLayer* ScrollFloorLayer::create(int floor, int keyId, enumDungeonType theme, const baseLevelInfo* info) {
    return make<ScrollFloorLayer>(floor, keyId, theme, info);
}

bool ScrollFloorLayer::init(int floor, int keyId, enumDungeonType theme, const baseLevelInfo* info) {
    m_Floor = floor;
    m_KeyId = keyId;
    m_DungeonId = theme;
    m_Info = info;
    setCascadeOpacityEnabled(true);
    return true;
}

int ScrollFloorLayer::getFloorIndex() const {
    return MapManager::floorKeyOf(m_Floor, m_KeyId);
}

void ScrollFloorLayer::addMapNode(ScrollMapNode* node) {
    node->setIsNear(false);
    node->hideHelpIcon();
    MapManager::setMapNodeZorder(node);
    addChild(node);
    if (node->getType() == enumMapNodeType::left_wall) m_LeftMarginRoom = node->getRoomId();
    if (node->getType() == enumMapNodeType::right_wall) m_RightMarginRoom = node->getRoomId();
}

void ScrollFloorLayer::loadBg(int floorCount) {
    for (Sprite* tile : m_bgSprites) tile->removeFromParent();
    m_bgSprites.clear();

    const int tiles = static_cast<int>(std::ceil(winSize().width / kTileWidth)) + 1;
    for (int i = 0; i < tiles; ++i) {
        Sprite* tile = kit::sprite(ScrollMapNode::getBgFileBy(m_DungeonId));
        tile->setAnchorPoint(anchor::kBottomLeft);
        addChild(tile, -1);
        m_bgSprites.push_back(tile);
        if (m_Floor == floorCount - 1) continue;

        // Seen only between two floors, as they slide.
        Sprite* ceiling = kit::sprite("guochangbg_wall.png");
        ceiling->setColor(colors::kYellow);
        ceiling->setAnchorPoint(anchor::kTopLeft);
        ceiling->setPosition(0, tile->getContentSize().height + kCeilingOverhang);
        tile->addChild(ceiling, 1);
    }
    updateBgPos();
}

// Lays the tiles over the part of the floor that is in view. Beyond the end walls there is only darkness.
void ScrollFloorLayer::updateBgPos() {
    int room = static_cast<int>(std::floor(-getPositionX() / kTileWidth));
    for (Sprite* tile : m_bgSprites) {
        tile->setPosition(static_cast<float>(room * kTileWidth), kFloorBase);
        tile->setVisible(room >= m_LeftMarginRoom && room <= m_RightMarginRoom);
        ++room;
    }
}

void ScrollFloorLayer::unload() {
    // Without clean-up, so that loot still in the air lands when the party comes back.
    removeAllChildren(false);
    m_bgSprites.clear();
    removeFromParent();
    setOpacity(255);
}
