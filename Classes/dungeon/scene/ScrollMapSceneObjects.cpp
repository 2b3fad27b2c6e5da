// Map objects near the party: noticing them, picking them up, and using them.

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "config/ids/Devices.h"
#include "config/ids/Items.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/ItemGameObject.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TipController.h"
#include "ui/MsgInfoBox.h"
#include "ui/PageExpander.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr float kNearObject = 400;
constexpr float kNearMonster = 500;
constexpr float kSecretSight = 700;
constexpr float kUnblockDistance = 80;
constexpr float kPickUpReach = 120;

constexpr float kDigSeconds = 2;
constexpr float kGainMessageInterval = 0.3f;
constexpr float kGainMessageScatter = 250;
constexpr char kGainMessageName[] = "gainMessage";
constexpr int kRoomsHiddenForBattle = 2;

constexpr char kBagOfferMadeKey[] = "isShowExpandBag";

// A control door counts: its frame stands in the foreground, and would hide a fighter.
bool isInWayOfBattle(NodeType type) {
    using enum enumMapNodeType;
    // A control door stays in sight: it is part of the wall.
    return isAnyOf(type, group, chest, box, pack, statue, barrier, item, controller, trap, dump, portal);
}

}  // namespace

// ---- Near and far

void ScrollMapScene::checkNearItem(bool discover) {
    const RoundActor* leader = getFirstOne(false);
    if (!leader) return;
    const float partyX = leader->getPositionX();
    const auto isWithin = [&](const ScrollMapNode* node, float range) {
        return std::abs(partyX - node->getPositionX()) < range && checkNoMiddleBarrier(partyX, node->getPositionX());
    };

    for (ScrollMapNode* node : floorNodes()) {
        if (discover && node->isUndiscovered() && !drops().isFarTooEasy() && isWithin(node, kSecretSight) &&
            tryTriggerCharactor(trait::kKeenEye)) {
            node->setIsUnlocked(true);
            node->setVisible(true);
            addTouchEventByType(node);
            mapModel().saveScrollMap();
        }
        if (isWithin(node, node->getType() == NodeType::group ? kNearMonster : kNearObject)) {
            setNearItem(node);
        } else {
            resetNearItem(node);
        }
    }

    for (RefPtr<ScrollMapNode>* block : {&m_rightBlockNode, &m_leftBlockNode}) {
        if (!*block || std::abs(partyX - (*block)->getPositionX()) <= kUnblockDistance) continue;
        *block = nullptr;
        enableMoveButtons(true, true);
    }
}

void ScrollMapScene::setNearItem(ScrollMapNode* node) {
    if (node->getIsNear() || node->getIsUsed()) return;
    node->setIsNear(true);
    node->showHelpIcon();
    addHalo(node);
}

void ScrollMapScene::resetNearItem(ScrollMapNode* node) {
    if (!node->getIsNear()) return;
    node->setIsNear(false);
    node->hideHelpIcon();
}

bool ScrollMapScene::checkNoMiddleBarrier(float fromX, float toX) const {
    return std::ranges::none_of(mapModel().getNodes(getcurrentFloor()), [&](const ScrollMapNode* node) {
        const float x = node->getPositionX();
        return node->getType() == NodeType::barrier && x > std::min(fromX, toX) && x < std::max(fromX, toX);
    });
}

void ScrollMapScene::hideNearDevice(int cell) {
    for (ScrollMapNode* node : floorNodes()) {
        const int roomsAway = std::abs(MapManager::getRoom(node->getCellId()) - MapManager::getRoom(cell));
        if (roomsAway > kRoomsHiddenForBattle || !isInWayOfBattle(node->getType())) continue;
        resetNearItem(node);
        if (!node->getIsChildInBattle()) hideMapNode(node);
    }
}

void ScrollMapScene::hideMapNode(ScrollMapNode* node) {
    node->hide();
    m_hiddenNodes.push_back(node);
}

void ScrollMapScene::revealNearDevice() {
    for (ScrollMapNode* node : m_hiddenNodes) node->reveal();
    m_hiddenNodes.clear();
}

// ---- Items

void ScrollMapScene::addItem2Map(ScrollMapNode* node, const Vec2& position, bool addToLayer, bool saveMap) {
    if (position != Vec2()) {
        node->setPosition(position);
        const int room = MapManager::getRoomIdByPosX(static_cast<int>(position.x));
        node->setCellId(
            MapManager::getCellIndex(m_currentFloorLayer->getFloor(), room, MapManager::getRoomLocByPos(position)));
    }
    node->setRoomId(MapManager::getRoom(node->getCellId()));
    node->setKeyId(m_currentFloorLayer->getKeyId());
    mapModel().insertMapNode(getcurrentFloor(), node);
    addTouchEventByType(node);
    if (addToLayer) m_currentFloorLayer->addMapNode(node);
    // So that it can be tapped before the party has taken another step.
    if (!isBattleStarted()) checkNearItem(false);
    m_isNeedSaveMap |= saveMap;
}

void ScrollMapScene::removeMapNode(ScrollMapNode* node) {
    setMapNodeTouchEnabled(node, false);
    resetNearItem(node);
    node->removeFromParent();
    mapModel().delMapNode(node, true);
    tryUpdateLineMap(node);
}

// The item leaves the map, and the run is saved, in the same breath as it is gained.
bool ScrollMapScene::tryCollectMapItem(ScrollMapNode* node, bool byTouch) {
    const RoundActor* leader = getFirstOne(false);
    ItemGameObject* icon = node->getItemGameObject();
    if (!leader || !icon) return false;
    if (std::abs(leader->getPositionX() - node->getPositionX()) > (byTouch ? kNearObject : kPickUpReach)) return false;

    const ItemObject& found = *icon->getItem();
    if (!isAnyOf(found.getUnitID(), item::kGold, item::kWater) && !inventory().hasEnoughSpace(ContainerBag, icon)) {
        refuseForFullBag();
        return false;
    }

    const RefPtr<ScrollMapNode> keep = node;
    if (byTouch) m_afterPickUp.hold();
    removeMapNode(node);
    if (const RoundActor* thief = found.isEquipment() ? tryTriggerCharactor(trait::kThief) : nullptr) {
        kit::toast(formatText(mapText("steal_item"), thief->getNameStr(), found.getNameStr()));
    } else {
        gainItem(node);
    }
    lessonCheckPoint(node);
    return true;
}

// The offer to make room comes once in a whole game.
void ScrollMapScene::refuseForFullBag() {
    if (KeyValueDAO::loadIntValue(kBagOfferMadeKey) == 0 && inventory().isExpandable(ContainerBag)) {
        KeyValueDAO::saveIntValue(kBagOfferMadeKey, 1);
        releaseMoveButtons();
        m_pageExpander->showConfirmFull("sortOrExpand");
    } else if (!ui().isWeakMsgShowing()) {
        kit::toastMsg("notEnoughSpace", 0.7f);
    }
}

void ScrollMapScene::gainItem(ScrollMapNode* node) {
    ItemGameObject* icon = node->getItemGameObject();
    if (MsgInfoBox* message = CastleUIManager::getGainItemMsg(icon)) {
        message->setlanchPos(node->getPosition());
        m_infoBoxQueue.push_back(message);
    }

    ItemObject* found = icon->getItem();
    if (found->getUnitID() == item::kGold) {
        profile().gainGold(found->getCount());
    } else if (found->getUnitID() == item::kWater) {
        profile().addResource(enumResourceType::Water, found->getCount());
    } else {
        // A fresh icon: the one on the floor has lost its frame and its count.
        inventory().tryAddItemGO(ItemGameObject::create(found), ContainerBag);
    }
}

// Lets the messages of a heap of loot rise one by one. They tell of the map: while a question, a sheet or a lesson's
// page is open over it, or a banner runs across it, they would hide what is read there, so they wait unseen. A hint's
// words are read there too: a message keeps clear of them as of the other messages, and one already on its way is
// unseen while it crosses them.
void ScrollMapScene::checkItemInfo(float dt) {
    static constexpr int kReadOverTheMap[] = {tag::kQuestion, tag::kBanner,         tag::kHeroDetail,
                                              tag::kBag,      tag::kTutorialDialog, tag::kItemBox};
    const bool isCovered =
        std::ranges::any_of(kReadOverTheMap, [](int dialog) { return ui().findOnScene(dialog) != nullptr; });
    const std::optional<Rect> hint = TipController::shownSpeechBox();
    for (Node* child : getChildren()) {
        if (child->getName() != kGainMessageName) continue;
        child->setVisible(!isCovered && !(hint && hint->intersects(child->getWorldBox())));
    }
    if (isCovered) return;
    m_infoBoxTimer = m_infoBoxQueue.empty() ? 0 : m_infoBoxTimer + dt;
    if (m_infoBoxTimer < kGainMessageInterval) return;

    // A message stands clear of those still on the map, above them if there is room, or it waits for them to go.
    MsgInfoBox* message = m_infoBoxQueue.front();
    const Vec2 from =
        message->getlanchPos() + Vec2(m_currentFloorLayer->getPositionX(), random::cosmetic() * kGainMessageScatter);
    const std::optional<Vec2> clear = message->clearLaunchPoint(from, MsgInfoBox::toastsOn(*this), hint);
    if (!clear) return;
    m_infoBoxTimer = 0;
    addChild(message, zorder::kMessage, kGainMessageName);
    message->lanchAtPos(*clear);
    m_infoBoxQueue.erase(m_infoBoxQueue.begin());
}

// ---- Devices

void ScrollMapScene::onTouchDevice(ScrollMapNode* node) {
    m_currentNode = node;
    const NodeType type = node->getType();
    if (!MapManager::isOccupiedCell(type, 0)) ActionCreator::runDuangAction(node, 0.15f, 1.1f);

    if (node->getDialogId() != 0 && !(type == NodeType::chest && mapModel().isEndless())) {
        ui().showQuestionDialog(node->getDialogId());
        return;
    }
    switch (type) {
        case NodeType::chest:
        case NodeType::box:
        case NodeType::pack: return useDevice(node, ScrollMapNode::kNoChoice);
        case NodeType::item: tryCollectMapItem(node, true); return;
        case NodeType::portal:
        case NodeType::hide_door_in:
        case NodeType::hide_door_out: playSound("teleport"); [[fallthrough]];
        case NodeType::up_door:
        case NodeType::down_door:
        case NodeType::exit_door: return moveHeroToGate(node);
        case NodeType::black_market: return openBlackMarket();
        case NodeType::control_door:
            if (!node->getIsUnlocked()) return kit::toast(mapText("control_door_locked"));
            enableMoveButtons(true, true);
            return useDevice(node, ScrollMapNode::kNoChoice);
        case NodeType::controller:
            for (ScrollMapNode* door : node->getLinkedNodes()) door->setIsUnlocked(true);
            return useDevice(node, ScrollMapNode::kNoChoice);
        default:
            if (node->getUnitId() != device::kForge) return kit::report("unkown device");
            ui().showForgingSysUI(z::kDeviceDialog, node->getCellId());
    }
}

void ScrollMapScene::onTouchDeviceAfterDialog(int answer) {
    if (isAnyOf(m_currentNode->getType(), NodeType::dump, NodeType::trap)) {
        startDigMode();
    } else {
        useDevice(m_currentNode, answer);
    }
}

void ScrollMapScene::useDevice(ScrollMapNode* node, int answer) {
    setMapNodeTouchEnabled(node, false);
    node->openDevice(answer, true, {});
    // A device may have sprung an ambush, which has saved the run with its battle.
    if (!isBattleStarted()) saveAndRedraw();
}

void ScrollMapScene::startDigMode() {
    setMapNodeTouchEnabled(m_currentNode, false);
    control().setPlayerAction(PlayerAction::Digging);
    enableMoveButtons(false, false);
    m_currentNode->startDig(kDigSeconds, m_currentNode->getWorldPosition() + Vec2(0, m_currentNode->getHeight()));
    playSound("paolaji");
}

void ScrollMapScene::stopDigMode() {
    const RefPtr<ScrollMapNode> dug = m_currentNode;
    if (!dug) return;
    control().setPlayerAction(PlayerAction::Idle);
    enableMoveButtons(true, true);
    useDevice(dug, m_digAnswer);
    lessonCheckPoint(dug);
}
