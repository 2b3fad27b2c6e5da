/*
 * Photographs the title screen with its questions, the loading screen, the developer panel and the
 * question raised by an unreadable save. The main tour answers no to each question and so stays on
 * the title until it starts the game at the end. The save tour prepares its broken file in the
 * options, before its body runs.
 */
#include "app/Loading.h"
#include "app/MenuSceneView.h"
#include "app/Messages.h"
#include "storage/Schema.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"

namespace {

const play::Tour kTitle("title", [](play::Driver& driver) {
    driver.waitFor("MenuScene");
    driver.wait(2.5f);
    driver.picture("title");

    play::prepareVeteran(driver);
    driver.tap("restartBtnName");
    driver.waitFor("YesNoDialog");
    driver.picture("title-new-game");
    driver.tap("LC_no_btn");

    driver.key(engine::Key::Back);
    driver.waitFor("YesNoDialog");
    driver.picture("title-quit");
    driver.tap("LC_no_btn");

    engine::notifications().post(msg::kNoticeForceUpdateVersion);
    driver.picture("title-update");

    Loading::gotoLoadingScene(JUMP_TITLE);
    driver.waitFor("Loading");
    driver.step(5);
    engine::director().pause();  // or it would be over before the picture is taken
    driver.picture("loading");
    // Without this the loading would stand still, and the wait for MenuScene below could not be
    // met.
    engine::director().resume();

    driver.waitFor("MenuScene");
    driver.tap("startButton");
    driver.waitFor("Loading");
    driver.wait(0.6f);
    driver.picture("title-door");
});

const play::Tour kTitleExtras("title-extras", [](play::Driver& driver) {
    driver.tap("ageRatingButton");
    driver.wait(0.5f);
    driver.picture("title-age-rating");
    // Loads the title anew, which leaves the age rating behind before the developer panel is
    // shown.
    Loading::gotoLoadingScene(JUMP_TITLE);
    driver.waitFor("Loading");
    driver.waitFor("MenuScene");
    driver.find<MenuSceneView>("MenuSceneView")->showGMControl();
    driver.picture("title-developer-panel");
});

const play::Tour kUnreadableSave(
    "unreadable-save",
    [](play::Driver& driver) {
        driver.waitFor("YesNoDialog");
        driver.picture("title-unreadable-save");
    },
    [](play::DriverOptions& options) {
        // Fills the main save with 4096 question marks, so that it exists but cannot be read as a
        // save.
        engine::files::write(options.dataDir + "/" + save_file::kMain, std::string(4096, '?'));
    });

}  // namespace
