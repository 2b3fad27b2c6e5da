/*
 * Five tours that picture the dungeon, each on a small level written out as strings. An Explorer
 * walks the party to the first node of a type and uses it or fights there, while the driver taps
 * the screen and takes the pictures. The steps of a tour build on each other: what is opened, won,
 * given or closed in one is what the next one finds, so they cannot be reordered freely.
 */
#include "castle/Services.h"
#include "config/ConfigManager.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/Tour.h"
#include "ui/UiKit.h"

using namespace play;
using namespace dungeon;

namespace {

constexpr int kTrailRation = 11008;
constexpr int kBandage = 11003;

// Opens a secret without the party having to find it. Unlocking and showing the node is not all:
// its touch handling is added here as well, so that the party can touch it. The level must have a
// node of this type, for the result of first() is used unchecked.
ScrollMapNode* discover(NodeType secret) {
    ScrollMapNode* node = first(secret);
    node->setIsUnlocked(true);
    node->setVisible(true);
    Explorer::scene().addTouchEventByType(node);
    return node;
}

// The steps follow the map. The chest, the statue and the stairs up are on the first floor, the
// lever, the gate and the monsters on the second, so the stairs have to be taken before the lever
// is looked for.
const Tour kDungeon("dungeon", [](Driver& driver) {
    enterCastle(driver);
    Explorer party(driver);
    party.setOut(
        addTestLevel({{"<|main_door|chest(203)", "statue(301)|dump(701)|up_door", "trap(601)|barrier|>"},
                      {"<|portal(1)|controller(1)", "||down_door", "control_door(1)|group(20000:20100:20200)|>"},
                      {"<|portal(1)|>"}},
                     enumLevelCompleteType::ClearAll));
    driver.picture("dungeon-entrance");
    expectFillsStripUnderWalls(driver, "MapControlDialog/skirt");

    driver.tap("select_hero_panel/slot_1");
    driver.picture("dungeon-head-menu");
    // Given before the menu's button is tapped, so that the bag it opens has something to feed the
    // hero with.
    give(kTrailRation, 3);
    give(kBandage, 1);
    driver.tap("=" + ConfigManager::sharedInstance()->getMapInfo("hero_func_btn_0"));
    driver.wait(0.5f);
    driver.picture("dungeon-feed");
    driver.tap("Bag/btnClose");
    driver.waitGone("Bag");

    party.use(first(NodeType::chest));
    driver.wait(1.6f);
    driver.picture("dungeon-loot");

    party.goTo(first(NodeType::statue));
    party.touch(first(NodeType::statue));
    driver.picture("dungeon-question");
    party.settle();
    driver.wait(2);
    // The blessings to choose from are children of the scene, tagged 1000 plus the value of the
    // blessing. They are there only once the question has run its course, hence the waits before.
    driver.tap(Explorer::scene().getChildByTag(1000 + static_cast<int>(enumBless::Attack)));
    driver.picture("dungeon-blessing");
    driver.tap(engine::Vec2{200, 600});

    party.goTo(first(NodeType::up_door));
    driver.picture("dungeon-stairs");
    party.touch(first(NodeType::up_door));
    // Short enough to catch the change half way; settle() then sees it through.
    driver.wait(0.7f);
    driver.picture("dungeon-floor-change");
    party.settle();

    // The lever and the gate carry the same number, 1, and the monsters stand behind the gate, so
    // the lever has to be used before the walk to them.
    party.use(first(NodeType::controller));
    driver.picture("dungeon-lever");
    party.goTo(first(NodeType::control_door));
    party.walkTowards(first(NodeType::group)->getPositionX());
    driver.wait(0.3f);
    driver.picture("dungeon-ambush");
    party.loseBattle();
    driver.wait(1);
    driver.picture("dungeon-defeat");

    // The lost fight leaves the monsters where they were, so after the revival the same walk leads
    // to a second fight. This one is won, which completes the level.
    driver.tap("LC_btn_revive");
    party.walkTowards(first(NodeType::group)->getPositionX());
    party.winBattle();
    driver.waitFor("btn_continue");
    driver.wait(1.5f);
    driver.picture("dungeon-complete");
    driver.tap("btn_continue");
    driver.wait(5);
    driver.picture("dungeon-way-home");
});

// A fight beside a locked gate and its lever: the fighters and their bars stand in front of the bars and spikes.
const Tour kGateFight("dungeon-gate-fight", [](Driver& driver) {
    enterCastle(driver);
    Explorer party(driver);
    party.setOut(addTestLevel({{"<|main_door|controller(1)", "control_door(1)#group(20000:20100:20200)|barrier|>"}},
                              enumLevelCompleteType::FindExit));
    // The lever is passed by without being used, so the gate is still locked when the fight
    // begins. The '#' in the level puts gate and monsters in the same place.
    party.walkTowards(first(NodeType::group)->getPositionX());
    driver.waitUntil([] { return control().isInBattle(); }, "the battle");
    driver.wait(1.5f);
    driver.picture("dungeon-gate-fight");
});

// The last fight of a level raises the whole party: the heroes' words rise, and then the level-complete panel comes up.
const Tour kLevelUp("dungeon-level-up", [](Driver& driver) {
    enterCastle(driver);
    Explorer party(driver);
    party.setOut(addTestLevel({{"<|main_door|", "|group(20000:20100)|", "||>"}}, enumLevelCompleteType::ClearAll));
    // Leaves each hero one point short of the next level. If that level needs 100 and the hero has
    // 40, 59 are added, and at 99 whatever the fight brings is enough.
    for (HeroData* hero : services::profile().getSelectedHeroList())
        hero->gainExp(HeroData::getLvNeedExp(hero->getLevel() + 1) - hero->getExp() - 1);
    party.walkTowards(first(NodeType::group)->getPositionX());
    party.winBattle();
    // The picture has to fall between the party's return and the panel, so it is timed from the
    // moment the party is idle and not from the panel's coming.
    driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::Idle; }, "the party's return");
    driver.wait(0.3f);
    driver.picture("dungeon-level-up");
    driver.waitFor("btn_continue");
    driver.wait(1.5f);
    driver.picture("dungeon-level-up-complete");
});

// Loot picked up as a question comes up rises once it has been answered, and does not cover it.
const Tour kLootQuestion("loot-question", [](Driver& driver) {
    enterCastle(driver);
    Explorer party(driver);
    party.setOut(addTestLevel({{"<|main_door|", "group(20000:20100:20200)||", "statue(301)||>"}},
                              enumLevelCompleteType::ClearAll));
    party.walkTowards(first(NodeType::group)->getPositionX());
    party.winBattle();
    party.settle();
    // Counted once the party has settled, as the pick-up below is known only by this number going
    // down.
    const std::size_t loot = nodesOfType(NodeType::item).size();
    if (loot == 0) return driver.noteProblem("the monsters left no loot");
    const bool right = nodesOfType(NodeType::item).front()->getPositionX() > Explorer::partyX();
    // Held so that the party keeps walking towards the first piece of loot, on whichever side of
    // it that lies.
    driver.press(*driver.locate(right ? "Button_right" : "Button_left"));
    driver.waitUntil([&] { return nodesOfType(NodeType::item).size() < loot; }, "a pick-up", 10);
    // Asked at once after the pick-up, with the walking button still down, so that the loot's
    // message and the question fall together.
    services::ui().showQuestionDialog(first(NodeType::statue)->getDialogId());
    driver.release();
    driver.wait(1);
    driver.picture("dungeon-loot-question");
    // Both halves are tested: after a second under the open question no message may be seen, and
    // once the question is closed the message must still come.
    if (Driver::sees("MsgInfoBox")) driver.noteProblem("a loot message covers the question");
    driver.tap("QuestionDialog/btnClose");
    driver.waitFor("MsgInfoBox");
});

const Tour kSecrets("dungeon-secrets", [](Driver& driver) {
    enterCastle(driver, 12);
    Explorer party(driver);
    party.setOut(addTestLevel({{"<||", "|main_door|", "|dump(706)|", "||>"}}, enumLevelCompleteType::FindExit, 12));

    inventory().addItemByUnitId(item::kRetreatScroll, 1);
    driver.tap("huicheng");
    driver.picture("dungeon-retreat");
    // Declined, for the rest of the tour needs the party in the dungeon.
    driver.tap("LC_no_btn");

    // Started directly, so that the tour does not depend on the party running into it.
    Explorer::scene().triggerAccident(7001, true, -1);
    driver.wait(0.3f);
    driver.picture("dungeon-event");
    driver.tap("answer_1/button");
    driver.picture("dungeon-event-result");
    party.settle();

    // The forge needs a piece to work on and ore to do it with. The piece's level, 24, is also the
    // text by which it is found and tapped below, so the two must stay alike.
    EquipmentObject* piece = DropsManager::getFixLevelEquipment(24, IQLegend, enumDropFrom::DFGamble, 0);
    inventory().tryAddItemGO(ItemGameObject::create(piece), ContainerBag);
    inventory().tryAddItemGO(ItemGameObject::create(ItemObject::create(item::kOre, 9)), ContainerBag);
    party.use(first(NodeType::dump));
    driver.wait(0.5f);
    driver.tap("=" + kit::levelText(24));
    driver.picture("dungeon-forge");
    driver.tap("forging_panel/btnClose");
    driver.wait(0.5f);

    ScrollMapNode* market = discover(NodeType::black_market);
    party.goTo(market);
    driver.picture("dungeon-market-stall");
    // One touch may not be enough to open the shop, so up to four are tried, and none once it is
    // open.
    for (int touches = 0; touches < 4 && !driver.sees("ShopDialog"); ++touches) party.touch(market);
    driver.wait(0.5f);
    driver.picture("dungeon-market");
    driver.tap("ShopDialog/btnClose");
    driver.wait(0.5f);

    discover(NodeType::hide_door_in);
    party.goTo(first(NodeType::hide_door_out));
    driver.picture("dungeon-hidden-room");
});

}  // namespace
