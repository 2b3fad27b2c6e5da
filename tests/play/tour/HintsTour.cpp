/*
 * Walks a new player's pointing hints in the town buildings, on the region map and at the end of a
 * dungeon run, and notes a problem when one stays away or comes back. Each tour first saves 0 in
 * the flag of its hints, then opens the screen, then goes from hint to hint by tapping the widget
 * that the hint points at. The building tour also comes back a second time to check for silence,
 * while the region tour reads the saved flag instead.
 */
#include "dungeon/map/ScrollMapNode.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TipController.h"
#include "tests/play/Explorer.h"
#include "tests/play/Hints.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"
#include "tests/play/TownErrands.h"

using namespace play;

namespace {

constexpr int kMostFights = 12;

// Builds the storage key from the screen's name: "inn" becomes is_inn_tip_showed. Call it before
// the screen is opened, as the tours here do.
void forgetHint(const std::string& screen) {
    KeyValueDAO::saveIntValue("is_" + screen + "_tip_showed", 0);
}

// The check has to come before the tap, because the tap moves the screen on to its next step.
void follow(Driver& driver, const std::string& hint, const std::string& widget) {
    driver.wait(1);
    expectHint(driver, hint, widget);
    driver.tap(widget);
}

// The second's wait gives a late hint time to appear; without it the check could pass too early.
void expectNoHint(Driver& driver, const std::string& screen) {
    driver.wait(1);
    if (TipController::isTipAniVisible()) driver.noteProblem("a hint is shown again in " + screen);
}

// The steps in first have to end with the dialog free to be left, which is why the graveyard's
// steps close with LC_no_btn. The second visit runs no steps and only looks for a hint.
void visitTwice(Driver& driver, const char* building, const std::string& dialog, const std::function<void()>& first) {
    openBuilding(driver, building, dialog);
    first();
    leaveBuilding(driver, dialog);
    openBuilding(driver, building, dialog);
    expectNoHint(driver, dialog);
    leaveBuilding(driver, dialog);
}

const Tour kBuildingHints("building_hints", [](Driver& driver) {
    enterCastle(driver, kWholeTown);
    for (const char* screen : {"skilltrain", "inn", "hospital", "graveyard"}) forgetHint(screen);
    PlayerManager::sharedInstance()->gainAllHeroExp(5000);
    for (int book = 12001; book <= 12009; ++book) giveItem(book, 20);
    // The hospital steps tap trait_201, so the hero picked there must carry it. The whole party
    // gets the trait and the lowered health, whichever of them head_0 shows.
    for (int index = 0; index < kPartySize; ++index) {
        hero(index).addCharactorById(201);
        hero(index).setCurrentHp(100);
    }

    visitTwice(driver, building::kTraining, "SkillTrian", [&] {
        follow(driver, "tip_skilltrain_01", "head_0");
        follow(driver, "tip_skilltrain_02", "Sprite_3_2");
        follow(driver, "tip_skilltrain_03", "Button_upgrade");
    });
    visitTwice(driver, building::kHospital, "HospitalDialog", [&] {
        follow(driver, "tip_hospital_01", "head_0");
        follow(driver, "tip_hospital_02", "charalist");
        driver.tap("trait_201");
        follow(driver, "tip_hospital_03", "LC_Button_gougou");
    });
    // The hospital steps have just worked on a hero, so hero 0 is put back on standby before the
    // inn opens.
    hero(0).setAppointStatus(AppointStandby);
    visitTwice(driver, building::kInn, "InnDialog", [&] {
        follow(driver, "tip_inn_01", "head_0");
        follow(driver, "tip_inn_02", "Node_1/slot_button");
    });
    bury(3);
    visitTwice(driver, building::kGraveyard, "GraveYardDialog", [&] {
        follow(driver, "tip_graveyard_01", "ListView_2/Panel_2#0");
        follow(driver, "tip_graveyard_02", "Button_2_0_0");
        driver.tap("LC_no_btn");
    });
});

const Tour kRegionHints("region_hints", [](Driver& driver) {
    enterCastle(driver);
    forgetHint("instance");
    openRegionMap(driver);
    follow(driver, "tip_instance_01", "shiyans");
    follow(driver, "tip_instance_02", "level_1");
    follow(driver, "tip_instance_03", "head_0");
    // Following the third hint already tapped head_0, so the loop starts at 1 and adds the rest of
    // the party before the fourth hint is expected.
    for (int index = 1; index < kPartySize; ++index) tapHead(driver, index);
    follow(driver, "tip_instance_04", "Button_start");
    if (KeyValueDAO::loadIntValue("is_instance_tip_showed") == 0) driver.noteProblem("the hints would be shown again");
});

const Tour kWayHomeHint("way_home_hint", [](Driver& driver) {
    enterCastle(driver);
    forgetHint("tutorial");
    Explorer party(driver);
    party.setOut(1);
    // The groups are looked up anew on each round, and the loop ends as soon as none is left. The
    // limit of 12 keeps it finite if a group stays on the map.
    for (int fights = 0; fights < kMostFights; ++fights) {
        const std::vector<ScrollMapNode*> monsters = nodesOfType(enumMapNodeType::group);
        if (monsters.empty()) break;
        party.goTo(monsters.front());
    }
    party.settle();
    driver.waitFor("tip_text");
    expectHint(driver, "click_to_leave", "complete", "msgInfo");
});

}  // namespace
