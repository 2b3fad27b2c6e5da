// Touches on the map's objects and on its title.

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "config/TextUtil.h"
#include "dungeon/Services.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "ui/MsgInfoBubble.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace dungeon;

namespace {

// A move of exactly 20 still counts as a press, because both users compare with a strict
// greater-than.
constexpr float kDragThreshold = 20;

// Empty when the unit has no config row. The rank goes before the name, unless its text contains
// "LC", in which case only name and level are shown.
std::string monsterTitle(const ScrollMapNode& node) {
    const actorConfigInfo* unit = GameData::getActorInfoFromMap(node.getUnitId());
    if (!unit) return {};
    const std::string rank =
        ConfigManager::sharedInstance()->getMonsterCharactor(formatText("m_quality_%d", unit->quality));
    const std::string name = kit::nameAndLevel(localized(unit->local_name, unit->name), node.getLevel());
    return text::contains(rank, "LC") ? name : rank + " " + name;
}

// The bubble of a tall monster hangs on the floor layer, where it can be kept on the screen.
Node* bubbleHolderOf(ScrollMapNode* monster) {
    // Showing and hiding must both go through this choice, since a bubble is hidden by naming the
    // node it was shown on.
    return monster->getMonsterQuality() == EnumMonsterType::Normal ? monster : monster->getParent();
}

void introduceMonster(ScrollMapNode* monster) {
    ActionCreator::runDuangAction(monster, 0.15f, 1.1f);
    Node* holder = bubbleHolderOf(monster);
    // The point is in the holder's coordinates, so the monster's own position counts only when the
    // parent holds the bubble. A monster 150 high at (400, 60) gives (0, 150) on itself and (400,
    // 210) on its parent.
    const Vec2 head = Vec2(0, monster->getHeight()) + (holder == monster ? Vec2() : monster->getPosition());
    MsgInfoBubble* bubble =
        CastleUIManager::showMsgBubbleOn(holder, monsterTitle(*monster), "", head, EnumOritation::Above, nullptr, {});
    if (!bubble || holder == monster) return;
    CastleUIManager::correctBossOverScreen(bubble, bubble->getContentSize().width, bubble->getContentSize().height,
                                           head);
}

}  // namespace

// An object out of reach answers a touch all the same: it bounces, shows its name where it has one, and the move
// button that walks to it bounces too, so that stairs touched from afar do not seem dead.
void ScrollMapScene::nameDistantObject(ScrollMapNode* node) {
    ActionCreator::runDuangAction(node, 0.15f, 1.1f);
    const RoundActor* leader = getFirstOne(false);
    // True means that the object lies to the left of the leader. Without a strip or a leader the
    // button stays still, but the bounce and the name still follow.
    if (MapControlDialog* strip = hud(); strip && leader)
        strip->pointTowards(node->getPositionX() < leader->getPositionX());
    if (!node->isShowBubble()) return;
    CastleUIManager::showMsgBubbleOn(node, node->getLocalName(), "", {0, node->getHeight()}, EnumOritation::Above,
                                     nullptr, {});
}

// ---- Map objects

void ScrollMapScene::addTouchEventByType(ScrollMapNode* node) {
    using enum enumMapNodeType;
    const enumMapNodeType type = node->getType();
    // These types get no listener here, and one already set is left as it is.
    if (isAnyOf(type, tutorial, main_door, barrier, left_wall, right_wall, slot, guide_point)) return;
    // The way out of a hidden room can be taken again and again; the way in and the black market open by a key.
    if (type == hide_door_out) return setMapNodeTouchEnabled(node, true);
    if (isAnyOf(type, hide_door_in, black_market)) return setMapNodeTouchEnabled(node, node->getIsUnlocked());
    setMapNodeTouchEnabled(node, !node->getIsUsed() && !node->isUndiscovered());
}

void ScrollMapScene::setMapNodeTouchEnabled(ScrollMapNode* node, bool enabled) {
    // This stands before the early return so that a node which never had a listener loses its help
    // icon too.
    if (!enabled) node->hideHelpIcon();
    // Enabling twice would otherwise add a second listener and overwrite the handle needed to
    // remove the first.
    if (node->getTouchEnable() == enabled) return;
    if (!enabled) {
        node->removeTouchListener(node->getTouchListener());
        return node->setTouchListener(0);
    }
    // The callbacks hold the bare scene and node pointers, so the listener must be gone before
    // either is destroyed.
    node->setTouchListener(node->addTouchListener({
        .began = [this, node](const Touch& touch) { return onMapNodeTouchBegan(node, touch.location); },
        .moved = [this, node](const Touch& touch) { onMapNodeTouchMoved(node, touch.location); },
        .ended = [this, node](const Touch& touch) { onMapNodeTouchEnded(node, touch.location); },
        .swallow = true,
    }));
}

bool ScrollMapScene::onMapNodeTouchBegan(ScrollMapNode* node, const Vec2& point) {
    if (!isExploring() || node->getIsUsed() || !node->isContainerPos(point)) return false;
    // While m_afterPickUp is holding, items alone accept a touch.
    if (node->getType() != NodeType::item && m_afterPickUp.isHolding()) return false;
    m_nodeTouchStartPos = point;
    // A group is introduced on the press itself, near or far, and its bubble goes when the finger
    // lifts or strays.
    if (node->getType() == NodeType::group) introduceMonster(node);
    // A door far away leaves the touch to what lies before it, but still answers it.
    if (node->IsBgDoor() && !node->getIsNear()) {
        nameDistantObject(node);
        return false;
    }
    return true;
}

void ScrollMapScene::onMapNodeTouchMoved(ScrollMapNode* node, const Vec2& point) {
    if (node->getType() == NodeType::group && point.distance(m_nodeTouchStartPos) > kDragThreshold) {
        CastleUIManager::hideMsgBubbleOn(bubbleHolderOf(node));
    }
}

void ScrollMapScene::onMapNodeTouchEnded(ScrollMapNode* node, const Vec2& point) {
    // Groups are handled before the exploring check, so the bubble comes down even if exploring
    // stopped during the press.
    if (node->getType() == NodeType::group) return CastleUIManager::hideMsgBubbleOn(bubbleHolderOf(node));
    // Both conditions are tested again because the state may have changed, or the finger slid off,
    // since the press.
    if (!isExploring() || !node->isContainerPos(point)) return;
    if (!node->getIsNear()) return nameDistantObject(node);
    // Walking stops before the object is handled, so the leader does not walk on past it.
    stopMove(true);
    onTouchDevice(node);
}

// ---- The screen

bool ScrollMapScene::onTouchBegan(const Touch& touch) {
    // Recorded before the battle branch, because onTouchMoved measures from it in battle as well.
    m_touchStartPos = touch.location;
    if (control().isInBattle()) return RoundBattleScene::onTouchBegan(touch);
    if (!m_mapTitle->isVisible() || !m_mapTitle->containsWorldPoint(touch.location)) return false;
    // In the tutorial the title still takes the touch but shows nothing.
    if (!mapModel().isTutorial()) showPassCondition();
    return true;
}

void ScrollMapScene::onTouchMoved(const Touch& touch) {
    if (touch.location.distance(m_touchStartPos) > kDragThreshold) CastleUIManager::hideMsgBubbleOn(this);
}

void ScrollMapScene::onTouchEnded(const Touch& touch) {
    // The bubble lasts no longer than the press that opened it.
    CastleUIManager::hideMsgBubbleOn(this);
    if (control().isInBattle()) RoundBattleScene::onTouchEnded(touch);
}

void ScrollMapScene::showPassCondition() {
    constexpr std::array kGoalKeys{"level_type_clear", "level_type_killboss", "level_type_findexit",
                                   "level_type_discovery"};
    // The level type is the index into kGoalKeys, so the order of the keys matters. The unsigned
    // cast turns a negative type into a huge index, and one comparison then rejects both ends,
    // leaving the goal text empty.
    const auto goal = static_cast<std::size_t>(m_levelType);
    const std::string goalText = goal < kGoalKeys.size() ? text::replaceAll(mapText(kGoalKeys[goal]), "|", "\n") : "";
    // A share of 0.45 is passed on as 45, and one above 1 is held at 100.
    const std::string explored =
        formatShown(mapText("discovery_percent"), 100 * std::min(1.0f, mapModel().getDiscoveryShare()));
    CastleUIManager::showMsgBubbleOn(this, mapText("pass_condition"), goalText + "\n" + explored, winSize().center(),
                                     EnumOritation::Above, nullptr, {240, 0});
}
