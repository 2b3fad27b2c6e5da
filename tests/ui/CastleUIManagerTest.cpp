/*
 * Checks two things the UI service keeps across screens: the stack of statuses, read for the
 * screen or for the top dialog, and the countdown to the next network check, which stands still
 * without a main scene.
 */
#include "dungeon/map/MapManager.h"
#include "net/NetworkManager.h"
#include "storage/KeyValueDAO.h"
#include "tests/model/ModelFixture.h"

using namespace engine;

namespace {

using UiService = ModelFixture;

TEST_F(UiService, TheStatusIsTheScreensOrItsTopDialogsAndAlwaysTheDungeonInTheTutorial) {
    const auto statuses = [] { return std::pair(ui().getUIStatus(true), ui().getUIStatus(false)); };
    ui().pushUIStatus(UIStatusCastle);
    ui().pushUIStatus(UIStatusInn);
    EXPECT_EQ(statuses(), std::pair(UIStatusCastle, UIStatusInn));

    MapManager::getInstance()->setMapMode(enumMapMode::Tutorial);
    EXPECT_EQ(statuses(), std::pair(UIStatusDungeonMap, UIStatusDungeonMap));
    ui().clearMainScene();
    ui().popUIStatus();
    EXPECT_EQ(statuses(), std::pair(UIStatusTitle, UIStatusTitle));
}

TEST_F(UiService, TheNetworkDelayRestsBetweenScreensAndEndsOnce) {
    const auto failedChecks = [] { return KeyValueDAO::loadIntValue("SELECTED_SERVER_PING_FAILED"); };
    Layer* layer = screen();
    http().setResponder([](const HttpRequest&) { return HttpResponse{.code = 503}; });
    NetworkManager::sharedInstance()->pingSelectServer();
    wait(1);
    ui().delayCallNetwork(3);  // in place of what was left
    // One of the 3 seconds is left here. The 10 without a main scene do not count, so 0.8 s after
    // its return nothing has run, and by 1.2 s the check has failed once.
    wait(2);

    ui().clearMainScene();
    wait(10);
    ui().setMainScene(layer);
    wait(0.8f);
    EXPECT_EQ(failedChecks(), 0);
    wait(0.4f);
    EXPECT_EQ(failedChecks(), 1);
    EXPECT_FALSE(ui().isScheduled("networkDelay"));
}

}  // namespace
