/*
 * Walks the town and the region map, photographing the buildings, reports, advice, hints,
 * settlements and developer panels. Most tours follow one pattern: enter the castle, change the
 * profile directly so that a screen has something to show, open it, take the picture and leave.
 * Some also check the layout and note a problem when a place is cut off, a drag opens something or
 * two widgets overlap. Within a tour the changes to the profile add up, so the order of its steps
 * matters.
 */
#include <cstdio>

#include "castle/Services.h"
#include "config/ids/Levels.h"
#include "model/HeroData.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TutorialDialog.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Screen.h"
#include "tests/play/Tour.h"
#include "tests/play/TownErrands.h"
#include "ui/CastleUIManager.h"

using namespace play;
using namespace services;

namespace {

// The whole box has to lie inside, with the edges counted as inside: a box from 0 to the full
// width passes, one that starts at -1 fails. The callers use it both to find places that are cut
// off and to tell whether a panel has slid into view.
bool isInWindow(const engine::Node* node) {
    const engine::Rect box = node->getWorldBox();
    return box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= engine::winSize().width &&
           box.maxY() <= engine::winSize().height;
}

// A drag over the map that starts on a place moves the map and opens nothing, there and back.
void dragAcrossPlace(Driver& driver, const char* place) {
    const engine::Vec2 start = driver.find<engine::Node>(place)->getWorldBox().center();
    // The drag goes towards the middle, so that it does not run out of the window: at a width of
    // 1366, a place at x 1000 is dragged to 840 and one at x 300 to 460.
    const engine::Vec2 away = start + engine::Vec2(start.x > engine::winSize().width / 2 ? -160.0f : 160.0f, 0.0f);
    driver.drag(start, away);
    driver.drag(away, start);
    driver.wait(0.5f);
    // The panel is found whether or not it is open, so its position is what tells: inside the
    // window means that the place was opened.
    if (isInWindow(driver.find<engine::Node>("level_list_panel"))) {
        driver.noteProblem(engine::formatText("a drag that started on %s opened it", place));
    }
}

void tapOutside(Driver& driver) {
    // A fixed spot near the right edge, at 88% of the width. It closes a panel only as long as the
    // panel does not reach that far.
    driver.tap(windowAt(0.88f, 0.4f));
    driver.wait(0.3f);
}

const Tour kTown("town", [](Driver& driver) {
    enterCastle(driver);
    driver.picture("town-first-day");
    driver.tap("day_bg");
    driver.picture("town-calendar");
    tapOutside(driver);
    driver.tap("discovery_panel");
    driver.picture("town-discovery");
    tapOutside(driver);

    profile().setAllLvComplete(25);
    // Marks the buildings as already visited, so that the later pictures show the town as an
    // experienced player sees it.
    for (const char* key :
         {building::kTavern, building::kTraining, building::kInn, building::kGraveyard, building::kShop,
          building::kWarehouse, building::kHospital, building::kHunting, building::kGamble}) {
        profile().setClickedBuilding(key);
    }
    // Hero 0 is left with 1 health and sent to the inn as of today. Three days later the daily
    // report has a hero to tell about.
    hero(0).setCurrentHp(1);
    hero(0).setAppointStatus(AppointInnWine);
    hero(0).setStartWatingDay(profile().getDay());
    returnAfter(driver, 3);
    driver.picture("town-daily-report");
    // The tip of the day stands over the report, and takes a second line in some languages.
    const engine::Node* tip = screen::find("closeTip");
    const engine::Node* close = screen::find("HeroCureInfo/btnClose");
    // Both widgets have to be there before their boxes are compared. A missing one is noted here,
    // and the overlap check below is skipped instead of using a null pointer.
    if (!tip || !close) driver.noteProblem("no tip of the day over the daily report");
    if (tip && close && tip->getWorldBox().intersects(close->getWorldBox()))
        driver.noteProblem(
            engine::formatText("the daily report's close button (top %g) lies over the tip of the day (bottom %g)",
                               close->getWorldBox().maxY(), tip->getWorldBox().minY()));
    tapOutside(driver);
    driver.wait(12);
    driver.picture("town");
});

const Tour kServices("town-services", [](Driver& driver) {
    enterCastle(driver, kWholeTown);
    // Two heroes get the same traits, so that the hospital can be shown in two states: hero 0's
    // treatment for 201 is confirmed, while hero 1's for 202 is only chosen.
    for (const int trait : {201, 202, 205}) {
        hero(0).addCharactorById(trait);
        hero(1).addCharactorById(trait);
    }
    openBuilding(driver, building::kHospital, "HospitalDialog");
    tapHead(driver, 0);
    driver.tap("trait_201");
    driver.tap("LC_Button_gougou");
    tapHead(driver, 1);
    driver.tap("trait_202");
    driver.picture("hospital");
    driver.tap("Node_1/slot_button");
    leaveBuilding(driver, "HospitalDialog");

    // Heroes 0 and 1 were used in the hospital, so the inn gets two others, with their health
    // lowered first.
    for (const int index : {2, 3}) hero(index).setCurrentHp(100);
    openBuilding(driver, building::kInn, "InnDialog");
    tapHead(driver, 2);
    driver.tap("Node_1/slot_button");
    tapHead(driver, 3);
    // Hero 3 is chosen by the tap above, and the drag then runs from the second place to the
    // seventh. Both nodes must be on screen, as the results of locate are used without a check.
    driver.drag(*driver.locate("Node_2"), *driver.locate("Node_7"));
    driver.picture("inn");
    driver.tap("Node_1/slot_button");
    leaveBuilding(driver, "InnDialog");

    openBuilding(driver, building::kHunting, "HunterDialog");
    driver.tap("panel_1");
    for (const int index : {0, 1, 2}) tapHead(driver, index);
    driver.picture("hunting-ground");
    leaveBuilding(driver, "HunterDialog");

    // Experience and books are handed out before the dialog opens, so that the hero has something
    // to train with.
    profile().gainAllHeroExp(5000);
    giveItem(12001, 3);
    openBuilding(driver, building::kTraining, "SkillTrian");
    tapHead(driver, 0);
    driver.wait(4);
    driver.picture("training-ground");
    leaveBuilding(driver, "SkillTrian");

    // The suite is put on while hero 3 is still alive, because the graveyard picture shows one of
    // his equipment slots. The higher index is buried first, so taking out hero 3 cannot change
    // whom index 2 means.
    profile().wearSuite(&hero(3), SuitesIndex::Green, 5);
    bury(3);
    bury(2);
    openBuilding(driver, building::kGraveyard, "GraveYardDialog");
    driver.tap("ListView_2/Panel_2#0");
    driver.tap("equipslot_1");
    driver.picture("graveyard");
});

// A hero away on a journey, refused; a finished hunt whose catch finds no room: the question, then the zone and the
// town while the catch waits.
const Tour kWaitingCatch("hunt-catch", [](Driver& driver) {
    enterCastle(driver, kWholeTown);
    hero(3).setAppointStatus(AppointOutdoor);
    hero(3).setStartWatingDay(profile().getDay());
    openBuilding(driver, building::kHunting, "HunterDialog");
    driver.tap("panel_1");
    // The tap on the absent hero comes first and is photographed on its own. Heroes 0 to 2 are
    // chosen only afterwards, and they are the ones who go.
    tapHead(driver, 3);
    driver.picture("hunt-busy-hero");
    for (const int index : {0, 1, 2}) tapHead(driver, index);
    driver.tap("LC_Button");
    leaveBuilding(driver, "HunterDialog");
    returnAfter(driver, 5);
    driver.tap("HeroCureInfo/btnClose");
    driver.wait(0.5f);
    // Bag and warehouse are filled only after the hunters are back, and both of them, since room
    // in either could take the catch.
    fillUp(ContainerBag);
    fillUp(ContainerWareHouse);
    openBuilding(driver, building::kHunting, "HunterDialog");
    driver.tap("panel_1");
    driver.tap("LC_Button");
    driver.picture("hunt-no-room");
    // Answering no leaves the catch where it is, and the next two pictures show it waiting in the
    // zone and in the town.
    driver.tap("LC_no_btn");
    driver.wait(1);
    driver.picture("hunt-catch-waiting");
    leaveBuilding(driver, "HunterDialog");
    driver.wait(1);
    driver.picture("town-catch-waiting");
});

const Tour kTrade("town-trade", [](Driver& driver) {
    enterCastle(driver, kWholeTown);
    // The candidates are generated before the tavern opens, as the second of them, CopyPanel#1, is
    // tapped below.
    profile().GenerateBatchHeroInBar();
    openBuilding(driver, building::kTavern, "HeroBarDialog");
    driver.picture("tavern");
    driver.tap("Button_tip");
    driver.picture("tavern-grades");
    tapOutside(driver);
    driver.tap("HeroBarDialog/HeroList/CopyPanel#1");
    driver.wait(0.5f);
    driver.picture("tavern-candidate");
    driver.tap("HeroDetailDialog/btnClose");
    driver.wait(0.5f);
    leaveBuilding(driver, "HeroBarDialog");
    driver.wait(0.5f);
    driver.picture("town-after-tavern");

    openBuilding(driver, building::kShop, "ShopDialog");
    driver.picture("shop");
    leaveBuilding(driver, "ShopDialog");
    openBuilding(driver, building::kGamble, "ShopDialog");
    driver.picture("gambler");
    driver.tap("goods_1");
    driver.picture("gambler-question");
    driver.tap("LC_no_btn");
    leaveBuilding(driver, "ShopDialog");

    // The black market is opened through the UI directly and not from a building, so its goods are
    // refreshed here first, for the current discovery level.
    profile().refreshBlackItem(profile().getDiscoveryLv());
    ui().showShopUI(zorder::kBuilding, enumShopType::BlackMarket);
    driver.wait(0.5f);
    driver.picture("black-market");
});

// A townsman's word on a first visit: his picture in the advice covers his figure in the room, at every size.
const Tour kAdvice("town-advice", [](Driver& driver) {
    enterCastle(driver, kWholeTown);
    hero(0).addCharactorById(201);
    const std::tuple<int, const char*, const char*, std::string> visits[] = {
        {tutorial::kTavern, building::kTavern, "HeroBarDialog", "tavern"},
        {tutorial::kInn, building::kInn, "InnDialog", "inn"},
        {tutorial::kHospital, building::kHospital, "HospitalDialog", "hospital"}};
    for (const auto& [lesson, key, dialog, name] : visits) {
        // Each lesson is reset just before its building is opened, so that the advice comes up
        // again. That is why openBuilding waits for TutorialDialog here, while leaveBuilding
        // further down gets the building's own dialog.
        TutorialManager::getInstance()->resetTutorial(lesson, false);
        openBuilding(driver, key, "TutorialDialog");
        driver.wait(1);
        driver.picture(name + "-advice");
        const auto* picture = dynamic_cast<const engine::Sprite*>(screen::find("TutorialDialog/step_picture"));
        const engine::Node* room = screen::find(std::string(dialog) + "/ui_panel");
        // The figure counts as covered when a sprite in the room has the same texture as the
        // advice's picture and their centres are less than 1 unit apart. If the picture or the
        // room is not found, the result is false and a problem is noted as well.
        const bool inPlace = picture && room && std::ranges::any_of(room->getChildren(), [&](const auto& node) {
                                 const auto* figure = dynamic_cast<const engine::Sprite*>(node.get());
                                 return figure && figure->getTexture() == picture->getTexture() &&
                                        figure->getWorldBox().center().distance(picture->getWorldBox().center()) < 1;
                             });
        if (!inPlace) driver.noteProblem("the " + name + "'s keeper is seen twice in his advice");
        // While he still speaks, the first tap shows his words whole and the second puts them away.
        const TutorialDialog* advice = CastleUIManager::sharedInstance()->getTutorialDialog();
        // The number of taps depends on the typing: two while he still speaks, one when he has
        // finished. A fixed second tap could land on whatever lies beneath the advice.
        if (advice && advice->isTyping()) {
            driver.tap("LC_Button_confirm");
            driver.wait(0.5f);
        }
        driver.tap("LC_Button_confirm");
        driver.waitGone("TutorialDialog");
        leaveBuilding(driver, dialog);
    }
});

const Tour kRegion("region", [](Driver& driver) {
    enterCastle(driver, 4);
    openRegionMap(driver);
    driver.picture("region");
    // The places are checked before the drags below, while the map still stands as it opened.
    for (const char* place : {"shenmiao", "chengbao", "tower", "shiyans", "matou", "jianyu"}) {
        if (!isInWindow(driver.find<engine::Node>(place)))
            driver.noteProblem(engine::formatText("%s is cut off", place));
    }
    dragAcrossPlace(driver, "shenmiao");
    driver.tap("LC_Button_hell");
    driver.wait(1);
    // In the hell view another place is opened for the picture. It has to be closed, and the
    // normal view restored, before a level is chosen for the team.
    driver.tap("jianyu");
    driver.wait(0.5f);
    driver.picture("region-hell");
    tapOutside(driver);
    driver.tap("LC_Button_normal");
    driver.wait(1);
    chooseLevel(driver, 4);
    pickFirstFour(driver);
    driver.wait(0.3f);
    driver.picture("region-team");
});

// A new player's pointing hand, through the screens that have one.
const Tour kHints("town-hints", [](Driver& driver) {
    enterCastle(driver, kWholeTown);
    // The hints show only while these flags are 0, so they are cleared before any of the screens
    // is opened.
    for (const char* screen : {"inn", "hospital", "skilltrain", "instance"}) {
        KeyValueDAO::saveIntValue(engine::formatText("is_%s_tip_showed", screen), 0);
    }
    hero(0).addCharactorById(201);
    hero(0).setCurrentHp(200);
    const std::tuple<const char*, const char*, std::string> visits[] = {
        {building::kHospital, "HospitalDialog", "hospital"},
        {building::kInn, "InnDialog", "inn"},
        {building::kTraining, "SkillTrian", "training"}};
    for (const auto& [key, dialog, name] : visits) {
        openBuilding(driver, key, dialog);
        driver.picture(name + "-first-hint");
        // Choosing a hero moves the hint on to its second step. This tour only takes pictures and
        // does not check where the hint points.
        tapHead(driver, 0);
        driver.wait(0.5f);
        driver.picture(name + "-second-hint");
        leaveBuilding(driver, dialog);
    }
    openRegionMap(driver);
    driver.picture("hint-place");
    driver.tap("shiyans");
    driver.wait(1);
    driver.picture("hint-level");
    driver.tap("level_1");
    driver.wait(1);
    driver.picture("hint-heroes");
    pickFirstFour(driver);
    driver.picture("hint-set-out");
});

const Tour kSettlement("settlement", [](Driver& driver) {
    enterCastle(driver);
    // Each run is settled and photographed, and then the party goes home, so that the next run
    // starts from the castle again.
    settleRun(driver, enumMissionState::Won);
    driver.picture("settlement-won");
    driver.tap("Button_start");
    // The rewards' toasts pile up to the window's top, and the oldest starts to leave.
    driver.wait(2.4f);
    driver.picture("settlement-rewards");
    // The rewards' toasts would otherwise still cover the settlement in the next picture.
    driver.waitUntil([] { return !ui().isWeakMsgShowing(); }, "the toasts of the rewards to leave");
    driver.picture("settlement-taken");
    goHome(driver);
    settleRun(driver, enumMissionState::GaveUp);
    driver.picture("settlement-gave-up");
    goHome(driver);
    settleRun(driver, enumMissionState::Retreated);
    driver.picture("settlement-retreated");
    goHome(driver);
    // A floor is recorded as reached before the endless level is settled, so that the tower's
    // settlement has a number to show.
    profile().setReachUnlimitedFloorDB(7, false);
    settleRun(driver, enumMissionState::Won, level::kEndless.front());
    driver.picture("settlement-tower");
    // The rewards are taken only if the button offers them; a tap on a label that is not there
    // would have nothing to hit.
    if (Driver::sees("=" + kit::msgText("getItems"))) driver.tap("Button_start");
    goHome(driver);
    // This case comes last because it spoils the profile: the bag is full and the whole party is
    // dead, so no further run could set out.
    fillUp(ContainerBag);
    for (int index = 0; index < kPartySize; ++index) hero(index).setIsDead(true);
    settleRun(driver, enumMissionState::Lost);
    driver.picture("settlement-wiped-out");
});

const Tour kDeveloper(
    "town-developer",
    [](Driver& driver) {
        enterCastle(driver);
        driver.tap("GM");
        driver.wait(0.5f);
        driver.picture("developer-castle");
        // The second tap on the button puts the panel away, so that the region map can be opened
        // without it in front.
        driver.tap("GM");
        driver.wait(1);
        openRegionMap(driver);
        driver.tap("GM");
        driver.wait(0.5f);
        driver.picture("developer-region");
    },
    [](DriverOptions& options) { options.developer = true; });

}  // namespace
