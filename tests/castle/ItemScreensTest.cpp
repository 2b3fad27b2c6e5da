/*
 * Plays the castle's item windows with simulated taps, holds and drags, then compares what the
 * player owns, pays and sees with figures worked out beforehand. A test usually starts a game
 * through playGame, enters the castle, puts known items into a container or a box, and works the
 * widgets by their names. Player and windows are reached through shared instances, so expected
 * gold has to be read before the taps that change it. Where two playGame calls share one
 * TempFolder, the second run reads back what the first one saved, which proves that the change
 * outlives the session.
 */
#include "battle/actor/RoundActor.h"
#include "castle/items/Bag.h"
#include "castle/items/DropItemBox.h"
#include "castle/items/ItemBox.h"
#include "castle/items/WareHouse.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "player/PlayerManager.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/DynamicExpandBox.h"

using namespace play;

namespace {

// Passed to enterCastle by the tests that open the shop or the warehouse; the others enter without
// it.
constexpr int kShopsOpen = 4;

PlayerManager& player() {
    return *PlayerManager::sharedInstance();
}

CastleUIManager& ui() {
    return *CastleUIManager::sharedInstance();
}

// Reads the price from a fresh single unit, so the expectations follow the item's own data instead
// of a number written here.
int sellPrice(int unitId) {
    return ItemObject::create(unitId, 1)->getSellPrice();
}

// Covers the whole life of a stock of two: the box has to stay open after the first unit, because
// the second tap uses the same button, and has to close by itself once nothing is left. Buying and
// selling follow the same rule.
TEST(ItemBox, BuysTwiceFromOneStockAndSellsOneUnitAtATime) {
    playGame([](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        ItemObject* good = ItemObject::create(item::kHide, 2);
        good->setContainerType(ContainerShop);
        // Replaces the town shop's whole list, so the stock is exactly this one good with its two
        // units. This has to happen before the shop is shown.
        player().getShopItems(enumShopType::Town) = {good};
        ui().showShopUI(zorder::kBuilding, enumShopType::Town);
        driver.wait(1);
        // The balance expected after both purchases, worked out before the first tap from the
        // price of one unit. It serves again below as the starting point for the two sales.
        const int gold = player().getGold() - 2 * good->getPrice(true);
        // Only the box holds this icon.
        ui().showItemGODetail(ItemGameObject::create(good), {300, 400}, item_button::kBuy);
        driver.tap("ItemBox/buy");
        driver.tap("ItemBox/buy");
        EXPECT_FALSE(Driver::sees("ItemBox"));
        EXPECT_EQ(countOf(item::kHide), 2);
        EXPECT_EQ(player().getGold(), gold);

        tapItem(driver, item::kHide);
        driver.tap("ItemBox/sell");
        EXPECT_EQ(countOf(item::kHide), 1);
        // Finds the button without tapping the item again, so the box must have survived the first
        // sale with one unit left.
        driver.tap("ItemBox/sell");
        EXPECT_FALSE(Driver::sees("ItemBox"));
        EXPECT_EQ(player().getGold(), gold + 2 * sellPrice(item::kHide));
    });
}

// A price of zero is still a purchase: the unit arrives, the gold stays as it was, and the box
// closes because the stock of one is used up.
TEST(ItemBox, GivesAGoodThatCostsNothing) {
    playGame([](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        ItemObject* good = ItemObject::create(item::kHide, 1);
        good->setContainerType(ContainerShop);
        good->setPrice(0);
        player().getShopItems(enumShopType::Town) = {good};
        ui().showShopUI(zorder::kBuilding, enumShopType::Town);
        driver.wait(1);
        const int gold = player().getGold();
        ui().showItemGODetail(ItemGameObject::create(good), {300, 400}, item_button::kBuy);
        driver.tap("ItemBox/buy");
        EXPECT_EQ(countOf(item::kHide), 1);
        EXPECT_EQ(player().getGold(), gold);
        EXPECT_FALSE(Driver::sees("ItemBox"));
    });
}

TEST(ItemBox, AsksBeforeSellingALegend) {
    playGame([](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        // Any legendary piece will do. The id is drawn once and kept, so that giving, tapping and
        // counting all speak of the same piece.
        const int legend = GameData::getRandomEquipmentProto(IQLegend)->weapon_id;
        give(legend);
        ui().showShopUI(zorder::kBuilding, enumShopType::Town);
        driver.wait(1);
        // The order matters. Answering no keeps the single piece, which the second pass then sells
        // by answering yes, so the counts run 1 and then 0. The other way round, the second pass
        // would find nothing to tap.
        for (const auto& [answer, left] : {std::pair{"LC_no_btn", 1}, {"LC_yes_btn", 0}}) {
            tapItem(driver, legend);
            driver.tap("ItemBox/sell");
            driver.tap(answer);
            EXPECT_EQ(countOf(legend), left);
            // Either answer has to clear away both the question and the item box behind it.
            EXPECT_FALSE(Driver::sees("ItemBox") || Driver::sees("YesNoDialog"));
        }
    });
}

TEST(ItemBox, StacksItsButtonsFromTheBottomInTheirOwnLook) {
    playGame([](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        give(item::kGiftPack);
        ui().showWarehouse();
        driver.wait(1);
        tapItem(driver, item::kGiftPack);
        const auto* box = Driver::find<DynamicExpandBox>("ItemBox");
        ASSERT_NE(box, nullptr);
        std::vector<const engine::Button*> buttons;
        // Looks only at the direct children and does not rely on their order; the sort by height
        // below settles which button is lowest.
        for (const engine::Node* child : box->getChildren()) {
            if (const auto* button = dynamic_cast<const engine::Button*>(child)) buttons.push_back(button);
        }
        ASSERT_EQ(buttons.size(), 2U);
        std::ranges::sort(buttons, {}, [](const engine::Button* button) { return button->getPositionY(); });
        // Follows the height at which the next button must stand, starting 20 above the bottom
        // edge of the box.
        float y = 20;
        for (const engine::Button* button : buttons) {
            const engine::Size size = button->getContentSize();
            // Sideways the button takes half of the spare width plus 20. A box of width 240 with a
            // button of width 200 puts it at (240 - 200) * 0.5 + 20 = 40.
            EXPECT_EQ(button->getPosition(), engine::Vec2((box->getcurWidth() - size.width) * 0.5f + 20, y));
            const engine::Label& title = *button->getTitleLabel();
            EXPECT_EQ(
                std::tuple(title.getFontName(), title.getFontSize(), title.getTextColor(), title.getStyle().outline),
                std::tuple(std::string("Helvetica"), 24.0f, engine::colors::kWhite, 1.0f));
            // The upper edge is cut to a whole number before the gap of 20 is added. A button 52.5
            // high standing at 20 ends at 72.5, so the next one stands at 72 + 20 = 92.
            y = std::trunc(y + size.height) + 20;
        }
        EXPECT_EQ(buttons.back()->getName(), "open") << "the first of the table stands on top";
    });
}

// Returns either the buttons or the plain labels among the direct children. A child that is
// neither, such as a picture, is left out in both cases, and the title inside a button is not
// counted as a line.
std::vector<const engine::Node*> childrenOfKind(const ItemBox& box, bool buttons) {
    std::vector<const engine::Node*> found;
    for (const engine::Node* child : box.getChildren()) {
        if ((dynamic_cast<const engine::Button*>(child) != nullptr) == buttons &&
            (buttons || dynamic_cast<const engine::Label*>(child)))
            found.push_back(child);
    }
    return found;
}

// Both tell the developer and change nothing for the player.
TEST(ItemBox, MakesRoomForItsButtonsWhenItHasNoLinesAndMakesAllThatAreAskedFor) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        ItemObject* unknown = ItemObject::create(item::kHide, 1);
        // Gives the item a kind for which the box writes no lines, so that nothing but the button
        // can decide the width.
        unknown->setItemType(static_cast<EnumItemType>(11));
        ItemBox* box = ItemBox::create();
        ui().getMainScene()->addChild(box);
        box->loadItemInfo(ItemGameObject::create(unknown), item_button::kSell, nullptr);
        EXPECT_TRUE(childrenOfKind(*box, false).empty()) << "a kind that the box does not know has no lines";
        const std::vector<const engine::Node*> sell = childrenOfKind(*box, true);
        ASSERT_EQ(sell.size(), 1U);
        // With no lines the box is as wide as its button plus 20 on either side, so a button of
        // 160 makes a box of 200.
        EXPECT_EQ(box->getcurWidth(), sell[0]->getContentSize().width + 40);
        EXPECT_EQ(driver.takeProblems(), std::vector<std::string>{"[error]m_curWidth <= btnWidth"});

        // Loads the same box a second time. Finding exactly three buttons also shows that the one
        // from the first load has been removed.
        box->loadItemInfo(ItemGameObject::create(ItemObject::create(item::kHide, 1)),
                          item_button::kSell | item_button::kRead | item_button::kOpen, nullptr);
        EXPECT_EQ(childrenOfKind(*box, true).size(), 3U);
        std::vector<std::string> problems = driver.takeProblems();
        // The message about the width may come again here and is not the point of this step, so it
        // is dropped wherever it occurs. The two messages about the number of buttons must then
        // remain, in this order.
        std::erase(problems, "[error]m_curWidth <= btnWidth");
        EXPECT_EQ(problems, (std::vector<std::string>{"[error]total > 2", "[error]btnlist.size() > 2"}));
    });
}

// Every count or level stays in its own cell of the grid, wherever the cell stands in the window.
void expectLabelsInTheirCells(const std::string& dialog, EContainerType container) {
    const ItemGOModel& model = *ItemGOManager::getInstance()->getItemGOModel(container);
    const engine::Node* pages = Driver::find<engine::Node>(dialog + "/pageView");
    ASSERT_NE(pages, nullptr) << dialog;
    // The cell is measured from the visible page instead of being fixed, so the check holds at
    // every window size. A page 400 wide with 4 columns has cells 100 wide.
    const engine::Rect page = pages->getWorldBox();
    const engine::Size cell{page.size.width / static_cast<float>(model.getNumOfCols()),
                            page.size.height / static_cast<float>(model.getNumOfRows())};
    int labels = 0;
    for (ItemGameObject* icon : model.getItemGOs()) {
        // An icon outside the running scene is not on show, so its place on the screen would mean
        // nothing.
        if (!icon->getNode()->isRunning()) continue;
        const engine::Vec2 centre = icon->getNode()->convertToWorldSpace({});
        // The icon's origin counts as the middle of its cell, and the cell is widened by 1 on
        // every side to allow for rounding. Around (200, 200) a cell of 100 by 100 reaches from
        // 149 to 251 both ways.
        const engine::Rect own{centre - engine::Vec2(cell.width / 2 + 1, cell.height / 2 + 1),
                               {cell.width + 2, cell.height + 2}};
        for (const engine::Node* child : icon->getNode()->getChildren()) {
            const auto* label = dynamic_cast<const engine::Label*>(child);
            if (!label || label->getString().empty()) continue;
            ++labels;
            const engine::Rect box = label->getWorldBox();
            // Both boxes are upright, so having two opposite corners inside is enough for the
            // whole label to be inside.
            EXPECT_TRUE(own.contains(box.origin) && own.contains({box.maxX(), box.maxY()}))
                << '"' << label->getString() << "\" in " << dialog << " leaves its cell";
        }
    }
    // Without this the check would pass on a window that shows no labels at all.
    EXPECT_GT(labels, 0);
}

TEST(Bag, KeepsEachLabelInItsCellAndClearsTheCornerButtonsAndTheWarehouse) {
    // Repeats the whole run at three widths of the same height, because the places of the bag, the
    // corner buttons and the warehouse have to agree in each.
    playAtSizes({engine::Size{1024, 768}, engine::Size{1363, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        for (const int stack : {item::kHide, item::kTimber, item::kOre}) give(stack, 12);
        for (const int piece : {21003, 21008, 22013, 23020, 24014, 25031}) give(piece);
        give(item::kOre, 5, ContainerWareHouse);
        give(21034, 9, ContainerWareHouse);
        openFromHud(driver, "btn_beibao");
        driver.wait(1);
        const Bag& bag = *ui().getBagDialog();
        expectLabelsInTheirCells("Bag", ContainerBag);
        for (const char* corner : {"btn_help", "btn_shez"}) {
            const engine::Node* button = Driver::find<engine::Node>(corner);
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(bag.frameBox().intersects(button->getWorldBox())) << "the bag covers " << corner;
        }
        // The button that opened the bag also closes it. The bag has to be gone before the
        // warehouse opens, since the warehouse brings up a bag of its own beside it, and that one
        // is measured next.
        driver.tap("btn_beibao");
        driver.waitGone("Bag");

        ui().showWarehouse();
        driver.wait(1);
        expectLabelsInTheirCells("WareHouse", ContainerWareHouse);
        expectLabelsInTheirCells("Bag", ContainerBag);
        const Bag* besideIt = ui().getBagDialog();
        const engine::Node* panel = Driver::find<engine::Node>("WareHouse/ui_panel");
        ASSERT_TRUE(besideIt && panel);
        EXPECT_FALSE(besideIt->frameBox().intersects(panel->getWorldBox())) << "the bag covers the warehouse";
    });
}

// Changes the bag between choosing and selling, so the sale has to count what is there when it is
// confirmed and not what was there when it was chosen.
TEST(Bag, SellsABatchForWhatIsStillThere) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        for (const int stack : {item::kHide, item::kTimber, item::kOre}) give(stack, 5);
        openFromHud(driver, "btn_beibao");
        driver.tap("btn_batch_sell");
        // Ore is tapped twice on purpose: the second tap takes it out of the choice again, so only
        // hide and timber remain chosen.
        for (const int stack : {item::kHide, item::kTimber, item::kOre, item::kOre}) tapItem(driver, stack);
        ItemGOManager::getInstance()->useItemByUnitId(item::kHide, ContainerBag, 3);
        ItemGOManager::getInstance()->useItemByUnitId(item::kTimber, ContainerBag, 5);
        const int gold = player().getGold();
        driver.tap("btn_batch_sell");
        // Of the 5 hides 3 were used, so 2 are paid for. The timber was used up completely and the
        // ore is no longer chosen, so neither adds anything.
        EXPECT_EQ(player().getGold(), gold + 2 * sellPrice(item::kHide));

        driver.tap("btn_batch_sell");
        tapItem(driver, item::kOre);
        // Leaves the batch by another button while ore is chosen. That must end the mode and free
        // the sort button without selling, which the 5 ores found in the next run confirm.
        driver.tap("LC_Button_equip_all");
        EXPECT_FALSE(ui().getBagDialog()->isBatchMode());
        EXPECT_TRUE(Driver::find<engine::Button>("LC_btn_sort")->isTouchEnabled());
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        EXPECT_EQ(countOf(item::kHide), 0);
        EXPECT_EQ(countOf(item::kOre), 5);
    });
}

TEST(Bag, CentresTheBatchTotalAsACoinAndItsNumber) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        give(item::kHide, 5);
        openFromHud(driver, "btn_beibao");
        driver.tap("btn_batch_sell");
        tapItem(driver, item::kHide);
        const engine::Node* total = Driver::find("price_allselect");
        ASSERT_TRUE(total && total->getChildren().size() == 1);
        const engine::Node& pair = *total->getChildren()[0];
        ASSERT_EQ(pair.getChildren().size(), 2U);
        const engine::Node& coin = *pair.getChildren()[0];
        const auto* amount = dynamic_cast<const engine::Label*>(pair.getChildren()[1].get());
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), std::to_string(5 * sellPrice(item::kHide)));
        EXPECT_EQ(std::tuple(amount->getFontName(), amount->getFontSize(), amount->getTextColor()),
                  std::tuple(std::string("res/fonts/King_Arthur_Legend.ttf"), 18.0f, engine::Color(232, 210, 156)));
        // Half the width of coin and number together, where the number starts 34 after the coin's
        // left edge. A number 41.6 wide is cut to 41, and (41 + 34) / 2 gives 37, so the coin
        // starts at -37 and the number at -3.
        const int half = (static_cast<int>(amount->getContentSize().width) + 34) / 2;
        EXPECT_FLOAT_EQ(coin.getBoundingBox().size.width, 26);
        EXPECT_EQ(coin.getPosition(), engine::Vec2(static_cast<float>(-half), 0));
        EXPECT_EQ(amount->getPosition(), engine::Vec2(static_cast<float>(34 - half), 0));
        // Both parts hang by their left edge; with another anchor the positions checked above
        // would no longer centre the pair.
        EXPECT_EQ(coin.getAnchorPoint(), engine::anchor::kLeft);
        EXPECT_EQ(amount->getAnchorPoint(), engine::anchor::kLeft);
    });
}

TEST(Bag, OpensABoxAndSellsItsPagesInOrder) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        // Enough gems for the page bought below: 70 now, and 10 must be left in the saved game.
        player().addResource(enumResourceType::Gem, 70, true);
        give(item::kGiftPack);
        openFromHud(driver, "btn_beibao");
        tapItem(driver, item::kGiftPack);
        driver.tap("ItemBox/open");
        driver.tap("btn_page_4");
        driver.tap("LC_yes_btn");
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        int books = 0;
        // Adds up the whole range of books, so it does not matter which of them the pack held,
        // only that there were 10 in all.
        for (int id = item::kFirstSkillBook; id <= item::kLastSkillBook; ++id) books += countOf(id);
        EXPECT_EQ(books, 10);
        EXPECT_EQ(countOf(item::kGiftPack), 0);
        EXPECT_EQ(player().getResource(enumResourceType::Gem), 10);
        // Pages are counted from zero here and from one on the buttons, so buying by btn_page_4
        // unlocks 3 and leaves 4 locked.
        EXPECT_TRUE(player().isUnlock(3));
        EXPECT_FALSE(player().isUnlock(4));
    });
}

TEST(Bag, FeedsTheChosenHeroAndShowsOnlyFoodMeanwhile) {
    static constexpr int kRation = 11008;
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        give(item::kOre);
        give(kRation, 3);
        Explorer(driver).setOut(1);
        // The second of the chosen heroes, whose panel is slot_1 because both count from zero. The
        // party has to be on its way before this actor is used.
        RoundActor* eater = player().getSelectedHeroList()[1]->getActor();
        // Leaves the hero nearly dead, so that any healing shows as a gain.
        eater->setCurrentHP(1);
        driver.tap("select_hero_panel/slot_1");
        driver.tap("=Feed");
        driver.wait(0.5f);
        // Ore was given before the rations, yet the first slot must hold a ration now, because the
        // bag shows only food while it feeds a hero.
        driver.hold(ui().getBagDialog()->getPosBySlot({0, 0}), 0.5f);
        EXPECT_EQ(countOf(kRation), 3) << "a long press only looks";
        driver.tap(ui().getBagDialog()->getPosBySlot({0, 0}));
        EXPECT_GT(eater->getCurrentHP(), 1);
        driver.tap("Bag/btnClose");
        driver.waitGone("Bag");
        // The ore was merely hidden during the feeding and must still be owned.
        EXPECT_EQ(countOf(item::kOre), 1);
    });
    playGame(save, [](Driver& driver) {
        Explorer(driver).resume();
        // The short tap ate one of the 3 rations and the long press none, so 2 are saved.
        EXPECT_EQ(countOf(kRation), 2);
    });
}

// Sends the hide to the warehouse by button, back by drag and over again by drag, then takes the
// ore out with a batch tap. Only the end state is compared in the second run, so every step in
// between has to work.
TEST(Warehouse, MovesItemsBothWaysAndNeverIntoThemselves) {
    const TempFolder save;
    playGame(save, [](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        give(item::kHide, 3);
        give(item::kOre, 4, ContainerWareHouse);
        ui().showWarehouse();
        driver.wait(1);
        tapItem(driver, item::kHide);
        driver.tap("ItemBox/save");
        const WareHouse& warehouse = *ui().getWareHouse();
        const Bag& bag = *ui().getBagDialog();
        // Items are counted from one and slots from zero. The ore came first, so the stored hide
        // is the warehouse's item 2, and it is dropped on the bag's first slot.
        dragItem(driver, warehouse.getItemGO(2), bag.getPosBySlot({0, 0}));
        ASSERT_EQ(countOf(item::kHide), 3);
        dragItem(driver, bag.getItemGO(1), warehouse.getPosBySlot({0, 1}));
        // Drops the hide on the warehouse it already lies in, which must neither lose it nor
        // double it.
        dragItem(driver, warehouse.getItemGO(2), warehouse.getPosBySlot({1, 1}));

        driver.tap("LC_btn_batch");
        // While the batch mode is on, a single tap carries the whole stack of 4 over to the bag.
        tapItem(driver, item::kOre, ContainerWareHouse);
    });
    playGame(save, [](Driver& driver) {
        enterCastle(driver);
        EXPECT_EQ(countOf(item::kHide, ContainerWareHouse), 3);
        EXPECT_EQ(countOf(item::kOre), 4);
        // A sum of zero shows that both starting places are empty, so nothing was copied on the
        // way.
        EXPECT_EQ(countOf(item::kHide) + countOf(item::kOre, ContainerWareHouse), 0);
    });
}

// A refusal for want of room names the place that is full: storing from the bag into a full warehouse is the
// warehouse's fault, and taking back into a full bag the bag's.
TEST(Warehouse, ARefusalForWantOfRoomNamesThePlaceThatIsFull) {
    playGame([](Driver& driver) {
        enterCastle(driver, kShopsOpen);
        // Asks about a single hide, the same kind of item that the test later tries to store.
        const auto hasRoomFor = [](EContainerType container) {
            return services::inventory().hasEnoughSpace(container,
                                                        ItemGameObject::create(ItemObject::create(item::kHide, 1)));
        };
        const int fullStack = ItemObject::create(item::kOre, 1)->getMaxCount();
        // Fills the warehouse with full stacks of ore, so no started stack is left and none that a
        // hide could join. The limit of 1000 ends the loop even if the room never runs out.
        for (int stacks = 0; stacks < 1000 && hasRoomFor(ContainerWareHouse); ++stacks)
            give(item::kOre, fullStack, ContainerWareHouse);
        give(item::kHide, 1);
        ui().showWarehouse();
        driver.wait(1);
        tapItem(driver, item::kHide);
        driver.tap("ItemBox/save");
        EXPECT_TRUE(isTold("notEnoughSpaceWareHouse"));
        EXPECT_FALSE(isTold("notEnoughSpace"));
        // A refused item has to stay in the bag.
        EXPECT_EQ(countOf(item::kHide), 1);
    });
}

TEST(DropItemBox, GivesEachItemOnceByDoubleTapOrWithTheRest) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        DropItemBox::Items loot;
        for (int id = item::kFirstSkillBook; id <= item::kLastSkillBook; ++id)
            loot.push_back(ItemObject::create(id, 1));
        DropItemBox* box = DropItemBox::create(loot);
        box->placeAtCentre();
        ui().getMainScene()->addChild(box, zorder::kConfirm);
        // The place is looked up once and pressed twice in a row, so both presses land on the same
        // point and count as a double tap.
        const engine::Vec2 second = driver.locate("page_0/slot_2").value();
        for (int taps = 0; taps < 2; ++taps) {
            driver.press(second);
            driver.release();
        }
        // Slots count from one, so slot_2 holds the second book, which is one id above the first.
        EXPECT_EQ(countOf(item::kFirstSkillBook + 1), 1);
        // Hands out everything that is left. Every book must then be owned exactly once, so the
        // one already taken may not be given again.
        driver.tap("Button_3");
        for (int id = item::kFirstSkillBook; id <= item::kLastSkillBook; ++id) EXPECT_EQ(countOf(id), 1);
    });
}

// Each page numbers its own eight slots, and the page buttons never turn past either end.
TEST(DropItemBox, TurnsOnlyBetweenThePagesItHas) {
    struct Case {
        int items;
        std::vector<std::string> taps;
        int page;
    };
    // Three items fit on one page, so neither button may turn it. Nine need a second page, since 8
    // fit on the first: Button_2 goes forward and stops at page 1 even when tapped twice, and
    // Button_1 goes back.
    const Case cases[] = {
        {3, {"Button_1"}, 0},
        {3, {"Button_2"}, 0},
        {9, {"Button_1"}, 0},
        {9, {"Button_2"}, 1},
        {9, {"Button_2", "Button_2"}, 1},
        {9, {"Button_2", "Button_1"}, 0},
    };
    playGame([&](Driver& driver) {
        enterCastle(driver);
        for (const Case& test : cases) {
            DropItemBox::Items loot;
            for (int index = 0; index < test.items; ++index) loot.push_back(ItemObject::create(item::kHide, 1));
            DropItemBox* box = DropItemBox::create(loot);
            box->placeAtCentre();
            ui().getMainScene()->addChild(box, zorder::kConfirm);
            for (const std::string& button : test.taps) driver.tap(button);
            auto* pages = box->require<engine::PageView>("page_view");
            EXPECT_EQ(pages->getCurrentPageIndex(), test.page) << test.items << " items, " << test.taps.size();
            if (test.items > 8) {
                // The ninth item is the first on its page and so has to lie in that page's slot_1,
                // not in a slot_9.
                EXPECT_TRUE(pages->getPage(1)->require("slot_1")->getChildByTag(100));
            }
            // Finishes with this box before the next case adds another, whose buttons carry the
            // same names.
            driver.tap("Button_4");
            driver.wait(0.5f);
        }
    });
}

}  // namespace
