/*
 * Photographs the hero sheet, the bag, the warehouse, and two boxes that are created by hand. The
 * sheet tours enter the castle, stock up on fixed items and then open the screens, where they tap
 * those same items by id. Boxes that show only under a held finger are photographed between press
 * and release.
 */
#include "castle/heroes/FightMsgNode.h"
#include "castle/items/DropItemBox.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "tests/play/Belongings.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"
#include "ui/CastleUIManager.h"

namespace {

// The tours tap 21003, 21008, 27046, 13011 and 10012 by id, so these have to stay in the lists
// that name no container. The last two calls put their items in the warehouse instead.
void stockUp() {
    for (const int piece : {21003, 21008, 22013, 23020, 24014, 25031, 26023, 27046}) play::give(piece, 2);
    for (const int stack : {11001, 11008, 12010, 12001, 13011}) play::give(stack, 12);
    play::give(10012, 4);
    for (const int stack : {13012, 13013, 50, 12004}) play::give(stack, 3, ContainerWareHouse);
    play::give(21034, 9, ContainerWareHouse);
}

// Half a second passes between press and picture for the box to come up. A selector that is not
// found makes the press land on the default point, and the picture then lacks the box.
void holdForPicture(play::Driver& driver, const std::string& selector, const std::string& name) {
    driver.press(driver.locate(selector).value_or(engine::Vec2()));
    driver.wait(0.5f);
    driver.picture(name);
    driver.release();
}

const play::Tour kHeroSheet("hero_sheet", [](play::Driver& driver) {
    play::enterCastle(driver, 30);
    stockUp();
    // The traits are added before the sheet is opened, as Panel#0 of the trait panel is held for a
    // picture below.
    for (HeroData* hero : PlayerManager::sharedInstance()->getRoster()) {
        for (const int trait : {101, 104, 203}) hero->addCharactorById(trait);
    }
    play::openFromHud(driver, "btn_juese");
    driver.picture("hero-sheet");
    holdForPicture(driver, "charactor_panel/Panel#0", "hero-sheet-trait");
    driver.tap("Panel_skill_detail");
    driver.picture("hero-sheet-help");
    driver.tap(engine::Vec2(1300, 400));
    driver.tap("Button_equip");
    driver.picture("hero-sheet-skills");
    holdForPicture(driver, "Panel_skill_and_stand/ListView/Panel#0", "skill-box");
    driver.tap("Button_fire");
    driver.picture("hero-dismissal");
    driver.tap("LC_no_btn");
    driver.tap("Button_skill_equip");

    play::openFromHud(driver, "btn_beibao");
    // The slot is chosen first, so that the item tapped next is set against what belongs there.
    driver.tap("equipslot_3");
    play::tapItem(driver, 21008);
    driver.picture("bag-comparison");
    play::tapItem(driver, 27046);
    driver.picture("item-box-suit");
    // From here on a tap on an item picks it for the batch sale, so this comes after the pictures
    // of single items.
    driver.tap("btn_batch_sell");
    for (const int id : {21003, 13011}) play::tapItem(driver, id);
    driver.picture("bag-batch");
});

const play::Tour kWarehouse("warehouse", [](play::Driver& driver) {
    play::enterCastle(driver, 30);
    stockUp();
    play::openFromHud(driver, "btn_beibao");
    driver.picture("bag");
    // The same button that opened the bag closes it again, and the warehouse is shown only once
    // the bag is gone.
    driver.tap("btn_beibao");
    driver.waitGone("Bag");
    CastleUIManager::sharedInstance()->showWarehouse();
    driver.wait(1);
    driver.picture("warehouse");
    play::tapItem(driver, 10012);
    driver.picture("item-box-casket");
});

// No screen opens these two.
const play::Tour kSpareBoxes("spare_boxes", [](play::Driver& driver) {
    play::enterCastle(driver);
    engine::Node* scene = CastleUIManager::sharedInstance()->getMainScene();
    // The box is built from a mixed list, a stack of two items and one piece of equipment, then
    // centred and added to the scene by hand.
    DropItemBox* loot = DropItemBox::create({ItemObject::create(11001, 2), EquipmentObject::create(21008, 3)});
    loot->placeAtCentre();
    scene->addChild(loot, zorder::kMessage);
    driver.picture("loot-box");
    driver.tap("Button_4");
    FightMsgNode::showFightMsgNode();
    for (int line = 0; line < 4; ++line) driver.tap("textBtn");
    driver.picture("battle-messages");
});

}  // namespace
