// What each kind of object does when the party uses it.

#include "battle/actor/RoundActor.h"
#include "config/TextUtil.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/map/EventResult.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/EquipmentObject.h"

using namespace engine;
using namespace dungeon;

namespace {

// The level of equipment that a chest gives from its fixed list.
constexpr int kFixedContentLevel = 5;
// The answer passed to a trap's event when disarming fails, whatever the party chose.
constexpr int kTrapPenaltyAnswer = 2;
// How far above the node loot falls when the caller gives no place.
constexpr float kLootLift = 20;

// The first answer to a trap is the careful one.
float disarmBonus(int choice) {
    return choice == 0 ? 0.6f : choice == 1 ? 0.3f : 0;
}

int trapExperience() {
    const blessInfo* blessing = GameData::getBlessInfoFromMap(static_cast<int>(enumBless::Experience));
    // The blessing counts only on the dungeon map; elsewhere, or without its table row, the plain
    // monster experience is given.
    if (!blessing || ui().getUIStatus() != UIStatusDungeonMap) return drops().getMonsterExp();
    // With a count of 2 and a value of 1 the experience is tripled. The value loses its fraction
    // before the sum.
    return drops().getMonsterExp() *
           (control().getBlessCount(enumBless::Experience) + static_cast<int>(blessing->value));
}

// Tells which way the gate that a lever unbolts lies, so that the party need not search every floor for it.
const char* gateDirectionKey(const ScrollMapNode* lever) {
    const auto& gates = lever->getLinkedNodes();
    if (gates.empty()) return "control_door_open";
    // Only the first gate is described, even if the lever has several.
    const ScrollMapNode* gate = gates.front();
    // A different floor is told before left or right, since the side means little until the party
    // is on the gate's floor.
    if (gate->getFloor() != lever->getFloor())
        return gate->getFloor() > lever->getFloor() ? "control_door_open_up" : "control_door_open_down";
    return gate->getPositionX() < lever->getPositionX() ? "control_door_open_left" : "control_door_open_right";
}

}  // namespace

// Each case adds what it yields to one list, and the list is dropped once at the end, so a new
// kind of device only needs to fill `loot` and play its movement.
void ScrollMapNode::openDevice(int choice, bool tryDisarm, const Vec2& dropPos) {
    m_isUsed = true;
    inventory().usePreparedMaterial();

    Loot loot;
    const auto show = [this](const char* movement, const char* sound) {
        playMovement(movement);
        playSound(sound);
    };
    switch (m_type) {
        case NodeType::chest:
            takeContents(loot);
            show(kOpeningMovement, "launch_chest");
            break;
        case NodeType::box:
        case NodeType::pack:
            takeContents(loot);
            show(kOpenMovement, m_type == NodeType::box ? "box" : "open_bag");
            // Said only of boxes and bags; an empty chest opens without a word.
            if (loot.empty()) kit::toastMsg("containerEmpty");
            break;
        case NodeType::statue:
            tryTriggerEvent(choice, loot);
            show(kOpeningMovement, "launch_device");
            break;
        case NodeType::down_door:
        case NodeType::control_door: show(kOpeningMovement, "shengjiangmen"); break;
        case NodeType::controller:
            kit::toast(mapText(gateDirectionKey(this)));
            show(kOpeningMovement, "banshou");
            break;
        case NodeType::trap:
            // A disarmed trap has already shown its movement and paid its experience, and it has
            // no loot to drop.
            if (tryDisarmTrap(choice, tryDisarm)) return;
            kit::toast(mapText("trap_clear_fail"));
            playMovement(kOpeningMovement);
            // The penalty answer replaces `choice`, so a careful answer that failed does not bring
            // its own outcome.
            tryTriggerEvent(kTrapPenaltyAnswer, loot);
            break;
        case NodeType::dump:
            tryTriggerEvent(choice, loot);
            showSearchedDump();
            break;
        default: break;
    }
    hideHelpIcon();
    dropLoot(loot, dropPos);
}

void ScrollMapNode::takeContents(Loot& loot) {
    // Without a fixed list the contents are rolled; with one, nothing is rolled.
    if (m_fixedEquipmentIds.empty()) return drops().dropItemForMapNode(this, loot, nullptr);
    for (const int unitId : m_fixedEquipmentIds) {
        // A chest turns the ids into equipment, while a box or pack makes one plain item of each.
        // An id that creates nothing is skipped.
        ItemObject* content = m_type == NodeType::chest ? EquipmentObject::create(unitId, kFixedContentLevel)
                                                        : ItemObject::create(unitId, 1);
        if (content) loot.push_back(content);
    }
}

bool ScrollMapNode::tryDisarmTrap(int choice, bool tryDisarm) {
    const bool attempted = tryDisarm && choice != kNoChoice;
    // A team rate of 0.25 with the first answer gives 0.85. Not trying, or giving no answer,
    // leaves the chance at 0.
    const float chance = attempted ? profile().getBattleTeamRate(EnumBaseProperty::Trap) + disarmBonus(choice) : 0;
    // A tie fails, so a chance of 0 fails even on a roll of 0.
    if (chance <= random::unit()) return false;

    playMovement(kOpenMovement);
    kit::toast(mapText("trap_clear"));
    playSound("untrap");
    const int experience = trapExperience();
    grantPartyExp(experience, 2);
    presentation().showExpInfo(experience, {});
    return true;
}

void ScrollMapNode::showSearchedDump() {
    const baseDeviceInfo* device = GameData::getDeviceInfoFromMap(m_unitId);
    auto* picture = getChildByTag<Sprite>(kBodyTag);
    // Runs both after a search and when a used dump is bound. A row that names no open picture
    // leaves the old one in place.
    if (device && picture && !text::isNone(device->open_texture)) picture->setPicture(device->open_texture);
}

void ScrollMapNode::tryTriggerEvent(int choice, Loot& loot) {
    // The outcome hangs on m_dialogId, which bindDevice sets, so the node must be bound before it
    // is used.
    applyAnswer(m_dialogId, choice, this, {}, loot);
}

void ScrollMapNode::dropLoot(Loot& loot, const Vec2& dropPos) {
    const ScrollMapScene* scene = mapModel().getMainScene();
    // An empty list ends here, before the trait is tried: a treasure hunter adds to a find but
    // does not make one out of nothing.
    if (loot.empty() || !scene) return;

    for (RoundActor* hero : scene->livingOf(EnumCampMask::HeroMask)) {
        const CharactorData* fired = hero->triggerCharactor(trait::kTreasureHunter);
        if (!fired) continue;
        // The node's drops are rolled once more into the same list. The break lets only the first
        // hero whose trait fires do this.
        drops().dropItemForMapNode(this, loot, nullptr);
        presentation().showCharactorInfo(hero, fired);
        break;
    }
    presentation().dropItems(dropPos != Vec2() ? dropPos : getWorldPosition() + Vec2(0, kLootLift), loot);
}
