/*
 * Shows on the scrolling map what a battle hands out: loot on the floor, a hero back on its feet,
 * the icon of a blessing. Each entry point casts the main scene to the map scene and treats a
 * failed cast in its own way: the drop does nothing, the revival reports it, and the blessing is
 * still granted without an icon update. A dropped item is two nodes, a lasting one that starts
 * hidden and a short-lived picture that flies to the same spot, tied together only by shared
 * durations.
 */
#include <algorithm>

#include "app/HueHelper.h"
#include "battle/BattleServices.h"
#include "battle/view/BattleUIManager.h"
#include "config/ids/Items.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "model/ItemObject.h"
#include "player/PlayerManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// The picture flies for 0.8 s and bounces for 0.6 s, and the lasting item appears after their sum,
// 1.4 s. Both sides read these constants, so the swap stays in step when they change.
constexpr float kFlightSeconds = 0.8f;
constexpr float kBounceSeconds = 0.6f;

// Loot lands to the left and to the right in turn: 0, -60, 60, -120 and so on.
float landingOffset(int index) {
    constexpr int kLastPlace = 15;
    constexpr int kSpacing = 60;
    // From index 15 on the place stays 15, so all further loot piles up at -(16 / 2) * 60 = -480.
    const int place = std::min(index, kLastPlace);
    const int pairs = (place + 1) / 2;
    return static_cast<float>(pairs * (place % 2 == 0 ? kSpacing : -kSpacing));
}

// The right wall is applied last and wins where the walls stand less than 100 apart. A missing
// wall leaves its side unbounded.
float keepOffWalls(float x, int floorKey) {
    constexpr float kClearance = 50;
    const MapManager& map = *MapManager::getInstance();
    if (const Node* wall = map.getWallByFloor(floorKey, true)) x = std::max(x, wall->getPositionX() + kClearance);
    if (const Node* wall = map.getWallByFloor(floorKey, false)) x = std::min(x, wall->getPositionX() - kClearance);
    return x;
}

// It stays hidden until the flying picture has landed on it.
ScrollMapNode* placeOnFloor(ScrollMapScene& screen, ItemObject* loot, Vec2 position) {
    ItemGameObject* icon = ItemGameObject::create(loot);
    icon->setBgVisible(false);
    icon->showParticle();
    icon->setCountLabel(1);

    ScrollMapNode* node = ScrollMapNode::create(icon);
    node->setCellId(MapManager::getInstance()->getBattleCellid());
    screen.addItem2Map(node, position, true, false);
    if (battle::control().isInBattle()) screen.hideMapNode(node);
    node->setVisible(false);
    node->runAction(act::sequence(act::delay(kFlightSeconds + kBounceSeconds), act::show()));
    return node;
}

Sprite* flyingPicture(const ItemObject& loot, Vec2 from, Vec2 to) {
    Sprite* picture = Sprite::createOrPlaceholder(loot.getTextureFile());
    if (loot.getHueValue() != 0) {
        const auto key = static_cast<unsigned>(loot.getUnitID());
        HueHelper::getInstance()->setHue(key, picture, loot.getHueValue(), true);
        HueHelper::getInstance()->releaseHues(key);
    }
    picture->setPosition(from);
    // Three full turns in flight, then a hop of 30 on the spot. The picture removes itself at the
    // end, so the caller need not track it.
    picture->runAction(
        act::sequence(act::spawn(act::jumpTo(kFlightSeconds, to, to.y, 1), act::rotateBy(kFlightSeconds, 1080)),
                      act::jumpTo(kBounceSeconds, to, 30, 1), act::removeSelf()));
    return picture;
}

void playDropSound(int unitId) {
    if (unitId == item::kGold) {
        battle::playSound("gain_gold");
    } else if (unitId < 3000 || unitId > item::kFirstEquipment) {
        battle::playSound("chuanzhuangbei");
    }
}

HeroData* firstFallenHero() {
    const auto& party = PlayerManager::sharedInstance()->getSelectedHeroList();
    const auto found = std::ranges::find_if(party, [](const HeroData* hero) { return hero->isDead(); });
    return found == party.end() ? nullptr : found->get();
}

// Beside the last living hero or, when all have fallen, in the middle of the room.
Vec2 placeBehindParty(const ScrollMapScene& screen, int living) {
    // Slots count from 0, so with three living heroes the last one is sought in slot 2. This
    // relies on the living filling the slots from the front without gaps.
    if (const RoundActor* last = battle::formation().getRoleByStandingSlot(living - 1, EnumCampMask::HeroMask)) {
        return last->getPosition();
    }
    const int cell = MapManager::getCellIndex(screen.getcurrentFloor(), screen.getcurrentRoom(),
                                              static_cast<int>(enumRoomLocation::Middle));
    return MapManager::getInstance()->getNodeMapPosByCellid(enumMapNodeType::group, cell);
}

}  // namespace

void BattleUIManager::dropItems(Vec2 position, const Loot& items) {
    auto* screen = dynamic_cast<ScrollMapScene*>(m_mainScene);
    ScrollFloorLayer* floor = screen ? screen->getCurrentFloorLayer() : nullptr;
    if (!floor || items.empty()) return;

    // Only x comes from the caller, the height is the ground line. The result is in the floor's
    // own coordinates because the pictures become its children.
    const Vec2 start = floor->convertToNodeSpace({position.x, battle::kGroundY});
    for (int index = 0; ItemObject * loot : items) {
        const Vec2 landing{keepOffWalls(start.x + landingOffset(index++), floor->getFloorIndex()), start.y};
        const ScrollMapNode* node = placeOnFloor(*screen, loot, landing);
        playDropSound(loot->getUnitID());
        floor->addChild(flyingPicture(*loot, start, landing), node->getLocalZOrder());
    }
    screen->setisNeedSaveMap(true);
}

bool BattleUIManager::reviveHero(HeroData* hero, float hpRatio, Vec2 position) {
    // Counted before the hero is marked alive, so it doubles as the first free slot: with two
    // living in slots 0 and 1, the hero gets slot 2. Only a full party returns false; a missing
    // hero or actor is reported and returns true.
    const int living = battle::formation().getAliveCount(EnumCampMask::HeroMask, true);
    if (living >= battle::kSlotCount) return false;

    if (!hero) hero = firstFallenHero();
    RoundActor* actor = hero ? hero->getActor() : nullptr;
    auto* screen = dynamic_cast<ScrollMapScene*>(m_mainScene);
    if (!actor || !screen) {
        battle::report("lack of revivedhero");
        return true;
    }
    // The zero vector means that the caller gave no place.
    if (position == Vec2()) position = placeBehindParty(*screen, living);

    hero->setStandSlot(living);
    actor->setStandingSlot(living);
    if (!actor->getParent()) screen->getCurrentFloorLayer()->addChild(actor);
    actor->setIsDead(false);
    actor->setPosition(position);
    screen->sortRoleByStandSlot(EnumCampMask::HeroMask);
    actor->recover(hpRatio, true);

    kit::toast(formatText(kit::msgText("revivedByDevice"), hero->getName()));
    MapManager::getInstance()->updateHeroZoder();
    return true;
}

bool BattleUIManager::blessHero(enumBless kind, int count, bool fromItem, bool announce) {
    battle::control().addBless(kind, count, fromItem, announce);
    if (auto* screen = dynamic_cast<ScrollMapScene*>(m_mainScene)) screen->updateBlessIcon();
    return true;
}
