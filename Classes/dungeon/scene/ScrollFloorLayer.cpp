#include "dungeon/scene/ScrollFloorLayer.h"

#include <cstdlib>

#include "dungeon/map/MapManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
constexpr int kTileWidth = 1365;
constexpr int kTileCount = 2;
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

    const int firstInView = std::abs(static_cast<int>(getPositionX())) / kTileWidth;
    for (int i = 0; i < kTileCount; ++i) {
        Sprite* tile = kit::sprite(ScrollMapNode::getBgFileBy(m_DungeonId));
        tile->setAnchorPoint(anchor::kBottomLeft);
        placeTile(tile, static_cast<float>((firstInView + i) * kTileWidth));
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
}

void ScrollFloorLayer::updateBgPos() {
    if (m_bgSprites.size() != kTileCount) return;
    for (int i = 0; i < kTileCount; ++i) {
        const float onScreen = getPositionX() + m_bgSprites[i]->getPositionX();
        if (std::abs(onScreen) <= kTileWidth) continue;
        placeTile(m_bgSprites[i], m_bgSprites[1 - i]->getPositionX() + (onScreen > 0 ? -kTileWidth : kTileWidth));
    }
}

// Beyond the end walls there is only darkness.
void ScrollFloorLayer::placeTile(Node* tile, float x) const {
    const int room = static_cast<int>(x) / kTileWidth;
    tile->setPosition(x, kFloorBase);
    tile->setVisible(room >= m_LeftMarginRoom && room <= m_RightMarginRoom);
}

void ScrollFloorLayer::unload() {
    // Without clean-up, so that loot still in the air lands when the party comes back.
    removeAllChildren(false);
    m_bgSprites.clear();
    removeFromParent();
    setOpacity(255);
}
