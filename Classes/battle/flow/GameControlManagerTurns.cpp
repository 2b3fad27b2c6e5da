/*
 * Decides who acts next and cleans up after deaths. getAQFirstActor hands out the front of the
 * action queue, and when the queue is empty it starts a round by reviving twins, ordering the
 * living by speed and counting the round. popAQFirstActor ends a turn. A death is first noted by
 * addJustDeadRole, and clearOutDeadRole later closes the ranks and queues the death actions, which
 * wait for a running or coming close-up unless told to be immediate. Damage is tallied per slot,
 * with the previous round's tallies kept for ranking.
 */
#include <algorithm>
#include <numeric>

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/flow/GameControlManager.h"
#include "config/ids/Traits.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using enum EnumCampMask;
using battle::formation;

namespace {

constexpr float kFirstStrikeSpeed = 200;
constexpr int kRageEveryRounds = 10;
constexpr float kRoundLabelSeconds = 0.3f;
// A death outside a close-up plays for this long before the ranks close.
constexpr float kDeathSeconds = 1;
constexpr int kLessonsWithBattleHints[] = {4, 7, 8, 9};

// Both camps share one tally array: the heroes' slots come first and the enemies' start at
// kSlotCount.
int firstTallyOf(EnumCampMask camp) {
    return camp == HeroMask ? 0 : battle::kSlotCount;
}

}  // namespace

RoundActor* GameControlManager::getAQFirstActor() {
    if (m_actionQueue.empty() && m_mainScene) {
        // Twins are revived before the queue is built, so a twin that comes back also acts in the
        // round that is starting.
        reviveTwins();
        buildActionQueue();
        if (!m_actionQueue.empty()) checkRound();
    }
    while (!m_actionQueue.empty() && m_actionQueue.front()->getIsDead()) m_actionQueue.erase(m_actionQueue.begin());
    return m_actionQueue.empty() ? nullptr : m_actionQueue.front().get();
}

// A twin comes back at the start of a round for as long as another twin lives.
void GameControlManager::reviveTwins() {
    RoundActor* survivor = nullptr;
    RefVector<RoundActor> fallen;
    for (RoundActor* enemy : m_mainScene->enemyList) {
        if (!enemy->hasCharactor(trait::kTwin)) continue;
        if (enemy->getIsDead()) {
            fallen.push_back(enemy);
        } else if (!survivor) {
            survivor = enemy;
        }
    }
    // With no living twin there is nobody to bring the others back, and they stay dead.
    if (!survivor) return;

    for (RoundActor* twin : fallen) {
        // The number of living enemies serves as the next slot: with slots 0 and 1 taken the count
        // is 2, so the twin gets slot 2. It is counted again for each twin, and the loop stops
        // once it passes kBackSlot.
        const int slot = formation().getAliveCount(EnemyMask, true);
        if (slot > battle::kBackSlot) break;
        survivor->triggerCharactor(trait::kTwin);
        twin->setStandingSlot(slot);
        twin->setPosition(formation().getSlotPosOf(*twin));
        formation().addChild(twin);
        twin->recover(1, true);
        twin->setCurrentHP(twin->getMaxHP());
    }
    m_mainScene->sortRoleByStandSlot(EnemyMask);
}

// Fastest first. Each tie that a newcomer meets is settled by a coin.
void GameControlManager::buildActionQueue() {
    // Runs parallel to the action queue, so a position found here is also the position there. This
    // holds only because the queue is empty when the method is called.
    std::vector<float> speeds;
    for (RoundActor* actor : m_mainScene->everyone()) {
        if (actor->getIsDead()) continue;
        const float speed = actor->getSpeed() + (actor->triggerCharactor(trait::kFirstStrike) ? kFirstStrikeSpeed : 0);
        // Finds the first place where the newcomer goes ahead. With 300 and 150 queued, an actor
        // of speed 150 with first strike counts as 350 and goes to the front. Against two queued
        // at its own speed it tosses once for each until it wins, and lands behind both if it
        // loses twice.
        const auto place = std::ranges::find_if(
            speeds, [speed](float queued) { return queued < speed || (queued == speed && random::unit() >= 0.5f); });

        actor->setRoundState(enumRoundState::Ready);
        m_actionQueue.insert(m_actionQueue.begin() + (place - speeds.begin()), actor);
        speeds.insert(place, speed);
    }
}

void GameControlManager::checkRound() {
    for (RoundActor* hero : m_mainScene->heroList) hero->setKillCount(0);
    ++m_roundCount;
    // Keeps the finished round's tallies for getPrevSlotDamageRank and starts the new round from
    // zero.
    m_prevSlotDamage = std::exchange(m_slotDamage, {});
    pushTimeTask(enumActionType::RoundLabel, 0, kRoundLabelSeconds, nullptr);
    notifications().post(msg::kCheckRound);

    // The rage check below is reached in rounds 10, 20, 30 and so on.
    if (m_roundCount % kRageEveryRounds != 0) return;
    for (RoundActor* enemy : m_mainScene->livingOf(EnemyMask)) {
        if (enemy->triggerCharactor(trait::kMountingRage)) {
            enemy->pushBuff(Buff::createBuff(EnumBuffID::BuffRoundRage, EnumBuffEffectType::BuffBenefit, 0, 0), false);
        }
    }
}

void GameControlManager::popAQFirstActor() {
    if (!m_actionQueue.empty()) {
        // Removes the actor who has just acted together with any dead right behind it: from A, a
        // dead B and C, only C is left.
        const auto next = std::find_if(m_actionQueue.begin() + 1, m_actionQueue.end(),
                                       [](const RoundActor* actor) { return !actor->getIsDead(); });
        m_actionQueue.erase(m_actionQueue.begin(), next);
    }
    if (!m_actionQueue.empty()) notifications().post(msg::kCheckRole);
    saveBattleInfo();
}

std::vector<RoundActor*> GameControlManager::getRoundActorQueue() const {
    return {m_actionQueue.begin(), m_actionQueue.end()};
}

void GameControlManager::setControlActor(RoundActor* actor, bool force) {
    formation().hideAllFocus(true);
    // The focus marks are already hidden at this point, even if the actor is unchanged. With force
    // set, the panel and the focus are loaded again for the same actor.
    if (actor == m_controlActor && !force) return;
    m_controlActor = actor;
    if (!actor) return;

    actor->clearActiveInfo();
    if (battle::isTutorial() && actor->isOnHeroSide()) {
        for (const int lesson : kLessonsWithBattleHints) TutorialManager::getInstance()->tryToShowTutorial(lesson);
    }
    battle::presentation().loadBattlePanel(actor);
    battle::presentation().showFocusUI(actor);
}

bool GameControlManager::isLeftAttack() const {
    // True for a hero while the heroes face right and for an enemy while they face left, so in
    // both cases the attacker is on the left side. Without a controlled actor it is false.
    return m_controlActor && m_controlActor->isOnHeroSide() == (m_heroFace == EFaceOritation::Right);
}

// ---- The fallen

RefVector<RoundActor>& GameControlManager::justDead(EnumCampMask camp) {
    return camp == HeroMask ? m_deadHeroes : m_deadEnemies;
}

void GameControlManager::addJustDeadRole(RoundActor* actor) {
    RefVector<RoundActor>& dead = justDead(actor->getCamp());
    // An actor reported twice is ignored, so the kill count rises once per death.
    if (contains(dead, actor)) return;
    dead.push_back(actor);

    if (m_controlActor) m_controlActor->setKillCount(m_controlActor->getKillCount() + 1);
    // During a close-up the notice is held back until the close-up ends; otherwise the message
    // goes out at once.
    if (m_isInCloseUp) {
        pushCondtionTask(enumActionType::Notice, 0, 0, actor, cue::kAtEnd);
    } else {
        notifications().post(msg::kRoleDead, actor);
    }
}

bool GameControlManager::clearOutDeadRole(bool immediate) {
    bool cleared = false;
    for (const EnumCampMask camp : {HeroMask, EnemyMask}) {
        if (justDead(camp).empty()) continue;
        prepareMoveActor(camp, immediate);
        cleared = true;
    }
    return cleared;
}

void GameControlManager::prepareMoveActor(EnumCampMask camp, bool immediate) {
    // The list is emptied as it is taken, so a second call does not handle the same deaths again.
    const RefVector<RoundActor> dead = std::exchange(justDead(camp), {});
    battle::playSound("dead_sound");

    std::vector<RoundActor*> survivors = m_mainScene ? m_mainScene->livingOf(camp) : std::vector<RoundActor*>{};
    // Giants take no part in closing the ranks and keep their slot.
    std::erase_if(survivors, [](const RoundActor* actor) { return actor->isGiant(); });
    std::ranges::stable_sort(survivors, {}, &RoundActor::getStandingSlot);
    // The ranks close only when someone stands behind one of the fallen.
    const auto frontFallen = std::ranges::min_element(dead, {}, &RoundActor::getStandingSlot);
    const bool standsBehind = frontFallen != dead.end() && !survivors.empty() &&
                              survivors.back()->getStandingSlot() > (*frontFallen)->getStandingSlot();
    if (!standsBehind) survivors.clear();
    // Survivors are numbered from 0 in their old order. If slot 1 falls and 0, 2 and 3 live, then
    // 2 moves to 1, 3 moves to 2 and 0 stays. If slot 3 falls, nobody stood behind it and nobody
    // moves.
    for (int slot = 0; RoundActor * survivor : survivors) {
        if (survivor->getStandingSlot() != slot) {
            survivor->setStandingSlot(slot);
            queueAfterDeath(enumActionType::Move, cue::kBeat, survivor, immediate);
        }
        ++slot;
    }

    saveBattleInfo();
    for (RoundActor* actor : dead) queueAfterDeath(enumActionType::Dead, 0, actor, immediate);
}

void GameControlManager::queueAfterDeath(enumActionType type, float timedDuration, RoundActor* actor, bool immediate) {
    // With a close-up running or queued, the task waits for its end and then runs for one beat.
    // Otherwise, or when immediate is set, it starts after kDeathSeconds and lasts for
    // timedDuration.
    if (!immediate && (m_isInCloseUp || isBeforeCloseup())) {
        pushCondtionTask(type, 0, cue::kBeat, actor, cue::kAtEnd);
    } else {
        pushTimeTask(type, kDeathSeconds, timedDuration, actor);
    }
}

void GameControlManager::forgetActor(RoundActor* actor) {
    // The lists and tasks cleared below may hold the last references to the actor, which is still
    // compared against until the end.
    const RefPtr<RoundActor> keepAlive = actor;
    for (RefVector<RoundActor>* list : {&m_actionQueue, &m_deadHeroes, &m_deadEnemies}) eraseFirst(*list, actor);
    for (TaskList* tasks : {&m_newTasks, &m_waitingTasks, &m_conditionTasks}) {
        std::erase_if(*tasks, [actor](const RoundTimeAction* task) {
            return task->actor == actor || contains(task->actorList, actor);
        });
    }
}

// ---- Where the damage falls

int GameControlManager::collectSlotDamageData(const RoundActor* actor, int amount) {
    const int slot = actor->getStandingSlot();
    if (slot < 0 || slot > battle::kBackSlot) return 0;
    int& tally = m_slotDamage[firstTallyOf(actor->getCamp()) + slot];
    // Returns the tally from before this hit: with 30 on the slot and 20 added, it returns 30 and
    // leaves 50. A slot outside 0 to kBackSlot is not tallied and gives 0.
    return std::exchange(tally, tally + amount);
}

void GameControlManager::getPrevSlotDamageRank(std::vector<int>& slots, EnumCampMask camp) const {
    std::array<int, battle::kSlotCount> ranking{};
    std::iota(ranking.begin(), ranking.end(), 0);
    // The slots with the most damage come first and equal ones keep slot order, so damage of 10,
    // 40, 40 and 0 ranks as 1, 2, 0, 3. The result is appended to what the caller's list already
    // holds.
    std::ranges::stable_sort(ranking, std::greater<>(),
                             [&](int slot) { return m_prevSlotDamage[firstTallyOf(camp) + slot]; });
    slots.insert(slots.end(), ranking.begin(), ranking.end());
}
