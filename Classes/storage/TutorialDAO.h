#pragma once

#include "storage/Row.h"

class TutorialData;

// The rows of the Tutorial table: which one-time tutorials have been shown.
class TutorialDAO {
public:
    TutorialDAO() = delete;

    static RowList selectAllTutorial();
    static int isTutorialShowed(int tutorialId);  // an id below 1 names no tutorial and counts as shown
    static int getTutorialGlobalId(int tutorialId);
    static int selectMaxGlobalID(bool inTransaction = false);
    static int selectCount(int globalId, bool inTransaction = false);
    static int selectItemCount(bool inTransaction = false);

    // Gives the tutorial the next free global id when it has none.
    static bool saveTutorial(TutorialData* tutorial, bool inTransaction = false);
    static bool insertTutorial(TutorialData* tutorial, bool inTransaction = false);
    static bool updateTutorial(TutorialData* tutorial, bool inTransaction = false);
    static bool deleteTutorial(int tutorialId, bool inTransaction = false);
    static bool deleteAllTutorials();
    static bool insertByContainer(const RowList& rows);  // into the second database
};
