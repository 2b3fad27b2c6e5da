/*
 * Photographs the settings with their sub-dialogs, the leaderboards, and the introduction of a
 * game restarted without lessons. The first two run against the in-process network with cloud save
 * unlocked, while the introduction keeps the default options. Each walk closes one panel before it
 * taps the button of the next.
 */
#include "net/NetworkManager.h"
#include "tests/play/Journeys.h"
#include "tests/play/SettingsErrands.h"
#include "tests/play/Tour.h"

namespace play {
namespace {

void online(DriverOptions& options) {
    options.network = Network::InProcess;
    unlockCloudSave(options);
}

void walkSettings(Driver& driver) {
    enterCastle(driver);
    openSettings(driver);
    driver.picture("settings");
    driver.tap("button_select_server");
    driver.picture("settings-servers");
    driver.tap("button_select_server");
    driver.tap("LC_cdkey_btn");
    driver.type("BRANNOCH");
    driver.picture("settings-gift-code");
    driver.tap("LC_btn_no");
    driver.tap("LC_btn_switchLanguage");
    driver.picture("settings-language");
    driver.tap("btnClose_panel");
    driver.tap("LC_game_detail_btn");
    driver.picture("settings-about");
    driver.tap("GameDetailDialog/btnClose");
    driver.waitGone("GameDetailDialog");
    driver.tap("LC_btn_cloud_setting");
    driver.waitFor("CloudSaveSetting");
    driver.picture("settings-cloud-save");
    driver.tap("CloudSaveSetting/btnClose");

    // The flag is set first and the settings are opened again after it, so the last picture shows
    // settings opened with the flag on.
    NetworkManager::sharedInstance()->setIsTestReview(true);
    openSettings(driver);
    driver.picture("settings-under-review");
}

void walkLeaderboards(Driver& driver) {
    enterCastle(driver, 30);
    // The ranks are filled in before the leaderboards open, so the lists have rows to show.
    NetworkManager::sharedInstance()->setRobotRankData();
    openLeaderboards(driver);
    driver.picture("ranks-power");
    driver.tap("LC_btn_treasure");
    driver.picture("ranks-discovery");
    driver.tap("LC_btn_tower");
    driver.tap("btn_tower");
    driver.picture("ranks-tower-help");
}

// A new game that skips the lessons opens in the castle, behind the introduction.
void walkIntroduction(Driver& driver) {
    // A veteran's save is prepared first; the restart below then has a game to replace and a
    // question to answer.
    prepareVeteran(driver);
    driver.wait(2.1f);
    driver.tap("restartBtnName");
    driver.tap("CheckBox");
    driver.tap("LC_yes_btn");
    driver.waitFor("GameIntroduceDialog");
    // After 4 seconds the text is still being typed; 40 more let it finish, so that the tap below
    // closes the introduction.
    driver.wait(4);
    driver.picture("introduction-typing");
    driver.wait(40);
    driver.picture("introduction");
    driver.tap("GameIntroduceDialog");
    driver.waitGone("GameIntroduceDialog");
    driver.waitFor("TutorialDialog");
}

const Tour kIntroduction("introduction", walkIntroduction);
const Tour kSettings("settings", walkSettings, online);
const Tour kLeaderboards("leaderboards", walkLeaderboards, online);

}  // namespace
}  // namespace play
