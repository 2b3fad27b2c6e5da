/*
 * Brings the game from its title screen to the states that play tests start from. A first login
 * gets a save built by prepareVeteran(), and enterCastle() then presses the start button and waits
 * for the castle. The named journeys wrap these steps, some going on into a dungeon, while the
 * lesson journeys go through Pupil instead.
 */
#include "tests/play/Journeys.h"

#include "app/StartSequence.h"
#include "config/GameData.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialManager.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Pupil.h"
#include "tests/play/Script.h"
#include "tests/play/TownErrands.h"

namespace play {
namespace {

constexpr int kGold = 100000;
constexpr int kGems = 50;  // few enough to unlock nothing
constexpr int kEveryBuildingOpen = 30;

void skipHints() {
    for (const std::string screen :
         {"skilltrain", "inn", "hospital", "graveyard", "instance", "gameintro", "tutorial"}) {
        // For "inn" the key is "is_inn_tip_showed"; a flag whose key has another form needs its
        // own line, like the one after this loop.
        KeyValueDAO::saveIntValue("is_" + screen + "_tip_showed", 1);
    }
    KeyValueDAO::saveIntValue("not_first_showTutoMapControl", 1);

    std::vector<baseTutorialInfo> steps;
    GameData::getAllTutorialInfo(steps);
    // The steps come from the game data, so one added there is covered without a change here,
    // unlike the screens listed by hand above.
    for (const baseTutorialInfo& step : steps) TutorialManager::getInstance()->resetTutorial(step.id, true);
}

const Journey kCastle("castle", [](Driver& driver) { enterCastle(driver); });
const Journey kGrownCastle("grown-castle", [](Driver& driver) { enterCastle(driver, kEveryBuildingOpen); });
// A party set upon in the first level, with the first hero's orders awaited.
const Journey kAmbushed("ambushed", [](Driver& driver) {
    enterCastle(driver);
    enterDungeon(driver, 1);
    springAmbush(driver);
    waitForOrders(driver);
});

// "do lessons-3" passes the first three lessons, so that a save can be picked up at the fourth.
const std::vector<Journey> kLessons = [] {
    std::vector<Journey> journeys;
    for (int lesson = 1; lesson <= tutorial::kLessonCount; ++lesson) {
        // The number is captured by value, so each journey keeps its own lesson after the loop
        // variable is gone.
        journeys.emplace_back(engine::formatText("lessons-%d", lesson),
                              [lesson](Driver& driver) { Pupil(driver).passLesson(lesson); });
    }
    return journeys;
}();

}  // namespace

void prepareVeteran(Driver& driver, int discoveryLevel) {
    driver.waitFor("MenuScene");
    start_sequence::resetGameInfo();
    start_sequence::skipTutorial();
    skipHints();

    PlayerManager* player = PlayerManager::sharedInstance();
    player->setNotFirstLogin(true);
    player->setUserName("Maud");
    KeyValueDAO::saveValue(key::kUserName, player->getUserName());
    // For discoveryLevel 3 this unlocks and completes levels 1 and 2, and the call after the loop
    // unlocks 3 but leaves it uncompleted. For 1 the loop does nothing.
    for (int level = 1; level < discoveryLevel; ++level) {
        player->setUnLockLevel(level);
        player->setCompleteLevel(level);
    }
    player->setUnLockLevel(discoveryLevel);
    player->refreshGambleItem(discoveryLevel);

    player->gainGold(kGold);
    player->addResource(enumResourceType::Gem, kGems);
    // Hiring ends at a full party, an empty tavern or the first refused purchase, so a hero that
    // cannot be bought does not keep the loop running.
    while (player->getRoster().size() < kPartySize && !player->getTavernHeroes().empty() &&
           player->buyHero(player->getTavernHeroes().front())) {
    }
    player->saveGoInstance(false);
}

void enterCastle(Driver& driver, int discoveryLevel) {
    driver.waitFor("MenuScene");
    // On a save that was already played, discoveryLevel has no effect.
    if (PlayerManager::sharedInstance()->isFirstLogin()) prepareVeteran(driver, discoveryLevel);
    driver.tap("startButton");
    driver.waitFor("MainCastle");
    driver.wait(1);
}

}  // namespace play
