/*
 * Brings the game to a wanted state in two ways. The errands by touch go through the driver and
 * wait for each screen, so they end where the next tap can follow. The short cuts change the
 * shared profile and inventory directly, and some then jump() to the screen that is to show the
 * result.
 */
#include "tests/play/TownErrands.h"

#include "app/Loading.h"
#include "castle/Services.h"
#include "config/GameData.h"
#include "dungeon/entry/LevelRules.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "storage/KeyValueDAO.h"

using namespace engine;
using namespace services;

namespace play {
namespace {

constexpr int kPlainSword = 21003;

// Waiting for the loading screen first keeps an old screen of the same name from being taken for
// the new one.
void jump(Driver& driver, EnumJumpType destination, const std::string& screen) {
    Loading::gotoLoadingScene(destination);
    driver.waitFor("Loading");
    driver.waitFor(screen);
    driver.wait(0.5f);
}

// Drags whatever lies at `grip` until the node is inside `view`.
void bringIntoView(Driver& driver, const std::string& selector, const Rect& view, Vec2 grip) {
    // Every drag is 120 units long, whatever the distance: a pull of (300, 400) has length 500 and
    // is scaled to (72, 96). The node is looked up again each round, so no pointer is kept across
    // a wait. After twelve drags, or when there is no such node, it returns without noting a
    // problem. The length cannot be zero, since a node at the view's center has already ended the
    // loop.
    constexpr int kMostDrags = 12;
    constexpr float kReach = 120;
    for (int drags = 0; drags < kMostDrags; ++drags) {
        const Node* node = director().getRunningScene()->find(selector);
        if (!node || view.contains(node->getWorldBox().center())) return;
        const Vec2 pull = view.center() - node->getWorldBox().center();
        driver.drag(grip, grip + pull * (kReach / pull.length()));
        driver.wait(1);
    }
}

}  // namespace

// The building's center must lie at least 150 units from the left and right edges: in a window
// 1363 wide, between 150 and 1213.
void openBuilding(Driver& driver, const std::string& building, const std::string& dialog) {
    bringIntoView(driver, building, {150, 0, winSize().width - 300, winSize().height}, windowAt(0.3f, 0.85f));
    driver.tap(building);
    driver.waitFor(dialog);
    driver.wait(0.5f);
}

// The button is looked for inside this dialog, so that another window's btnClose is not hit.
void leaveBuilding(Driver& driver, const std::string& dialog) {
    driver.tap(dialog + "/btnClose");
    driver.waitGone(dialog);
    driver.wait(0.5f);
}

void tapHead(Driver& driver, int index) {
    driver.tap(formatText("HeadListLayer/head_%d", index));
}

void openRegionMap(Driver& driver) {
    driver.tap("MainCastle/Button_start");
    driver.waitFor("InstanceScene/Button_start");
    driver.wait(0.5f);
}

// The level needs a row in the game data, as the result is used without a check. The row of the
// level is scrolled to only when there is a list; otherwise it is tapped where it is.
void chooseLevel(Driver& driver, int level) {
    driver.tap(level_rules::siteOf(*GameData::getDungeonEntranceFloor(level))->name);
    driver.wait(0.5f);
    const std::string row = formatText("level_%d", level);
    if (const Node* list = Driver::find("LevelEntraceList"))
        bringIntoView(driver, row, list->getWorldBox(), list->getWorldBox().center());
    driver.tap(row);
    driver.wait(0.5f);
}

// A slot counts as taken when it has a child with the head's tag. Empty slots are left alone, so
// no drag starts on nothing.
void clearTeam(Driver& driver) {
    constexpr int kHeadTag = 102;
    for (int slot = 0; slot < kPartySize; ++slot) {
        const std::string name = formatText("select_hero_panel/slot_%d", slot);
        const Node* place = Driver::find(name);
        if (place && place->getChildByTag(kHeadTag)) driver.drag(*driver.locate(name), windowAt(0.75f, 0.5f));
    }
}

// Emptying the slots first leaves room for the four heads tapped here.
void pickFirstFour(Driver& driver) {
    clearTeam(driver);
    for (int index = 0; index < kPartySize; ++index) tapHead(driver, index);
}

void enterDungeon(Driver& driver, int level) {
    openRegionMap(driver);
    chooseLevel(driver, level);
    pickFirstFour(driver);
    driver.tap("Button_start");
    driver.waitFor("ScrollMapScene");
    driver.wait(1);
}

// Finds the button by its text, taken from the game's own messages, so no language is written into
// the errand.
void goHome(Driver& driver) {
    driver.tap("=" + kit::msgText("returnTown"));
    driver.waitFor("MainCastle");
    driver.wait(0.5f);
}

void resumeGame(Driver& driver, const std::string& screen) {
    driver.waitFor("MenuScene");
    driver.tap("startButton");
    driver.waitFor(screen);
    driver.wait(0.5f);
}

HeroData& hero(int index) {
    return *profile().getRoster().at(index);
}

// Passes on the difference: to get from 800 to 500 it gains -300.
void setGold(int gold) {
    profile().gainGold(gold - profile().getGold());
}

void setResource(enumResourceType type, int amount) {
    profile().addResource(type, amount - profile().getResource(type));
}

// Whether the item found a place is not reported, so make room first if it matters.
void giveItem(int unitId, int count, EContainerType container) {
    ItemObject* item = ItemObject::create(unitId, 1);
    item->setCount(count);
    inventory().tryAddItemGO(ItemGameObject::create(item), container);
}

// Empties the container first, so the count starts from its full size: with 20 places and `free`
// 3, 17 swords go in. When `free` is at least the size, the container stays empty.
void fillUp(EContainerType container, int free) {
    inventory().clearAllItemGOs(container, true);
    for (int left = inventory().getEmptyCount(container); left > free; --left) {
        inventory().tryAddItemGO(ItemGameObject::create(EquipmentObject::create(kPlainSword, 1)), container);
    }
}

// The hero joins the dead before leaving the roster, so it is in one of the lists at every moment.
// Those behind it move up one place: burying index 0 twice takes the first two heroes.
HeroData& bury(int index) {
    HeroData& fallen = hero(index);
    fallen.setIsDead(true);
    fallen.setCurrentHp(0);
    fallen.setStartWatingDay(profile().getDay());
    profile().getDeadHeroes().emplace_back(&fallen);
    eraseFirst(profile().getRoster(), &fallen);
    profile().saveHero(&fallen);
    return fallen;
}

// Needs at least four heroes in the roster. The old selection is cleared first, and each hero is
// saved with its new slot and status before the jump.
void settleRun(Driver& driver, enumMissionState ending, int level) {
    profile().getSelectedHeroList().clear();
    for (int slot = 0; slot < kPartySize; ++slot) {
        hero(slot).setAppointStatus(AppointGoInstance);
        hero(slot).setStandSlot(slot);
        profile().saveHero(&hero(slot));
        profile().getSelectedHeroList().emplace_back(&hero(slot));
    }
    profile().savePlayingLevel(level);
    MapManager::getInstance()->loadMapMode();
    profile().saveGoInstance(true);
    profile().setMissionStatus(ending);
    KeyValueDAO::saveValue("checkRoomStr", "1:2:");
    KeyValueDAO::saveIntValue("mapArea", 2);
    jump(driver, JUMP_SETTLEMENT, "SettlementScene");
}

// Goes to the castle without showing the settlement. The days are added before the jump, so the
// castle opens with them already passed.
void returnAfter(Driver& driver, int days) {
    profile().saveGoInstance(true);
    profile().setMissionStatus(enumMissionState::Won);
    profile().addDay(days);
    jump(driver, JUMP_CASTLE_FROM_SETTLEMENT, "HeroCureInfo");
}

}  // namespace play
