/*
 * Checks that item stacks are added, merged, moved, worn, used, sorted and lost alike in the
 * manager's memory and in the save. A test lays out stacks with store or fill, calls the manager,
 * then compares stacks, read from memory, with storedStacks, read from the table. Both return the
 * same tuples, so a change that reached one side alone shows up. The last test mixes these calls
 * at random and counts units after each turn.
 */
#include <random>

#include <fmt/format.h>

#include "storage/BagDAO.h"
#include "storage/DBManager.h"
#include "tests/model/ModelFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Items : public ModelFixture {
protected:
    // Position, unit id and count.
    using Stack = std::tuple<int, int, int>;

    static std::vector<Stack> stacks(EContainerType container = ContainerBag) {
        std::vector<Stack> found;
        for (const ItemGameObject* held : items().getItemGOModel(container)->getItemGOs()) {
            found.emplace_back(held->getItem()->getPosID(), held->getItem()->getUnitID(), held->getItem()->getCount());
        }
        return found;
    }

    // Reads the save without the manager. The rows are sorted by position first, while stacks
    // keeps the manager's own order, so equality of the two also proves that the list in memory
    // runs by position.
    static std::vector<Stack> storedStacks(EContainerType container = ContainerBag) {
        std::vector<Stack> found;
        const RowList rows = BagDAO::selectItems(container);
        for (const Row& row : dataRows(rows))
            found.emplace_back(row.integer("PosID"), row.integer("ItemID"), row.integer("Count"));
        std::ranges::sort(found);
        return found;
    }

    // Puts stacks into the bag as they are, without merging them.
    static void store(const std::vector<Stack>& wanted) {
        // The next identity is read anew for each item, which works because the item before it is
        // already inserted. Gaps and several part-filled stacks of one unit are allowed.
        for (const auto& [position, unitId, count] : wanted) {
            ItemObject* item = icon(unitId, count)->getItem();
            item->setIdentity(BagDAO::selectMaxIdentity() + 1);
            item->setPosID(position);
            item->setContainerType(ContainerBag);
            BagDAO::insertItem(item);
        }
        items().loadContainer(ContainerBag, false);
    }
};

TEST_F(Items, AnIconsCountOrLevelStandsBelowRightOfItsPicture) {
    using namespace engine;
    struct Case {
        ItemGameObject* icon;
        std::string text;
        float fontSize;
    };
    for (const Case& shown : {Case{icon(kNails, 7), "7", 22}, Case{icon(kSword), "Lv.1", 20}}) {
        const Node* picture = shown.icon->getSprite();
        const auto* label = dynamic_cast<const Label*>(shown.icon->getNode()->getChildren().back().get());
        ASSERT_NE(label, nullptr) << shown.text;
        EXPECT_EQ(label->getString(), shown.text);
        EXPECT_EQ(label->getFontSize(), shown.fontSize);
        EXPECT_EQ(label->getStyle().outline, 0) << shown.text;
        EXPECT_EQ(label->getAnchorPoint(), anchor::kBottomRight);
        EXPECT_EQ(label->getPosition(), picture->getPosition() + Vec2(31, -69));
        EXPECT_EQ(label->getLocalZOrder(), 2);
    }
}

// The 8 nails put 3 on position 1, now full at 10, and 5 on position 3, now at 9. The next 7 put 1
// on position 3 and 6 on the free position 2. The result is the position that took the last units.
TEST_F(Items, TopUpStacksBeforeTakingTheLowestFreePosition) {
    store({{1, kNails, 7}, {3, kNails, 4}});
    EXPECT_EQ(items().tryAddItemGO(icon(kNails, 8), ContainerBag), 3);
    EXPECT_EQ(items().tryAddItemGO(icon(kNails, 7), ContainerBag), 2);
    EXPECT_THAT(storedStacks(), ElementsAre(Stack{1, kNails, 10}, Stack{2, kNails, 6}, Stack{3, kNails, 10}));
}

TEST_F(Items, TwoIconsNeverCountOnTheSameRoom) {
    store({{1, kNails, 7}});
    fill(ContainerBag, 1);
    // There is room for 3 more nails and one free position. The two ropes share that position as a
    // stack of 10. In the second list one rope takes it, so the last 3 nails find no place.
    EXPECT_TRUE(items().hasEnoughSpace(ContainerBag, {icon(kNails, 3), icon(kRope, 5), icon(kRope, 5)}));
    EXPECT_FALSE(items().hasEnoughSpace(ContainerBag, {icon(kNails, 3), icon(kRope, 5), icon(kNails, 3)}));

    fill(ContainerBag);
    // The bag could still take 3 of the 6 nails, but a batch is not split: both icons go to the
    // warehouse and merge there.
    EXPECT_TRUE(items().addItemAMAP({icon(kNails, 3), icon(kNails, 3)}));
    EXPECT_THAT(storedStacks(ContainerWareHouse), ElementsAre(Stack{1, kNails, 6}));
    EXPECT_THAT(takeToasts(),
                ElementsAre(HasSubstr("x3"), HasSubstr("x3"), kit::msgText("notEnoughSpaceAndEntranceHouse")));

    fill(ContainerWareHouse);
    // The warehouse now has room for 4 nails and the bag for 3. Neither holds 6 alone, so the
    // whole batch is refused.
    EXPECT_FALSE(items().addItemAMAP({icon(kNails, 3), icon(kNails, 3)}));
    EXPECT_THAT(takeToasts(), ElementsAre(kit::msgText("notEnoughSpace")));
    EXPECT_EQ(items().checkItemCountByUnitId(kNails, ContainerBag), 7);
}

// Using 5 empties position 1 and takes 2 from position 2. The second call wants 3 of the remaining
// 2: it returns false, yet those 2 are used up.
TEST_F(Items, AreUsedStackByStackEvenWhenTooFew) {
    store({{1, kNails, 3}, {2, kNails, 4}});
    EXPECT_TRUE(items().useItemByUnitId(kNails, ContainerBag, 5));
    EXPECT_THAT(storedStacks(), ElementsAre(Stack{2, kNails, 2}));
    EXPECT_FALSE(items().useItemByUnitId(kNails, ContainerBag, 3));
    EXPECT_THAT(storedStacks(), IsEmpty());
}

// The 4, 10 and 8 nails make 22, laid out as 2, 10 and 10 with the part-filled stack in front.
// Positions are dealt anew from 1 without gaps.
TEST_F(Items, SortMergesAndOrdersByDescendingId) {
    store({{3, kNails, 4}, {5, kSword, 1}, {9, kNails, 10}, {11, kRope, 4}, {12, kRope, 3}, {20, kNails, 8}});
    items().sort(ContainerBag);
    EXPECT_THAT(stacks(), ElementsAre(Stack{1, kRope, 7}, Stack{2, kNails, 2}, Stack{3, kNails, 10},
                                      Stack{4, kNails, 10}, Stack{5, kSword, 1}));
    EXPECT_EQ(storedStacks(), stacks());
}

TEST_F(Items, AFailedSortChangesNeitherTheSaveNorTheBag) {
    const std::vector<Stack> before = {{2, kRope, 4}, {4, kRope, 3}, {6, kNails, 5}};
    store(before);
    // The trigger refuses updates of nail rows alone, so a change to the rope rows could succeed
    // by itself. The sort must still take effect as a whole or not at all.
    DBManager::getInstance()->excuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ItemObject WHEN NEW.ItemID = 90001 BEGIN SELECT RAISE(ABORT, 'no'); "
        "END");
    items().sort(ContainerBag);

    EXPECT_THAT(takeProblems(), testing::Contains(HasSubstr("updateContainer error")));
    EXPECT_EQ(storedStacks(), before);
    EXPECT_EQ(stacks(), before);
}

// A save from other tables, or tables that lost rows: the rows wait, untouched, until the tables have them again.
TEST_F(Items, RowsThatTheTablesLackAreKeptUntouchedAndComeBackWithTheirRows) {
    store({{1, kNails, 2}, {2, kSword, 1}, {3, kRope, 1}});
    DBManager* save = DBManager::getInstance();
    // Equipment is looked up by id and quality together, and the fixture enters the sword under
    // IQNormal, so with quality 4 its row is not found.
    save->excuteUpdate("UPDATE ItemObject SET Quality = 4 WHERE PosID = 2");
    save->excuteUpdate("UPDATE ItemObject SET ItemID = 99999 WHERE PosID = 3");
    // Reads the table directly, because the manager does not show the rows in question. With
    // Identity included, a row deleted and written again under a new one would be noticed.
    const auto everyRow = [save] {
        std::vector<std::string> rows;
        const RowList found = save->excuteQuery("SELECT * FROM ItemObject ORDER BY Identity");
        for (const Row& row : dataRows(found))
            rows.push_back(fmt::format("{} {} {} {} {} {}", row.integer("Identity"), row.integer("ItemID"),
                                       row.integer("PosID"), row.integer("Count"), row.integer("Quality"),
                                       row.text("variablePropertyStr")));
        return rows;
    };
    const std::vector<std::string> before = everyRow();
    items().loadContainer(ContainerBag, false);
    items().sort(ContainerBag);
    items().loadContainer(ContainerBag, false);

    EXPECT_THAT(takeProblems(), testing::Contains("[error]error unitid[99999]"));
    EXPECT_THAT(stacks(), ElementsAre(Stack{1, kNails, 2}));
    EXPECT_EQ(everyRow(), before);

    // What takes their places meanwhile is moved aside when they come back.
    items().buyNewItemGO(icon(kLetter));
    items().buyNewItemGO(icon(kLetter));
    save->excuteUpdate("UPDATE ItemObject SET Quality = 0 WHERE ItemID = 29901");
    save->excuteUpdate("UPDATE ItemObject SET ItemID = 90002 WHERE ItemID = 99999");
    items().loadContainer(ContainerBag, false);
    EXPECT_THAT(stacks(), ElementsAre(Stack{1, kNails, 2}, Stack{2, kSword, 1}, Stack{3, kRope, 1},
                                      Stack{4, kLetter, 1}, Stack{5, kLetter, 1}));
    EXPECT_EQ(storedStacks(), stacks());
}

// The flag true loads food alone, so stored rows can be absent from memory when the sword arrives.
// After the full load it must stand behind them, at 3, and not on a position they hold.
TEST_F(Items, APieceThatArrivesWhileOnlyFoodIsLoadedHidesNothing) {
    store({{1, kNails, 2}, {2, kRope, 1}});
    items().loadContainer(ContainerBag, true);
    items().buyNewItemGO(icon(kSword));
    items().loadContainer(ContainerBag, false);

    EXPECT_THAT(stacks(), ElementsAre(Stack{1, kNails, 2}, Stack{2, kRope, 1}, Stack{3, kSword, 1}));
    EXPECT_EQ(storedStacks(), stacks());
}

// The second piece is put on from position 7, and the sword it replaces goes to 7, the place just
// left, not back to 4.
TEST_F(Items, AWornPieceSwapsPlacesAndStaysOnWhenTheBagIsFull) {
    HeroData* hero = recruit();
    store({{4, kSword, 1}, {7, kGodlikeSword, 1}});
    for (const int position : {4, 7})
        items().exchangeContainer(items().loadBagModel()->getItemGO(position), ContainerHero, 1, hero);
    EXPECT_THAT(storedStacks(), ElementsAre(Stack{7, kSword, 1}));

    fill(ContainerBag);
    items().exchangeContainer(hero->getEquipment(EnumEquipmentType::Weapon), ContainerBag, -1, hero);
    EXPECT_THAT(takeToasts(), ElementsAre(kit::msgText("notEnoughSpace")));
    EXPECT_TRUE(hero->isWearingEquipment());
    EXPECT_THAT(storedStacks(ContainerHero), ElementsAre(Stack{1, kGodlikeSword, 1}));
}

TEST_F(Items, ALostRunTakesUnitsButNeverQuestItems) {
    store({{1, kLetter, 1}, {2, kNails, 3}, {3, kSword, 1}, {4, kTorch, 1}});
    // A draw below 0.1 loses a unit. The letter uses no draw, the three nails take 0.05, 0.5 and
    // 0.05 and lose two, the sword goes with 0.05, and the torch survives 0.5 until
    // clearJustInDungeonItem removes it.
    scriptRandom({0.05, 0.5, 0.05, 0.05, 0.5});
    ItemIcons lost;
    items().tryLoseItem(lost, 0.1f);
    items().clearJustInDungeonItem();

    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0]->getItem()->getCount(), 2);
    EXPECT_EQ(lost[1]->getItem()->getUnitID(), kSword);
    EXPECT_THAT(storedStacks(), ElementsAre(Stack{1, kLetter, 1}, Stack{2, kNails, 1}));
}

TEST_F(Items, ALongRandomSequenceNeitherMakesNorLosesAUnit) {
    // The fixed seed and plain remainder give the same sequence on any platform, so a failing turn
    // can be repeated. The limit must not be 0.
    std::mt19937 die(7);
    const auto below = [&](std::size_t limit) { return static_cast<int>(die() % limit); };
    const std::array kUnits = {kNails, kNails, kRope, kLetter, kSword, kGodlikeSword, kFirstSuitPiece + 2};
    std::map<int, int> owned;
    recruit();

    for (int turn = 0; turn < 3000; ++turn) {
        HeroData* hero = player().getRoster().front();
        const EContainerType here = below(2) ? ContainerBag : ContainerWareHouse;
        const ItemIcons held = items().getItemGOModel(here)->getItemGOs();
        ItemGameObject* chosen = held.empty() ? nullptr : held[below(held.size())].get();
        // Of 20 values, 0 to 5 add, 6 to 9 move, 10 and 11 wear, 12 takes off, 13 sorts, 14
        // restarts and the rest use units. A 10 or 11 that meets an item other than equipment also
        // ends in the last branch.
        const int action = below(20);

        if (action < 6) {
            const int unitId = kUnits[below(kUnits.size())];
            const int count = unitId == kNails || unitId == kRope ? 1 + below(10) : 1;
            if (items().addItemAMAP({icon(unitId, count), icon(unitId, count)})) owned[unitId] += 2 * count;
        } else if (action < 10) {
            items().exchangeContainer(chosen, here == ContainerBag ? ContainerWareHouse : ContainerBag, -1, nullptr);
        } else if (action < 12 && chosen && chosen->getEquipment()) {
            items().exchangeContainer(chosen, ContainerHero,
                                      static_cast<int>(chosen->getEquipment()->getLocationType()), hero);
        } else if (action == 12) {
            items().exchangeContainer(hero->getEquipment(kEquipmentSlots[2 * below(2)]), here, below(32) - 1, hero);
        } else if (action == 13) {
            items().sort(here);
        } else if (action == 14) {
            restart();
        } else if (chosen) {
            const int unitId = chosen->getItem()->getUnitID();
            // With 10 units the count is at most 1 + 9 / 3 = 4, so it stays within what the
            // container holds and the call must succeed.
            const int count = 1 + below(items().checkItemCountByUnitId(unitId, here)) / 3;
            ASSERT_TRUE(items().useItemByUnitId(unitId, here, count));
            owned[unitId] -= count;
        }
        takeToasts();
        step();

        // The hero holds worn pieces, so their tuples are built here with the slot number as
        // position. The roster is asked again because a restart in this turn replaces the hero.
        std::vector<Stack> worn;
        for (const EnumEquipmentType slot : kEquipmentSlots) {
            const ItemGameObject* piece = player().getRoster().front()->getEquipment(slot);
            if (piece) worn.emplace_back(static_cast<int>(slot), piece->getItem()->getUnitID(), 1);
        }
        // What the three containers hold is subtracted from what was added and not used. A
        // positive rest is a lost unit, a negative one a unit made from nothing.
        std::map<int, int> unaccounted = owned;
        for (const EContainerType container : {ContainerBag, ContainerWareHouse, ContainerHero}) {
            const std::vector<Stack> inMemory = container == ContainerHero ? worn : stacks(container);
            ASSERT_EQ(storedStacks(container), inMemory) << "turn " << turn;
            for (const auto& [position, unitId, count] : inMemory) unaccounted[unitId] -= count;
        }
        ASSERT_THAT(unaccounted, testing::Each(testing::Pair(testing::_, 0))) << "turn " << turn;
    }
}

}  // namespace
