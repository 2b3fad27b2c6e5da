/*
 * Builds the object for one save row and copies its type from the tutorial table; without a table
 * record the type stays 0.
 */
#include "tasks/TutorialData.h"

#include "config/GameData.h"

TutorialData* TutorialData::create(int globalId, int tutorialId, showStatus status) {
    return engine::make<TutorialData>(globalId, tutorialId, status);
}

bool TutorialData::init(int rowId, int stepId, showStatus shown) {
    globalId = rowId;
    tutorialId = stepId;
    status = shown;
    if (const baseTutorialInfo* record = GameData::getTutorialInfoFromMap(stepId)) type = record->type;
    return true;
}
