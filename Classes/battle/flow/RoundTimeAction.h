#pragma once

#include <string>
#include <vector>

#include "battle/actor/RoundActor.h"
#include "engine/Engine.h"

enum class enumActionType {
    RoundLabel = 0,
    Hop = 1,
    Release = 2,
    SkillName = 3,
    CloseUp = 4,  // actorList: the targets; param "0": a miss; param2 "1": they strike back
    Death = 5,
    Blast = 6,
    Effect = 7,  // param: the animation's path
    Move = 8,
    Label = 9,        // picture: the key of the art-font row
    Numbers = 10,     // value, valueList: the amounts; param: their EDamageType
    ForcedMove = 11,  // value: the slot
    Swap = 12,        // value: the slot
    Show = 13,
    Summon = 14,   // actorList: the newcomers; param: their traits
    Captive = 15,  // value: the rounds
    Dead = 16,
    Banner = 17,  // param: the text
    Talk = 18,    // param: the line
    Lesson = 19,
    Remove = 20,
    Notice = 21,
};

/// One thing for the player to see. It waits for a delay or for a moment of the close-up, runs once, and then holds
/// the next turn back for its duration.
class RoundTimeAction : public engine::Object {
public:
    bool init(enumActionType type, float delaySeconds, float durationSeconds, RoundActor* fighter) {
        actionType = type;
        delay = delaySeconds;
        duration = durationSeconds;
        actor = fighter;
        return true;
    }

    float delay = 0;
    float duration = 0;
    enumActionType actionType = enumActionType::RoundLabel;
    engine::RefPtr<RoundActor> actor;
    engine::RefVector<RoundActor> actorList;
    std::string param;
    std::string param2;
    std::string picture;
    std::string eventName;
    float value = 0;
    std::vector<float> valueList;
    bool runLast = false;  // after the other tasks that the same event releases
};
