/*
 * Changes who stands in which slot: two fighters swap, one is pushed through its neighbours, or
 * those behind a gap close up. The slot number changes at once, while the walk to it is either
 * queued as a task or started directly as an action. Code that runs in between therefore already
 * sees the new order. After a swap or a push the scene re-sorts its list for that camp.
 */
#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/flow/MonsterManager.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleArt.h"
#include "player/PlayerManager.h"

using namespace engine;
using battle::control;

namespace {

// With an empty moment the walk starts at once.
void sendTo(RoundActor& actor, int slot, std::string_view moment = {}) {
    actor.setStandingSlot(slot);
    RoundTimeAction* walk = moment.empty()
                                ? control().pushTimeTask(enumActionType::Move, 0, cue::kBeat, &actor)
                                : control().pushCondtionTask(enumActionType::Move, 0, cue::kBeat, &actor, moment);
    walk->value = static_cast<float>(slot);
}

// Animated yields an empty moment, which makes sendTo queue a plain timed walk; the other styles
// wait for a cue.
std::string_view momentOf(MoveStyle style) {
    if (style == MoveStyle::Animated) return {};
    return style == MoveStyle::AtOnce ? cue::kAtReturn : cue::kAtEnd;
}

bool isMovable(const RoundActor& actor) {
    return !actor.getIsDead() && !actor.isGiant();
}

}  // namespace

void MonsterManager::exchangeRoleToSlot(RoundActor* actor, int slot) {
    RoundActor* other = getRoleByStandingSlot(slot, actor->getCamp());
    if (!isMovable(*actor) || !other || !isMovable(*other)) return;

    // Read before sendTo overwrites it, or both fighters would be sent to the same slot.
    const int oldSlot = actor->getStandingSlot();
    sendTo(*actor, slot);
    const float labelDelay = control().getIsInCloseUp() ? 0.2f : 0;
    control().pushTimeTask(enumActionType::Label, labelDelay, static_cast<float>(battle::timeScale()), actor)->picture =
        art_font::kMoved;
    sendTo(*other, oldSlot);
    m_mainScene->sortRoleByStandSlot(actor->getCamp());
}

// The fighter passes its neighbours one by one and stops at the first empty slot; each gives way by one.
void MonsterManager::forceMoveRoleToSlot(RoundActor* actor, int slot, MoveStyle style) {
    if (!isMovable(*actor)) return;

    const int step = slot < actor->getStandingSlot() ? -1 : 1;
    int reached = actor->getStandingSlot();
    std::vector<RoundActor*> passed;
    // Neighbours are collected before any slot changes, because the lookup goes by slot. From slot
    // 3 to 0 with all slots filled, step is -1 and the fighters in 2, 1 and 0 are passed; they
    // then go to 3, 2 and 1. A giant ends the walk just as an empty slot does.
    while (reached != slot) {
        RoundActor* next = getRoleByStandingSlot(reached + step, actor->getCamp());
        if (!next || next->isGiant()) break;
        passed.push_back(next);
        reached += step;
    }

    // The fighter is put in place without a walk and its previous slot is reset to match; only the
    // neighbours still walk.
    if (style == MoveStyle::AtOnce) {
        actor->setStandingSlot(reached);
        actor->resetPrevStandSlot();
    } else {
        sendTo(*actor, reached, momentOf(style));
    }
    for (RoundActor* other : passed) sendTo(*other, other->getStandingSlot() - step, momentOf(style));
    if (!passed.empty()) m_mainScene->sortRoleByStandSlot(actor->getCamp());
}

void MonsterManager::moveRoleToEmptySpace(RoundActor* leaving) {
    if (leaving->isGiant()) return;
    for (RoundActor* actor : livingOf(leaving->getCamp())) {
        // Only fighters behind the leaving one move up: if slot 1 empties, 2 becomes 1 and 3
        // becomes 2.
        if (actor->isGiant() || actor->getStandingSlot() <= leaving->getStandingSlot()) continue;
        actor->setStandingSlot(actor->getStandingSlot() - 1);
        ActionCreator::runMoveToLocation(actor, getSlotPosOf(*actor), cue::kBeat);
    }
}

void MonsterManager::resetStandSlotWhenDead(RoundActor* dead) {
    for (RoundActor* hero : livingOf(EnumCampMask::HeroMask)) {
        if (hero->getStandingSlot() <= dead->getStandingSlot()) continue;
        hero->setStandingSlot(hero->getStandingSlot() - 1);
        PlayerManager::sharedInstance()->saveBattleActor2Disk(hero);
    }
    // Set after the loop, which compares against the slot the dead fighter held. Observers are
    // told last, when the heroes' slots are final and saved.
    dead->setStandingSlot(battle::kBackSlot);
    notifications().post(msg::kRoleDead, dead);
}

void MonsterManager::resetAllPrevSlot() {
    for (const EnumCampMask camp : {EnumCampMask::EnemyMask, EnumCampMask::HeroMask}) {
        for (RoundActor* actor : livingOf(camp)) actor->resetPrevStandSlot();
    }
}
