// The mini-map: the floor in view as a strip of explored rooms, which scrolls when it is wider than its frame.

#include <algorithm>

#include "dungeon/Services.h"
#include "dungeon/scene/MapControlDialog.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr float kFrameMargin = 55;
constexpr float kStripLift = 10;
constexpr float kTileY = 55;
constexpr float kIconY = 65;
constexpr int kTorchTag = 102;

// Larger numbers draw on top: a monster covers a chest standing at the same spot, the torch covers
// both, and the floor tiles lie over even the torch.
constexpr int kWallZOrder = 0;
constexpr int kFixtureZOrder = 5;
constexpr int kChestZOrder = 8;
constexpr int kMonsterZOrder = 10;
constexpr int kTorchZOrder = 100;
constexpr int kTileZOrder = 9990;

float toStrip(float floorX) {
    return floorX / mapModel().getMapScale();
}

bool isKnown(int floorKey, int room) {
    return mapModel().isTutorial() || !mapModel().isNeedRoomCover(floorKey, room);
}

}  // namespace

MapControlDialog::MapIcon MapControlDialog::getMapIconFile(const ScrollMapNode& node) {
    switch (node.getType()) {
        case NodeType::group:
            if (node.getMonsterQuality() == EnumMonsterType::Boss) return {"xiaoditu_tb_boss.png", kMonsterZOrder};
            if (node.getMonsterQuality() != EnumMonsterType::Normal) return {"xiaoditu_tb_guaiw2.png", kMonsterZOrder};
            return {"xiaoditu_tb_guaiw.png", kMonsterZOrder};
        case NodeType::chest: return {"xiaoditu_tb_baox.png", kChestZOrder};
        case NodeType::statue: return {"xiaoditu_tb_diaox.png", kFixtureZOrder};
        case NodeType::up_door: return {"xiaoditu_tb_shang.png", kFixtureZOrder};
        case NodeType::down_door: return {"xiaoditu_tb_xia.png", kFixtureZOrder};
        case NodeType::main_door:
        case NodeType::exit_door: return {"xiaoditu_tb_rukou.png", kFixtureZOrder};
        case NodeType::controller: return {"xiaoditu_tb_jiguan.png", kFixtureZOrder};
        case NodeType::trap: return {"xiaoditu_tb_xianj.png", kFixtureZOrder};
        case NodeType::dump: return {"xiaoditu_tb_lajidui.png", kFixtureZOrder};
        case NodeType::portal: return {"xiaoditu_tb_chuansm.png", kFixtureZOrder};
        case NodeType::left_wall: return {"xiaoditu_tb_7.png", kWallZOrder};
        case NodeType::right_wall: return {"xiaoditu_tb_8.png", kWallZOrder};
        case NodeType::barrier:
        case NodeType::control_door: return {"xiaoditu_tb_9.png", kWallZOrder};
        default: return {};
    }
}

void MapControlDialog::initMapContenLayer(const Vec2& partyPos, int roomCount) {
    m_roomWidth = MapManager::kRoomWidth / mapModel().getMapScale();
    // A frame 500 wide leaves 390 for the strip: 55 is kept free at either side.
    m_stripViewWidth = static_cast<int>(m_mapFrame->getContentSize().width - 2 * kFrameMargin);

    m_stripLayer = Node::create();
    m_stripLayer->setContentSize({toStrip(static_cast<float>(roomCount * MapManager::kRoomWidth)), 0});
    m_mapFrame->addChild(m_stripLayer, 0, "strip");
    correctLineMapPos(partyPos, true);
}

void MapControlDialog::clearLineMap() {
    // The sprites go with the layer's children, so the pointers to them have to go too;
    // addNode2LineMap would otherwise compare against a removed icon. The torch is removed as
    // well, and updateHeroIconPos makes a new one.
    m_roomMonsterIcons.clear();
    if (m_stripLayer) m_stripLayer->removeAllChildren();
}

// The floor of a room shows from next door.
void MapControlDialog::addFloor(int floorKey, int room) {
    // Room 4 gets its floor when 3, 4 or 5 is known. Icons are stricter: addNode2LineMap wants the
    // node's own room known.
    if (!isKnown(floorKey, room - 1) && !isKnown(floorKey, room) && !isKnown(floorKey, room + 1)) return;
    Sprite* tile = kit::sprite("xiaoditu_diban.png");
    tile->setAnchorPoint(anchor::kBottomLeft);
    // Stretched to the room's width so that neighbouring tiles meet: with rooms 60 wide, room 3
    // covers 180 to 240.
    tile->setScaleX(m_roomWidth / tile->getContentSize().width);
    tile->setPosition(static_cast<float>(room * m_roomWidth), kTileY);
    m_stripLayer->addChild(tile, kTileZOrder);
}

void MapControlDialog::addNode2LineMap(int floorKey, ScrollMapNode* node) {
    const MapIcon look = getMapIconFile(*node);
    if (look.file.empty() || !isKnown(floorKey, node->getRoomId())) return;

    Sprite* icon = kit::sprite(look.file);
    icon->setName(look.file);
    icon->setUserObject(node);
    // A room shows only its worst monster.
    if (node->getType() == NodeType::group) {
        // A reference into the map, null for a room met for the first time, so that assigning to
        // it below records the new icon. The comparison relies on the enum's order as the rank; of
        // two equal monsters the first one added stays.
        Sprite*& shown = m_roomMonsterIcons[node->getRoomId()];
        if (shown && shown->getUserObject<ScrollMapNode>()->getMonsterQuality() >= node->getMonsterQuality()) return;
        if (shown) shown->removeFromParent();
        shown = icon;
    }
    // Anchored by its right edge, the right wall ends at its point instead of reaching past it.
    icon->setAnchorPoint(node->getType() == NodeType::right_wall ? anchor::kBottomRight : anchor::kBottom);
    icon->setPosition(toStrip(node->getPositionX()), kIconY);
    m_stripLayer->addChild(icon, look.zOrder);
}

void MapControlDialog::updateHeroIconPos(float partyX) {
    Node* torch = m_stripLayer->getChildByTag(kTorchTag);
    if (!torch) {
        torch = kit::sprite("huoju.png");
        torch->setAnchorPoint(anchor::kBottom);
        m_stripLayer->addChild(torch, kTorchZOrder, kTorchTag);
    }
    torch->setPosition(toStrip(partyX), kIconY);
}

Vec2 MapControlDialog::getLinemapCenter() const {
    return m_mapFrame->getContentSize().center();
}

void MapControlDialog::moveLineMap(const Vec2& partyPos, float step) {
    // The step is in the strip's own points, while partyPos is still in the floor's and is scaled
    // down in correctLineMapPos.
    m_stripLayer->setPositionX(m_stripLayer->getPositionX() - step);
    correctLineMapPos(partyPos, false);
}

// A short strip is centred. A long one keeps the torch in the middle until one of its ends comes into view.
void MapControlDialog::correctLineMapPos(const Vec2& partyPos, bool recentre) {
    const float width = m_stripLayer->getContentSize().width;
    const float centre = getLinemapCenter().x;
    if (width < m_stripViewWidth) return m_stripLayer->setPosition(centre - width / 2, kStripLift);

    const float party = toStrip(partyPos.x);
    // The strip's position when its right end touches the view's. The early return above keeps
    // this at or below kFrameMargin, as std::clamp needs its lower bound not to exceed the upper
    // one.
    const float rightStop = kFrameMargin + m_stripViewWidth - width;
    float x = recentre ? centre - party : m_stripLayer->getPositionX();
    // In a frame 500 wide, with a strip of 600, the view is 390 and rightStop is -155. A party at
    // 100 is within 195 of the left end and gives 55; one at 500 gives -155; one at 300 gives 250
    // - 300 = -50 when recentred, and otherwise leaves the strip where moveLineMap put it.
    if (party < m_stripViewWidth / 2.0f) x = kFrameMargin;
    if (width - party < m_stripViewWidth / 2.0f) x = rightStop;
    m_stripLayer->setPosition(std::clamp(x, rightStop, kFrameMargin), kStripLift);
}
