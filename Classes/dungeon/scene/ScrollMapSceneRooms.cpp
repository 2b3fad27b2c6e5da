// The room check: what the party finds and runs into with each step, random events included.

#include <algorithm>
#include <cmath>

#include "battle/actor/RoundActor.h"
#include "dungeon/Services.h"
#include "dungeon/map/EventResult.h"
#include "dungeon/scene/QuestionDialog.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace dungeon;

namespace {

// How close the leader must come, along the floor.
constexpr float kMonsterReach = 200;
constexpr float kFledMonsterReach = 66;
constexpr float kOnTopOfMonster = 70;
constexpr float kMarkerReach = 200;
constexpr float kWallReach = 80;
constexpr float kDoorReach = 120;
constexpr float kTrapReach = 80;

constexpr float kInsideWall = 300;
constexpr int kAccidentDiscoveryLevel = 12;
constexpr float kAccidentChance = 0.01f;

bool levelHasAccidents() {
    return isAnyOf(mapModel().getMapMode(), enumMapMode::Fixed, enumMapMode::Random);
}

bool walksThroughWalls() {
    constexpr int kDeveloperSpeed = 4;
    return profile().getIsGmShow() && profile().getTimeScale() == kDeveloperSpeed;
}

}  // namespace

// True when it started a battle.
bool ScrollMapScene::checkRoom(bool isStep) {
    const RoundActor* leader = getFirstOne(false);
    if (m_isLeaving || !leader || !isExploring()) return false;
    const int room = MapManager::getRoomIdByPosX(static_cast<int>(leader->getPositionX()));
    const bool isNewRoom = enterRoom(getcurrentFloor(), room, isStep);
    if (!m_isSceneReady) return false;
    checkNearItem(isNewRoom);

    bool isQuiet = true;
    for (ScrollMapNode* node : floorNodes()) {
        if (!node->getIsNear() || node->getIsUsed()) continue;
        const Encounter encounter = meetNode(node, leader->getPositionX(), isStep);
        if (encounter >= Encounter::Halt) return encounter == Encounter::Battle;
        isQuiet &= encounter == Encounter::None;
    }

    // Rolled for even once the run is won, so that the draws that follow stay the same.
    if (isNewRoom && isStep && isQuiet && isAccidentAllowed() && random::unit() < kAccidentChance &&
        profile().getMissionStatus() != enumMissionState::Won) {
        releaseMoveButtons();
        triggerAccident(0, true, QuestionDialog::kNoChoice);
    }
    return false;
}

// The room check looks before each step, so the place where the walk stops is looked at here: a party that comes to
// a stand on a guide mark has reached it.
void ScrollMapScene::checkGuideMarks() {
    const RoundActor* leader = getFirstOne(false);
    if (m_isLeaving || !leader) return;
    for (ScrollMapNode* node : floorNodes()) {
        if (node->getType() == NodeType::guide_point && node->getIsNear() && !node->getIsUsed())
            meetNode(node, leader->getPositionX(), false);
    }
}

// True when the party has never been in the room before.
bool ScrollMapScene::enterRoom(int floorKey, int room, bool isStep) {
    if (room == m_currentRoom && floorKey == m_currentFloor) return false;
    m_currentRoom = room;
    m_currentFloor = floorKey;
    m_isNeedSaveMap = true;

    const bool isNew = mapModel().saveCheckedRoom(floorKey, room);
    if (isStep) {
        for (RoundActor* hero : livingHeroes()) {
            hero->roundUpdate();
            hero->triggerRoomCharactor();
        }
    }
    if (!isNew) return false;

    updateDiscoveryPercent();
    checkDungeonComplete();
    if (control().updateBlessInfoCheckRoom()) updateBlessIcon();
    keepPartyBetweenWalls();
    updateLineMap();
    return true;
}

// Shifts the floor under a party that has somehow got past an end wall.
void ScrollMapScene::keepPartyBetweenWalls() {
    const RoundActor* leader = getFirstOne(false);
    if (!leader) return;
    const ScrollMapNode* left = mapModel().getWallByFloor(m_currentFloor, true);
    const ScrollMapNode* right = mapModel().getWallByFloor(m_currentFloor, false);

    const float x = leader->getPositionX();
    float inside = x;
    if (left && x < left->getPositionX()) inside = left->getPositionX() + kInsideWall;
    if (right && x > right->getPositionX()) inside = right->getPositionX() - kInsideWall;
    if (inside == x) return;

    m_currentFloorLayer->setPositionX(m_currentFloorLayer->getPositionX() + x - inside);
    for (RoundActor* hero : heroList) hero->setPositionX(inside);
    m_currentFloorLayer->updateBgPos();
}

ScrollMapScene::Encounter ScrollMapScene::meetNode(ScrollMapNode* node, float partyX, bool isStep) {
    const float distance = std::abs(partyX - node->getPositionX());
    switch (node->getType()) {
        case NodeType::group: {
            const float reach = contains(m_returnedMonsterNodes, node) ? kFledMonsterReach : kMonsterReach;
            // Measured to the group's whole point, as the side of the meeting is.
            const float toGroup = std::abs(partyX - std::trunc(node->getPositionX()));
            if (!isStep || toGroup >= reach || control().getBlessCount(enumBless::Lurk) > 0) break;
            engage(node, partyX, toGroup);
            return Encounter::Battle;
        }
        case NodeType::tutorial:
            // The lesson's fight lies past its marker, and cannot be won without what the chests hold.
            if (closedChests() > 0) {
                if (distance >= kWallReach) return Encounter::Minor;
                blockParty(node, partyX);
                return Encounter::Halt;
            }
            if (distance >= kMarkerReach) return Encounter::Minor;
            showTutorialMarker(node);
            return Encounter::Halt;
        case NodeType::barrier:
        case NodeType::left_wall:
        case NodeType::right_wall:
        case NodeType::control_door:
            if (distance >= (node->getType() == NodeType::control_door ? kDoorReach : kWallReach) ||
                walksThroughWalls())
                break;
            blockParty(node, partyX);
            return Encounter::Halt;
        case NodeType::item: return tryCollectMapItem(node, false) ? Encounter::Minor : Encounter::None;
        case NodeType::trap:
            if (!isStep || distance >= kTrapReach) break;
            releaseMoveButtons();
            setMapNodeTouchEnabled(node, false);
            node->openDevice(ScrollMapNode::kNoChoice, false, {});
            m_isNeedSaveMap = true;
            lessonCheckPoint(node);
            return Encounter::Halt;
        case NodeType::guide_point:
            if (distance >= ScrollMapNode::kGuideReach) break;
            removeMapNode(node);
            lessonCheckPoint(node);
            break;
        default: break;
    }
    return Encounter::None;
}

void ScrollMapScene::engage(ScrollMapNode* monster, float partyX, float distance) {
    const Approach approach = distance <= kOnTopOfMonster        ? Approach::OnTop
                              : monster->getPositionX() > partyX ? Approach::FromLeft
                                                                 : Approach::FromRight;
    KeyValueDAO::saveIntValue(kApproachKey, static_cast<int>(approach));
    releaseMoveButtons();
    m_currentNode = monster;
    startBattle({});
}

void ScrollMapScene::blockParty(ScrollMapNode* obstacle, float partyX) {
    const bool isOnRight = obstacle->getPositionX() > partyX;
    RefPtr<ScrollMapNode>& block = isOnRight ? m_rightBlockNode : m_leftBlockNode;
    // A pile of rubble looks like something that could be cleared, and a lesson's marker like nothing at all: say
    // once per bump why the way is shut.
    if (block != obstacle && obstacle->getType() == NodeType::barrier) kit::toast(mapText("way_blocked"));
    if (block != obstacle && obstacle->getType() == NodeType::tutorial)
        kit::toast(formatText(kit::msgText("lesson_chests_first"), closedChests()));
    block = obstacle;
    enableMoveButtons(isOnRight, !isOnRight);
}

int ScrollMapScene::closedChests() const {
    return static_cast<int>(std::ranges::count_if(floorNodes(), [](const ScrollMapNode* node) {
        return node->getType() == NodeType::chest && !node->getIsUsed();
    }));
}

// The party halts for the page the marker brings up; a page already read lets it walk on.
void ScrollMapScene::showTutorialMarker(ScrollMapNode* marker) {
    if (TutorialManager::getInstance()->showTutorial(marker->getUnitId())) releaseMoveButtons();
    removeMapNode(marker);
}

// ---- Random events

bool ScrollMapScene::isAccidentAllowed() const {
    if (!levelHasAccidents() || profile().getDiscoveryLv() < kAccidentDiscoveryLevel) return false;
    const ScrollMapNode* door = mapModel().getMainDoor();
    return door && door->getRoomId() != m_currentRoom;
}

void ScrollMapScene::triggerAccident(int eventId, bool save, int presetChoice) {
    const RoundActor* leader = getFirstOne(false);
    if (!levelHasAccidents() || !leader) return;
    const Vec2 position = leader->getPosition();
    const int room = MapManager::getRoomIdByPosX(static_cast<int>(position.x));
    if (isCellHasMonster(
            MapManager::getCellIndex(m_currentFloorLayer->getFloor(), room, MapManager::getRoomLocByPos(position)))) {
        return;
    }

    if (eventId == 0) eventId = control().getNextAccident();
    if (eventId == 0) return;
    // A missing row is reported, and the event is recorded all the same: the dialog then has nothing to ask.
    if (!GameData::getDialogInfoFromMap(eventId)) kit::report(formatText("error accidentID[%d]", eventId));

    // With no device in use, the next answer is taken as the event's.
    m_currentNode = nullptr;
    mapModel().setCurrentEventId(eventId);
    if (save) control().startAccidentSaveDB(eventId);
    if (QuestionDialog* dialog = ui().showQuestionDialog(eventId)) dialog->setSimulateChoice(presetChoice);
}

void ScrollMapScene::resumeAccident() {
    if (!isAnyOf(mapModel().getMapMode(), enumMapMode::Fixed, enumMapMode::Random)) return;
    if (profile().getDiscoveryLv() < kAccidentDiscoveryLevel) return;
    int choice = QuestionDialog::kNoChoice;
    if (const int eventId = control().getCurrentAccident(choice)) triggerAccident(eventId, false, choice);
}

void ScrollMapScene::onReceivedSelectAnswer(int answer) {
    m_digAnswer = answer;
    if (m_currentNode) return onTouchDeviceAfterDialog(answer);

    inventory().usePreparedMaterial();
    const RoundActor* leader = getFirstOne(false);
    if (!leader) return;
    const Vec2 onScreen = leader->getWorldPosition();
    RefVector<ItemObject> loot;
    applyAnswer(mapModel().getCurrentEventId(), answer, nullptr, leader->getPosition(), loot);
    presentation().dropItems(onScreen, loot);
}

ScrollMapNode* ScrollMapScene::isCellHasMonster(int cell) const {
    for (ScrollMapNode* node : mapModel().getNodes(getcurrentFloor())) {
        if (node->getType() == NodeType::group && node->getCellId() == cell) return node;
    }
    return nullptr;
}
