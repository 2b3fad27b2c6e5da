/*
 * Keeps the status of each tutorial in the save. A row has two ids: GlobalID is the primary key,
 * and TutorialID names the tutorial. saveTutorial() assigns a missing GlobalID, then inserts or
 * updates depending on whether a row with it exists.
 */
#include "storage/TutorialDAO.h"

#include "storage/DBManager.h"
#include "storage/Sql.h"
#include "tasks/TutorialData.h"

namespace {

// Values are bound by position, so insertTutorial() and insertByContainer() both follow this
// order.
constexpr char kInsert[] = "INSERT INTO Tutorial(GlobalID, TutorialID, Status) VALUES(?, ?, ?);";

}  // namespace

RowList TutorialDAO::selectAllTutorial() {
    return sql::query("SELECT * FROM Tutorial");
}

// Returns the stored Status itself. A tutorial without a row gives 0, so it counts as not shown
// yet.
int TutorialDAO::isTutorialShowed(int tutorialId) {
    return tutorialId < 1 ? 1
                          : sql::queryInt("SELECT Status FROM Tutorial WHERE TutorialID=?;", {tutorialId}, "Status");
}

// Returns 0 when there is no row, which saveTutorial() in turn takes as having no global id.
int TutorialDAO::getTutorialGlobalId(int tutorialId) {
    return tutorialId < 1
               ? 0
               : sql::queryInt("SELECT GlobalID FROM Tutorial WHERE TutorialID=?;", {tutorialId}, "GlobalID");
}

int TutorialDAO::selectMaxGlobalID(bool inTransaction) {
    return sql::queryInt("SELECT MAX(GlobalID) AS MaxGlobalID FROM Tutorial;", {}, "MaxGlobalID", inTransaction);
}

int TutorialDAO::selectCount(int globalId, bool inTransaction) {
    return sql::queryInt("SELECT COUNT(Status) AS Count FROM Tutorial WHERE GlobalID=?;", {globalId}, "Count",
                         inTransaction);
}

// COUNT(Status) passes over NULL, but both inserts here bind an integer, so the rows they write
// are counted.
int TutorialDAO::selectItemCount(bool inTransaction) {
    return sql::queryInt("SELECT COUNT(Status) AS Count FROM Tutorial", {}, "Count", inTransaction);
}

bool TutorialDAO::saveTutorial(TutorialData* tutorial, bool inTransaction) {
    // The new id is stored in the object as well, so a later save of the same object looks for the
    // row it already has.
    if (tutorial->globalId < 1) tutorial->globalId = DBManager::getInstance()->nextKey("Tutorial", "GlobalID");
    return selectCount(tutorial->globalId, inTransaction) < 1 ? insertTutorial(tutorial, inTransaction)
                                                              : updateTutorial(tutorial, inTransaction);
}

bool TutorialDAO::insertTutorial(TutorialData* tutorial, bool inTransaction) {
    return sql::write(kInsert, {tutorial->globalId, tutorial->tutorialId, tutorial->status}, inTransaction);
}

bool TutorialDAO::updateTutorial(TutorialData* tutorial, bool inTransaction) {
    return sql::write("UPDATE Tutorial SET Status=? WHERE TutorialID=?;", {tutorial->status, tutorial->tutorialId},
                      inTransaction);
}

bool TutorialDAO::deleteTutorial(int tutorialId, bool inTransaction) {
    return sql::write("DELETE FROM Tutorial WHERE TutorialID=?;", {tutorialId}, inTransaction);
}

bool TutorialDAO::deleteAllTutorials() {
    return sql::write("DELETE FROM Tutorial;", {}, false);
}

bool TutorialDAO::insertByContainer(const RowList& rows) {
    return sql::importRows(kInsert, rows, [](const Row& row) {
        return SqlValues{row.integer("GlobalID"), row.integer("TutorialID"), row.integer("Status")};
    });
}
