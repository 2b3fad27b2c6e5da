#pragma once

#include <string>
#include <string_view>

#include "app/Messages.h"
#include "battle/flow/RoundTimeAction.h"

// The presentation tasks that the rules queue again and again. A `moment` is one of the close-up's.
namespace cue {

inline constexpr std::string_view kAtHit = event_param::kCloseupOnhit;
inline constexpr std::string_view kAtReturn = event_param::kBeginResume;
inline constexpr std::string_view kAtEnd = event_param::kCloseupOver;

/// How long a label, a number or a step along the ranks holds the next turn back.
inline constexpr float kBeat = 0.6f;

/// The task's parameter that asks the map for a random trait for a summoned fighter.
inline constexpr char kRandomTrait[] = "randomCharactor";

void label(RoundActor* actor, std::string artFontKey, std::string_view moment);
void labelNow(RoundActor* actor, std::string artFontKey);
RoundTimeAction* number(RoundActor* actor, float amount, EDamageType kind, std::string_view moment = kAtHit);
void numberNow(RoundActor* actor, float amount, EDamageType kind);
void effect(RoundActor* actor, std::string path, std::string_view moment);
/// The burst and the fade of a fighter that dies outside a close-up.
void death(RoundActor* actor);
/// Takes a hero that died on the map off it, once its death has been seen, and closes the party's ranks.
void buryOnMap(RoundActor* hero);

}  // namespace cue
