/*
 * Turns one queued battle task into what the player sees: playTask reads the task's type and hands
 * it to a small helper, which drives the actor, the formation, the presentation or the castle UI.
 * A task's param, value and lists are general carriers whose meaning depends on the type; value
 * may be an amount, a slot or a number of rounds. The helpers keep no state of their own and read
 * the controller and formation when the task plays, not when it was queued. Some tasks also change
 * the battle itself, such as Release, Summon and Captive.
 */
#include "battle/flow/TaskPlayer.h"

#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleArt.h"
#include "config/Records.h"
#include "config/TextUtil.h"
#include "devtools/TestManager.h"
#include "dungeon/map/MapManager.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using battle::control;
using battle::formation;
using battle::presentation;

namespace {

using Task = RoundTimeAction;

constexpr float kHopScale = 1.1f;
constexpr float kSummonTraitChance = 0.5f;
constexpr int kLessonOfBeingMoved = 5;

// A fighter without an armature is left as it is.
void fadeToBlack(RoundActor& actor) {
    if (ActorArmature* body = actor.getArmature()) ActionCreator::runTintToDeath(body, 0.1f, 1);
}

// Plays only the burst and its sound; both callers follow it with fadeToBlack.
void blast(RoundActor& actor, int effectTag) {
    ActionCreator::runEffectOnBody(&actor, effect_path::kBlast, enumBoneLoation::Breast, effectTag);
    battle::playSound("effect_shibao");
}

void hop(const Task& task) {
    ActionCreator::runDuangAction(task.actor, task.duration, kHopScale);
}

// Any missing link (no acting fighter, no selected skill, no row) shows nothing. A row implies an
// actor, so the camp can be read without another test.
void showSkillName() {
    const RoundActor* actor = control().getControlActor();
    const SkillData* skill = actor ? actor->getSelectedSkill() : nullptr;
    if (const skillConfigInfo* row = skill ? skill->getConfig() : nullptr) {
        presentation().showSkillName(battle::localized(row->local_name, row->name), control().isLeftAttack(),
                                     actor->getCamp());
    }
}

void showCloseUp(const Task& task) {
    if (TestManager::sharedInstance()->getStartTestMode()) {
        task.actor->doNothing();
    } else {
        presentation().showBattlefield(&task);
    }
}

// The formation must already hold the new slot: the walk goes to wherever it places the actor at
// this moment.
void walkToSlot(const Task& task) {
    ActionCreator::runMoveToLocation(task.actor, formation().getSlotPosOf(*task.actor), task.duration);
    const RoundActor* acting = control().getControlActor();
    // The lesson fits only when the enemy side is acting, that is, when somebody else's turn moves
    // a fighter.
    if (battle::isTutorial() && acting && !acting->isOnHeroSide()) {
        TutorialManager::getInstance()->tryToShowTutorial(kLessonOfBeingMoved);
    }
}

// The param carries the damage type as a number in text form. The single value is shown first,
// then each entry of the list, all with that one type.
void showNumbers(const Task& task) {
    const auto kind = static_cast<EDamageType>(text::toInt(task.param));
    task.actor->showDamageAndUpdateHpBar(task.value, kind, false);
    for (const float amount : task.valueList) task.actor->showDamageAndUpdateHpBar(amount, kind, false);
}

// Each newcomer enters at the back, and the summoner steps behind the fighter next to it.
void summon(const Task& task) {
    for (RoundActor* newcomer : task.actorList) {
        formation().loadUnit2BattleGround(newcomer, battle::kNextFreeSlot);
        // The standing slot is read anew for each newcomer, so the step is counted from where the
        // summoner stands by then.
        formation().forceMoveRoleToSlot(task.actor, task.actor->getStandingSlot() + 1, MoveStyle::Animated);
        if (task.param == cue::kRandomTrait) {
            MapManager::setRandomCharactorSingle(newcomer, kSummonTraitChance);
        } else {
            // Here the param is itself the trait text, which the summoning effect took from the
            // summoner.
            newcomer->loadRandomCharactor(task.param);
        }
    }
}

void takeCaptive(const Task& task) {
    // The target may have died between the queuing of this task and its turn.
    if (task.actor->getIsDead()) return;
    // The task's value is the length in rounds; the buff's own value stays 0.
    task.actor->pushBuff(Buff::createBuff(EnumBuffID::BuffCaptive, EnumBuffEffectType::BuffHarm, 0, task.value), false);
}

void showBanner(const Task& task) {
    Sprite* head =
        CastleUIManager::getHeadIcon(task.actor->getUnitID(), static_cast<int>(task.actor->getQualityLevel()));
    // The time grows with the battle's time scale: at a scale of 2 the banner is given 4.
    CastleUIManager::sharedInstance()->showImportantInfo(task.param, 2 * static_cast<float>(battle::timeScale()), head);
}

// A dead actor loses its words but still hops.
void talk(const Task& task) {
    if (!task.actor->getIsDead()) CastleUIManager::sharedInstance()->showHeroTalkDailog(task.actor, task.param);
    hop(task);
}

}  // namespace

void playDeathEffect(RoundActor& actor, int effectTag) {
    if (!battle::isUnderReview()) {
        if (actor.isHoldBuff(EnumBuffID::BuffDeathBlast)) {
            blast(actor, effectTag);
        } else {
            ActionCreator::runEffectOnBody(&actor, effect_path::kDeath, enumBoneLoation::Breast, effectTag);
        }
    }
    // The fade is outside both checks, so the body goes black even when neither blood nor blast
    // was played.
    fadeToBlack(actor);
}

void playTask(const Task& task) {
    using enum enumActionType;
    constexpr int kEffectTag = ActionCreator::kEffectTag;
    RoundActor* actor = task.actor;
    RoundBattleScene* scene = control().getMainScene();

    // Types without a case do nothing. Cases that use the actor expect it to be set, whereas the
    // scene may be null and is tested where it is needed.
    switch (task.actionType) {
        case RoundLabel: return presentation().showRoundLabel(std::to_string(control().getRoundCount()));
        case Hop: return hop(task);
        case Release: actor->releaseSkill(); return control().hideSkillTip();
        case SkillName: return showSkillName();
        case CloseUp: return showCloseUp(task);
        case Death: return playDeathEffect(*actor, kEffectTag);
        // Unlike Death, this blasts without asking for the buff.
        case Blast: blast(*actor, kEffectTag); return fadeToBlack(*actor);
        case Effect: return ActionCreator::runEffectOnBody(actor, task.param, enumBoneLoation::Breast, kEffectTag);
        case Move: return walkToSlot(task);
        case Label: return presentation().showEffectLabel(actor, task.picture);
        case Numbers: return showNumbers(task);
        case ForcedMove:
            // The slot travels as a float in the task's value and is cast back here; the param
            // picks the style of the move.
            return formation().forceMoveRoleToSlot(
                actor, static_cast<int>(task.value),
                task.param == "automove" ? MoveStyle::AtOnce : MoveStyle::AfterCloseUp);
        case Swap: return formation().exchangeRoleToSlot(actor, static_cast<int>(task.value));
        case Show: return actor->setVisible(true);
        case Summon: return summon(task);
        case Captive: return takeCaptive(task);
        case Dead: return scene ? scene->onMonsterDead(actor) : void();
        case Banner: return showBanner(task);
        case Talk: return talk(task);
        // The game is stopped first, and this happens even without a scene.
        case Lesson: control().setGameStatus(enumGameStatus::Stopped); return scene ? scene->resetLesson() : void();
        // A fighter that is alive when the task plays stays on the field.
        case Remove: return actor->getIsDead() ? actor->removeFromParent() : void();
        case Notice: return notifications().post(msg::kRoleDead, actor);
    }
}
