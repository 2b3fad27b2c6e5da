// The turn machine. It moves only in a frame in which the player has nothing left to watch.

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/flow/RoundBattleScene.h"
#include "battle/view/BattleArt.h"
#include "config/ids/Traits.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using enum EnumBuffID;
using battle::control;

// One frame step: fighters update first, then the queued tasks, and only when those are finished
// does the acting fighter's state move the turn on. At most one transition happens per frame.
void RoundBattleScene::update(float dt) {
    if (!m_battleStarted || !control().isBattleRunning()) return;
    for (RoundActor* actor : everyone()) actor->updateInfo(dt);

    // The counted reference keeps the fighter alive even if a task removes it from the field
    // during this frame.
    const RefPtr<RoundActor> actor = control().getControlActor();
    if (!actor) return;
    // Taken before the tasks run, so a state that a task sets now is acted on in a later frame.
    const enumRoundState state = actor->getRoundState();
    if (!control().updateAndRunAction(dt) || control().checkRunningTask() > 0) return;
    // The tasks may have stopped the battle or handed control to someone else, so both are checked
    // again.
    if (!control().isBattleRunning() || actor != control().getControlActor()) return;

    if (state == enumRoundState::TurnOver) {
        endTurn(actor);
    } else if (actor->getIsDead() && state != enumRoundState::SkillReleased) {
        // Only marks the turn as over; endTurn follows in a later quiet frame. A fighter that dies
        // with its skill released is left alone until that state changes.
        actor->setRoundState(enumRoundState::TurnOver);
    } else if (state == enumRoundState::Ready) {
        actor->takeRoundAction();
    }
}

void RoundBattleScene::charactorTalkOver() {
    RoundActor* actor = control().getControlActor();
    // The message does not say whose line ended, so it counts only while the acting fighter is in
    // the middle of a trait action.
    if (actor && !actor->getIsDead() && actor->getRoundState() == enumRoundState::TraitAction) {
        actor->releaseOutCharactor();
    }
}

void RoundBattleScene::endTurn(RoundActor* actor) {
    // Comes before the pop, so a fighter that earns another action is still at the head of the
    // queue.
    if (tryExtraAction(actor)) return;
    if (!actor->isHoldBuff(BuffStun) && !actor->isHoldBuff(BuffSelfDestruct)) {
        if (CharactorData* fuse = actor->triggerCharactor(trait::kSelfDestruct)) {
            actor->setRunningChara(fuse);
            actor->releaseOutCharactor();
        }
    }

    control().popAQFirstActor();
    // After a true result the ground may already be cleared, so nothing below may run.
    if (checkIsGameOver()) return;
    for (RoundActor* fighter : everyone()) fighter->clearDeadBuff();

    if (RoundActor* next = nextActingFighter()) {
        beginTurn(next);
    } else {
        control().setGameStatus(enumGameStatus::Stopped);
    }
}

// True when the fighter keeps the turn, or the battle turned out to be over.
bool RoundBattleScene::tryExtraAction(RoundActor* actor) {
    if (actor->getIsDead() || actor->isHoldBuff(BuffStun) || actor->getJustDoNothng() || actor->getMoveCount() != 0) {
        return false;
    }
    // Second wind is tried first, and double action only if it does not trigger. When the battle
    // proves to be over the answer is still true, which makes endTurn return without popping the
    // queue or checking again.
    if (CharactorData* secondWind = actor->triggerCharactor(trait::kSecondWind)) {
        if (!checkIsGameOver()) actor->beginCharactorAction(secondWind);
        return true;
    }
    if (CharactorData* doubleAction = actor->triggerCharactor(trait::kDoubleAction)) {
        if (checkIsGameOver()) return true;
        actor->setRunningChara(doubleAction);
        actor->releaseOutCharactor();
        return true;
    }
    return false;
}

// Companions that cannot fight only call for help. Null when nobody else is left.
RoundActor* RoundBattleScene::nextActingFighter() {
    // The limit ends the loop if fighters without skills keep coming round. With three heroes and
    // two enemies it is 10, so at most 11 heads of the queue are looked at. An empty queue gives
    // null at once.
    const std::size_t twoRounds = 2 * (heroList.size() + enemyList.size());
    for (std::size_t skipped = 0; skipped <= twoRounds; ++skipped) {
        RoundActor* next = control().getAQFirstActor();
        if (!next || !next->getIsNoSkill()) return next;
        next->sayHelp();
        next->doNothing();
        control().popAQFirstActor();
    }
    return nullptr;
}

void RoundBattleScene::beginTurn(RoundActor* actor) {
    control().setControlActor(actor, true);
    if (battle::isTutorial()) showLowHealthHint();
    // A trait that triggers at the start of the turn takes the place of the skill cover change and
    // the absorbing check; roundUpdate runs in both cases.
    if (!actor->triggerBattleCharactor()) {
        battle::presentation().setSkillCover(!actor->isOnHeroSide());
        actor->triggerBattlePassiveChractor(trait::kAbsorbing);
    }
    actor->roundUpdate();
}

// A player who is on a second try at the healing lesson gets a reminder.
void RoundBattleScene::showLowHealthHint() const {
    constexpr int kHealingLesson = 8;

    TutorialManager& tutorials = *TutorialManager::getInstance();
    if (tutorials.getRunningLessonId() != kHealingLesson) return;
    // Only a living hero in slot 0 below half health brings up the reminder, and only if it has
    // not been shown before.
    const RoundActor* front = battle::formation().getRoleByStandingSlot(0, EnumCampMask::HeroMask);
    if (front && front->getHpRatio() < 0.5f && tutorials.lessonStartCountMap[kHealingLesson] >= 2 &&
        tutorials.tutoShowCountMap[tutorial::kHealReminder] == 0) {
        tutorials.showTutorial(tutorial::kHealReminder, true, 1.1f);
    }
}

void RoundBattleScene::onMonsterDead(RoundActor* actor) {
    // removeFromParent may drop the last other reference, and the fighter is still needed up to
    // that line.
    const RefPtr<RoundActor> keepAlive = actor;
    actor->afterDead();

    if (!actor->isOnHeroSide()) {
        // Only a fallen enemy stirs its companions, and they gain the buff before the corpse can
        // explode.
        for (RoundActor* enemy : livingOf(EnumCampMask::EnemyMask)) {
            if (enemy->triggerCharactor(trait::kVengeful)) {
                enemy->pushBuff(Buff::createBuff(BuffVengeance, EnumBuffEffectType::BuffBenefit, 0, 0), false);
            }
        }
    }
    if (const Buff* rigged = actor->heldBuff(BuffDeathBlast)) explodeCorpse(actor, rigged->getValue());
    actor->removeFromParent();
}

void RoundBattleScene::explodeCorpse(RoundActor* dead, float fraction) {
    for (RoundActor* victim : livingOf(EnumCampMask::EnemyMask)) {
        // Worked out afresh for each victim, so one fighter's result does not carry over to the
        // next. A corpse with 200 maximum health and a fraction of 0.25 starts at 50 each time.
        // The blast strikes the enemy camp, whichever side the dead fighter was on.
        float damage = dead->getMaxHP() * fraction;
        victim->caculateDamage(damage, true, false, 0);
        const bool killed = victim->updateHP(damage, EDamageType::Damage, true, false);
        victim->showDamageAndUpdateHpBar(damage, EDamageType::Damage, true);
        control().pushTimeTask(enumActionType::Effect, 0, 1, victim)->param = effect_path::kBlood;
        if (!killed) continue;

        cue::death(victim);
        // The victim's own turn is marked as over before the dead are cleared out.
        victim->setRoundState(enumRoundState::TurnOver);
        control().clearOutDeadRole(true);
    }
}
