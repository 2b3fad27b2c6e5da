#include "dungeon/scene/ScrollFloorLayer.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "dungeon/map/MapManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
constexpr int kTileWidth = 1365;
constexpr float kCeilingOverhang = 75;
constexpr int kMaxCatchUp = 64;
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

namespace {

int roomOfTile(float x) {
    return static_cast<int>(x / kTileWidth);
}

// Two tiles cover the design width; a wider window needs more of them.
int tileCount() {
    return std::max(2, static_cast<int>(std::ceil(winSize().width / kTileWidth)) + 1);
}

}  // namespace

void ScrollFloorLayer::loadBg(int floorCount) {
    for (Sprite* tile : m_bgSprites) tile->removeFromParent();
    m_bgSprites.clear();

    const int scrolled = static_cast<int>(std::abs(getPositionX()));
    const int first = scrolled - scrolled % kTileWidth;
    for (int i = 0, count = tileCount(); i < count; ++i) {
        Sprite* tile = kit::sprite(ScrollMapNode::getBgFileBy(m_DungeonId));
        tile->setAnchorPoint(anchor::kBottomLeft);
        tile->setPosition(static_cast<float>(first + i * kTileWidth), kFloorBase);
        addChild(tile, -1);
        m_bgSprites.push_back(tile);
        showTileIfInside(*tile);
        if (m_Floor == floorCount - 1) continue;

        // Seen only between two floors, as they slide.
        Sprite* ceiling = kit::sprite("guochangbg_wall.png");
        ceiling->setColor(colors::kYellow);
        ceiling->setAnchorPoint(anchor::kTopLeft);
        ceiling->setPosition(0, tile->getContentSize().height + kCeilingOverhang);
        tile->addChild(ceiling, 1);
    }
}

// A tile that scrolled a whole tile out of view goes round to the other end of the strip; the others stay as they
// are. Beyond the end walls there is only darkness.
void ScrollFloorLayer::updateBgPos() {
    const auto farRight = static_cast<float>((static_cast<int>(m_bgSprites.size()) - 1) * kTileWidth);
    const auto xs = [this] {
        return std::views::transform(m_bgSprites, [](const Sprite* t) { return t->getPositionX(); });
    };
    for (Sprite* tile : m_bgSprites) {
        bool moved = false;
        // A jump of the layer can take more than one step to catch up with.
        for (int guard = 0; guard < kMaxCatchUp; ++guard) {
            const float x = getPositionX() + tile->getPositionX();
            if (x > farRight) {
                tile->setPositionX(std::ranges::min(xs()) - kTileWidth);
            } else if (x < -kTileWidth) {
                tile->setPositionX(std::ranges::max(xs()) + kTileWidth);
            } else {
                break;
            }
            moved = true;
        }
        if (moved) showTileIfInside(*tile);
    }
}

void ScrollFloorLayer::showTileIfInside(Sprite& tile) const {
    const int room = roomOfTile(tile.getPositionX());
    tile.setVisible(room >= m_LeftMarginRoom && room <= m_RightMarginRoom);
}

void ScrollFloorLayer::unload() {
    // Without clean-up, so that loot still in the air lands when the party comes back.
    removeAllChildren(false);
    m_bgSprites.clear();
    removeFromParent();
    setOpacity(255);
}
