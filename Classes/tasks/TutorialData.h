#pragma once

#include "engine/Engine.h"

enum showStatus : int { NOT_SHOWN = 0, SHOWN = 1 };

// Whether the player has seen one step of the tutorial table: a row of the save.
class TutorialData : public engine::Object {
public:
    // Values of `type`.
    static constexpr int kAdvice = 1;  // someone in the castle speaks
    static constexpr int kLessonPage = 2;

    static TutorialData* create(int globalId, int tutorialId, showStatus status);
    bool init(int rowId, int stepId, showStatus shown);

    int globalId = 0;
    int tutorialId = 0;
    showStatus status = NOT_SHOWN;
    int type = 0;  // from the table; not stored
};
