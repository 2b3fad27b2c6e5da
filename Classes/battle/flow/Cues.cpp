/*
 * Turns recurring events of a battle into presentation tasks on the controller's queue. The
 * variants that take a moment queue a task that waits for it in the close-up, while the others
 * queue a timed one. Each picks the task's type and timing, then fills in what is to be shown.
 */
#include "battle/flow/Cues.h"

#include "battle/BattleServices.h"

using battle::control;

namespace {

constexpr float kNumberDelay = 0.1f;
constexpr float kDeathSeconds = 1;

RoundTimeAction* fillNumber(RoundTimeAction* task, float amount, EDamageType kind) {
    task->value = amount;
    // The damage kind travels as the text of its number, because the parameter is a string.
    task->param = std::to_string(static_cast<int>(kind));
    return task;
}

}  // namespace

namespace cue {

void label(RoundActor* actor, std::string artFontKey, std::string_view moment) {
    control().pushCondtionTask(enumActionType::Label, 0, kBeat, actor, moment)->picture = std::move(artFontKey);
}

void labelNow(RoundActor* actor, std::string artFontKey) {
    control().pushTimeTask(enumActionType::Label, 0, kBeat, actor)->picture = std::move(artFontKey);
}

RoundTimeAction* number(RoundActor* actor, float amount, EDamageType kind, std::string_view moment) {
    return fillNumber(control().pushCondtionTask(enumActionType::Numbers, kNumberDelay, kBeat, actor, moment), amount,
                      kind);
}

void numberNow(RoundActor* actor, float amount, EDamageType kind) {
    fillNumber(control().pushTimeTask(enumActionType::Numbers, 0, kBeat, actor), amount, kind);
}

void effect(RoundActor* actor, std::string path, std::string_view moment) {
    control().pushCondtionTask(enumActionType::Effect, 0, kBeat, actor, moment)->param = std::move(path);
}

void death(RoundActor* actor) {
    control().pushTimeTask(enumActionType::Death, 0, kDeathSeconds, actor);
}

void buryOnMap(RoundActor* hero) {
    // Waits as long as a death cue lasts. The slots below are reset at once, without waiting for
    // this task.
    control().pushTimeTask(enumActionType::Remove, kDeathSeconds, 0, hero);
    battle::formation().resetStandSlotWhenDead(hero);
    battle::refreshPartyPanel();
}

}  // namespace cue
