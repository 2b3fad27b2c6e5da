#include "tests/play/BattleErrands.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"

using namespace play;

namespace {

// Every theme brings its own sheet of walls and doors, and its own monsters.
Tour visitTheme(const std::string& name, int level) {
    return Tour(name, [=](Driver& driver) {
        enterCastle(driver);
        Explorer(driver).setOut(level);
        driver.picture(name + "-entrance");
        springAmbush(driver);
        driver.wait(1);
        driver.picture(name + "-battle");
    });
}

const Tour kTemple = visitTheme("temple", 10);
const Tour kDock = visitTheme("dock", 19);
const Tour kOldCastle = visitTheme("old-castle", 28);
const Tour kJail = visitTheme("jail", 1001);

}  // namespace
