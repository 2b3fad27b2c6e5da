// Showing and changing floors, the fog of war, and the mini-map.

#include <algorithm>
#include <cmath>

#include "battle/actor/RoundActor.h"
#include "dungeon/Services.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr float kSlideSeconds = 1;
constexpr float kCrossFadeSeconds = 2;

constexpr int kFogTag = 409;
constexpr float kFogResolution = 0.25f;
constexpr int kHaloCount = 30;
constexpr float kHaloScale = 1.5f;
// Paired with the light's bottom anchor: for a hero at height 200 on the screen, the light starts
// at 150 and spreads upwards from there.
constexpr Vec2 kHeroLightOffset{0, -50};

// Drawn into the fog, it wipes its shape out of the darkness.
Sprite* createLight(float scale) {
    // With the erase blend the sprite takes away what it is drawn over, so its brightness shows as
    // a hole in the fog.
    Sprite* light = kit::sprite("light1.png");
    light->setScale(scale);
    light->setBlend(Blend::Erase);
    return light;
}

bool isTall(NodeType type) {
    using enum enumMapNodeType;
    return isAnyOf(type, main_door, down_door, up_door, exit_door, statue, control_door);
}

// The tag doubles as a register: addHalo looks it up among the scene's children to tell whether a
// node already has its halo.
int haloTag(const ScrollMapNode& node) {
    return kHaloTagBase + static_cast<int>(node.getObjectId());
}

}  // namespace

// ---- Floors

// An endless run needs only two layers, used in turn.
ScrollFloorLayer* ScrollMapScene::layerFor(int floorKey) {
    const MapManager& map = mapModel();
    if (ScrollFloorLayer* hiddenRoom = map.getHidingRoom(floorKey / MapManager::kFloorsPerKey)) return hiddenRoom;

    // In an endless run floors 4, 5 and 6 get layers 0, 1 and 0. Floor 4 must therefore be
    // unloaded before floor 6 is shown, which finishFloorChange does at the end of each change.
    RefPtr<ScrollFloorLayer>& layer = m_floorLayers[map.isEndless() ? floorKey % 2 : floorKey];
    if (!layer) layer = ScrollFloorLayer::create(floorKey, 0, map.getDungeonType(), map.getEntranceFloor());
    // A layer taken over from an earlier endless floor still carries that floor's number, and
    // showFloor picks the nodes by it.
    layer->setFloor(floorKey);
    return layer;
}

// The layer must already know its floor, as it does when it comes from layerFor.
void ScrollMapScene::showFloor(ScrollFloorLayer* layer, const Vec2& position) {
    layer->setPosition(position);
    // Under the ground below it; a change of floor lifts the layers it moves.
    addChild(layer, z::kFloorShown);
    for (ScrollMapNode* node : mapModel().getNodes(layer->getFloorIndex())) layer->addMapNode(node);
    layer->loadBg(mapModel().getFloorCount());
}

void ScrollMapScene::checkToFloor(int floorKey, const Vec2& position) {
    if (MapManager& map = mapModel(); map.isEndless()) {
        // The endless floor's data and nodes have to be ready before showFloor below asks for the
        // nodes.
        map.prepareNextUnlimitedFloorData(floorKey);
        map.correctLocation();
        map.setCurrentUnmitedFloor(floorKey);
        prepareFloorNodes(floorKey);
        profile().setReachUnlimitedFloorDB(floorKey, false);
    }
    // Kept so that the old floor can still be animated beside the new one; finishFloorChange
    // unloads it. It is null when no floor was in view, as after startLesson.
    m_previousFloorLayer = m_currentFloorLayer;
    m_currentFloorLayer = layerFor(floorKey);
    showFloor(m_currentFloorLayer, position);
    updateLineMap();
}

void ScrollMapScene::loadTempFloor(int floor, const Vec2& position) {
    m_tempFloorLayers.push_back(layerFor(floor));
    showFloor(m_tempFloorLayers.back(), position);
}

// Stacks the target floor, and those on the way, above or below the one in view, and slides them all.
void ScrollMapScene::startCheckLayer(int target, bool overSeveralFloors) {
    int from = getcurrentFloor();
    // A fake floor overrides the requested target: with a fake floor of 5 the journey runs from 5
    // to 6, upwards. It is cleared at once, so it counts for a single journey.
    if (const int fake = m_currentFloorLayer->getFakeFloor(); fake != 0) {
        from = fake;
        target = fake + 1;
        m_currentFloorLayer->setFakeFloor(0);
    }
    const int direction = target > from ? 1 : -1;
    // One storey is less than the window's height by the floor base, so neighbouring layers
    // overlap by that much.
    const Vec2 storey{0, direction * (winSize().height - ScrollFloorLayer::kFloorBase)};

    Vec2 position = m_currentFloorLayer->getPosition() + storey;
    // From floor 2 to floor 5 this loads 3 and 4, one and two storeys up, and leaves `position`
    // three storeys up for the target. For a single storey nothing is loaded here.
    for (int floor = from + direction; overSeveralFloors && floor != target; floor += direction) {
        loadTempFloor(floor, position);
        position += storey;
    }
    checkToFloor(target, position);
    carryHeroesToCurrentFloor();

    // A single storey: the lower floor's ceiling overlaps the floor above it. A journey over several: all slide in
    // one plane, behind the floor in view going up and in front of it going down, stacked as they were shown.
    m_movingFloorLayers = m_tempFloorLayers;
    // The target's layer is left out of the list on purpose: slideFloors gives it a movement of
    // its own and adds it afterwards.
    m_movingFloorLayers.push_back(m_previousFloorLayer);
    if (overSeveralFloors) {
        const int plane = direction > 0 ? z::kFloorBehind : z::kFloorInFront;
        for (ScrollFloorLayer* layer : m_movingFloorLayers) layer->setLocalZOrder(plane);
        m_currentFloorLayer->setLocalZOrder(plane);
    } else {
        m_previousFloorLayer->setLocalZOrder(direction > 0 ? z::kFloorInFront : z::kFloor);
        m_currentFloorLayer->setLocalZOrder(direction > 0 ? z::kFloor : z::kFloorInFront);
    }
    // Sideways, the far door is brought to where the gate stood: with the gate at 300 and the far
    // door at 500, everything moves by -200. Vertically, the target started at `position.y` and so
    // comes to rest at 0.
    slideFloors({m_gateNode->getPositionX() - getPairDoor()->getPositionX(), -position.y});
}

void ScrollMapScene::moveObjectLayer(const Vec2& offset) {
    // With the list empty, the current floor slides alone.
    m_movingFloorLayers.clear();
    slideFloors(offset);
}

void ScrollMapScene::slideFloors(const Vec2& offset) {
    control().setPlayerAction(PlayerAction::ChangingFloor);
    m_floorDestination = m_currentFloorLayer->getPosition() + offset;
    // The same offset over the same time keeps the stacked layers together. The current layer, not
    // yet in the list, is moved to an absolute point instead and ends exactly on the destination;
    // it alone carries the call that finishes the change.
    for (ScrollFloorLayer* layer : m_movingFloorLayers) layer->runAction(act::moveBy(kSlideSeconds, offset));
    m_movingFloorLayers.push_back(m_currentFloorLayer);
    m_currentFloorLayer->runAction(
        act::sequence(act::moveTo(kSlideSeconds, m_floorDestination), act::call([this] { finishFloorChange(); })));
}

void ScrollMapScene::startEnterRoom() {
    // Hides the fog during the cross-fade; finishFloorChange brings the lamp setting back to off.
    setLamplight(true);
    control().setPlayerAction(PlayerAction::ChangingFloor);

    // The layers shift by whole points, so that their pictures stay sharp.
    const ScrollMapNode& farDoor = *getPairDoor();
    // With doors at 300.2 and 500.7 the distance of 200.5 becomes 200, so the far door appears
    // within a point of the gate's place. The new floor is laid there from the start and does not
    // slide.
    const float apart = std::trunc(farDoor.getPositionX() - m_gateNode->getPositionX());
    m_floorDestination = m_currentFloorLayer->getPosition() - Vec2(apart, 0);
    checkToFloor(farDoor.getFloorKey(), m_floorDestination);
    carryHeroesToCurrentFloor();

    m_previousFloorLayer->runAction(act::fadeOut(kCrossFadeSeconds));
    m_currentFloorLayer->setOpacity(0);
    m_currentFloorLayer->runAction(
        act::sequence(act::fadeIn(kCrossFadeSeconds), act::call([this] { finishFloorChange(); })));
}

// Call it after checkToFloor, which makes the new layer the current one. The heroes ride along
// unseen, and the dead are not taken.
void ScrollMapScene::carryHeroesToCurrentFloor() {
    for (RoundActor* hero : livingHeroes()) {
        m_currentFloorLayer->addChild(hero);
        hero->setArmatureOpacity(0);
    }
}

// Both the slide and the cross-fade end here. It undoes the temporary stacking order, lets go of
// the floors left behind and brings the party out at the far door.
void ScrollMapScene::finishFloorChange() {
    setLamplight(false);
    const bool throughDoor = m_currentNode && isAnyOf(m_currentNode->getType(), NodeType::up_door, NodeType::down_door);
    const bool throughSecret =
        m_gateNode && isAnyOf(m_gateNode->getType(), NodeType::hide_door_in, NodeType::hide_door_out);
    if (throughDoor || throughSecret) m_currentFloorLayer->setLocalZOrder(z::kFloor);
    // There is no previous layer when moveObjectLayer merely shifted the floor in view.
    if (m_previousFloorLayer) m_previousFloorLayer->unload();
    for (ScrollFloorLayer* layer : m_tempFloorLayers) layer->unload();
    m_previousFloorLayer = nullptr;
    // startCheckLayer builds its list from this one, so a layer left here would be dragged into
    // the next journey.
    m_tempFloorLayers.clear();
    m_movingFloorLayers.clear();
    m_currentFloorLayer->updateBgPos();

    ScrollMapNode* farDoor = getPairDoor();
    // Both ends of a staircase are expected at the same x. A mismatch is reported, but the change
    // of floor goes on.
    if (throughDoor && farDoor && farDoor->getPositionX() != m_currentNode->getPositionX())
        kit::report("m_currentNode->getPositionX() != outDoor->getPositionX()");
    moveHeroOutFromGate(farDoor);
    if (MapControlDialog* dialog = hud()) dialog->correctLineMapPos(farDoor->getPosition(), true);
}

// ---- Fog of war

void ScrollMapScene::createLightRender() {
    m_fog = RenderTexture::create(winSize(), kFogResolution);
    m_fog->setPosition(winSize().center());
    addChild(m_fog, z::kFog, kFogTag);
    // The stock is made once; afterwards halos pass between the free and the used list.
    for (int i = 0; i < kHaloCount; ++i) m_freeHalos.push_back(createLight(kHaloScale));
}

void ScrollMapScene::initVisionRadius(float scale) {
    m_heroLight = createLight(scale);
    m_heroLight->setAnchorPoint(anchor::kBottom);
}

// The tutorial's lamp is never put out.
void ScrollMapScene::setLamplight(bool on) {
    if (!mapModel().isTutorial()) mapModel().setIsOpenLamplight(on);
    openOrCloseHalo();
}

void ScrollMapScene::openOrCloseHalo() {
    // Either setting is enough to hide the fog; it shows when both are off.
    m_fog->setVisible(!profile().getIsLightShow() && !mapModel().getIsOpenLamplight());
}

void ScrollMapScene::renderLight() {
    if (!m_fog->isVisible()) return;
    m_fog->beginWithClear(colors::kBlack);
    // One sprite serves all heroes, moved to each and stamped into the fog in turn. Screen
    // positions are used because the fog covers the window and does not scroll with the floor.
    const auto lightUp = [this](const Node& bearer) {
        m_heroLight->setPosition(bearer.getWorldPosition() + kHeroLightOffset);
        m_fog->capture(m_heroLight);
    };
    for (const RoundActor* hero : livingHeroes()) lightUp(*hero);
    for (const Halo& halo : m_usedHalos) {
        // Such a node keeps its halo but sheds no light; an undiscovered one starts to shine once
        // it is discovered.
        if (halo.node->getType() == NodeType::group || halo.node->isUndiscovered()) continue;
        halo.sprite->setPosition(halo.node->getWorldPosition());
        halo.sprite->setVisible(true);
        m_fog->capture(halo.sprite);
        halo.sprite->setVisible(false);
    }
    m_fog->end();
}

// The halo stands on the screen, but unseen: drawn there it would wipe out the floor beneath it, as it wipes out the
// darkness when the fog is drawn.
void ScrollMapScene::addHalo(ScrollMapNode* node) {
    if (getChildByTag(haloTag(*node))) return;
    // Halos are reclaimed when the stock runs out, not as soon as a node falls out of reach. If
    // none can be reclaimed, the node stays dark until a later call finds one.
    if (m_freeHalos.empty()) recycleHalo();
    if (m_freeHalos.empty()) return;
    Sprite* halo = m_freeHalos.back();
    m_usedHalos.push_back({halo, node});
    m_freeHalos.pop_back();
    // A tall object's light rises from its foot; other objects are lit around their position.
    halo->setAnchorPoint(isTall(node->getType()) ? anchor::kBottom : anchor::kCenter);
    halo->setVisible(false);
    addChild(halo, z::kHalo, haloTag(*node));
}

// Takes back the halos of objects that are gone, far, or on another floor.
void ScrollMapScene::recycleHalo() {
    std::erase_if(m_usedHalos, [this](const Halo& halo) {
        // A halo stays in use while its node is both near and on the current floor. Taking the
        // sprite off the scene also frees its tag, so the node can be given a halo again later.
        if (halo.node->getIsNear() && halo.node->getParent() == m_currentFloorLayer) return false;
        halo.sprite->removeFromParent(false);
        m_freeHalos.push_back(halo.sprite);
        return true;
    });
}

// ---- Mini-map

void ScrollMapScene::updateLineMap() {
    MapControlDialog* dialog = hud();
    if (!m_isSceneReady || hasLeftStage() || control().isInBattle() || !dialog) return;
    // Cleared before the leader is looked for, so without one the map stays blank instead of
    // showing old contents.
    dialog->clearLineMap();
    if (!getFirstOne(false)) return;

    const int floorKey = getcurrentFloor();
    // Both margins count: rooms -1 to 2 make four.
    for (int room = m_currentFloorLayer->getLeftMarginRoom(); room <= m_currentFloorLayer->getRightMarginRoom();
         ++room) {
        dialog->addFloor(floorKey, room);
    }
    for (ScrollMapNode* node : mapModel().getNodes(floorKey)) {
        if (!node->getIsUsed()) dialog->addNode2LineMap(floorKey, node);
    }
    updateHeroMapPos();
}

void ScrollMapScene::tryUpdateLineMap(ScrollMapNode* node) {
    // A node without an icon would not change the map, so the full rebuild is spared.
    if (!MapControlDialog::getMapIconFile(*node).file.empty()) updateLineMap();
}

void ScrollMapScene::updateHeroMapPos() {
    const RoundActor* leader = getFirstOne(false);
    MapControlDialog* dialog = hud();
    if (!dialog || !leader) return;
    // Until the party is on the map its icon waits at the main door, or at the leader's own
    // position if there is no such door.
    const ScrollMapNode* door = m_isTeamOnMap ? nullptr : mapModel().getMainDoor();
    dialog->updateHeroIconPos(door ? door->getPositionX() : leader->getPositionX());
}
