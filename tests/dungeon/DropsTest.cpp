/*
 * Checks what dungeon rewards and prices come to: level curves, the rating of a level against the
 * party, chests by luck, the sharing of money, rows of chances, and the texts for rewards and
 * costs, with the forge's materials at the end. Tests of plain functions stand alone, while those
 * that need a party, a map or a bag run on the fixture. There the order counts: the party is
 * chosen before the difficulty is set, and a map is generated before its nodes are asked for
 * anything.
 */
#include <algorithm>

#include "config/ids/Devices.h"
#include "config/ids/Items.h"
#include "dungeon/scene/ForgeRules.h"
#include "dungeon/scene/SConditionItem.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "tests/castle/TownPlay.h"
#include "tests/dungeon/DungeonFixture.h"

using namespace engine;
using namespace dungeon;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Reduces items to pairs of id and count in their given order, which can be compared as a whole.
// Level and quality are lost and need checks of their own.
Pairs contentsOf(const RefVector<ItemObject>& items) {
    Pairs contents;
    for (const ItemObject* object : items) contents.emplace_back(object->getUnitID(), object->getCount());
    return contents;
}

class Drops : public DungeonFixture {};

TEST(DropCurves, MatchTheirKnownRows) {
    // Beyond its last row the curve falls back to 1: 108 gives 40 and 109 gives 1, the same as 0.
    for (const auto& [level, centre] :
         Pairs{{0, 1}, {1, 1}, {5, 3}, {10, 6}, {36, 17}, {72, 30}, {108, 40}, {109, 1}}) {
        EXPECT_EQ(DropsManager::getCenterEquipmentLevel(level), centre) << level;
    }
    // This curve stays at its last value instead of falling back: 108 and 500 both give 120400.
    for (const auto& [level, gold] :
         Pairs{{0, 0}, {1, 5900}, {2, 7800}, {10, 19700}, {30, 40700}, {34, 43300}, {108, 120400}, {500, 120400}}) {
        EXPECT_EQ(DropsManager::goldFor10Gems(level), gold) << level;
    }
    // The order of the arguments matters: 10 against 7 gives 2, while 7 against 10 gives 0.
    EXPECT_FLOAT_EQ(DropsManager::calculatePlusFactor(9, 10), 0.73f);
    EXPECT_FLOAT_EQ(DropsManager::calculatePlusFactor(10, 7), 2);
    EXPECT_FLOAT_EQ(DropsManager::calculatePlusFactor(7, 10), 0);
}

TEST_F(Drops, ALevelIsRatedAgainstTheParty) {
    play::chooseParty(1, 9);
    drops().setDifficult(10, false);
    EXPECT_EQ(drops().getHidingLuckValue(), 40);
    EXPECT_EQ(std::tuple(drops().getMonsterExp(), drops().getElitExp(), drops().getBossExp()), std::tuple(6, 12, 25));

    // With nobody picked yet, only the difficulty changes.
    drops().setDifficult(30, true);
    EXPECT_EQ(std::tuple(drops().getDifficult(), drops().getRelativeDifficult(), drops().getMonsterExp()),
              std::tuple(30, 0, 6));

    // The average drops its fraction, as the help beside the figure says: 12, 13, 13 and 13 rate a level 18 at 6.
    play::chooseParty(1, 13);
    // The four levels add up to 51, an average of 12.75 that is cut to 12, and 18 - 12 = 6.
    // Rounding would give 13 and a rating of 5. The hero is changed before setDifficult, which
    // rates the levels as they stand at the call.
    profile().getSelectedHeroList().front()->setLevel(12);
    drops().setDifficult(18, false);
    EXPECT_EQ(drops().getRelativeDifficult(), 6);
}

TEST_F(Drops, AnEasyLevelHidesNoRichChests) {
    const auto chestFor = [](int heroLevel, double roll) {
        play::chooseParty(1, heroLevel);
        drops().setDifficult(10, false);
        // Scripted last, so that the single roll is left for the choice of the chest and is not
        // used up by the set-up.
        scriptRandom({roll});
        return drops().getMapNodeIdByLuck(NodeType::chest);
    };
    EXPECT_EQ(chestFor(10, 0.01), device::kGoldChest);
    EXPECT_EQ(chestFor(10, 0.09), device::kSilverChest);
    EXPECT_EQ(chestFor(10, 0.29), device::kIronChest);
    EXPECT_EQ(chestFor(10, 0.31), device::kWoodenChest);
    // For a party two levels above the difficulty, even the lowest roll, which should bring the
    // richest chest, may give iron at best. The comparison relies on richer chests having higher
    // ids.
    EXPECT_LE(chestFor(12, 0), device::kIronChest);
}

TEST_F(Drops, TheLevelsPurseIsSharedOutWhole) {
    MapManager& map =
        generate(play::addTestLevel({{"<|main_door|group(20000:20000:20000)", "chest|group(20100)|>"}}, {}));
    drops().setLeftMoney(1000);
    ScrollMapNode* chest = play::nodesOfType(NodeType::chest).front();
    // A used chest pays nothing and takes nothing from the purse, since the monsters below still
    // share the full 1000.
    chest->setIsUsed(true);
    EXPECT_EQ(drops().dropsMoney(chest), 0);

    int paid = 0;
    for (ScrollMapNode* monster : play::nodesOfType(NodeType::group)) {
        paid += drops().dropsMoney(monster);
        // Each monster leaves the map once it has paid, so the next share is reckoned on fewer
        // nodes. The last one has to take whatever remains, or divisions that do not come out even
        // would leave the sum short of 1000.
        map.delMapNode(monster, false);
    }
    EXPECT_EQ(paid, 1000);
}

TEST_F(Drops, ARowGivesWhatItsChancesSay) {
    generate(play::addTestLevel({{"<|main_door|box#>"}}, {}, 20));
    drops().caculateLuckRate();
    const ScrollMapNode& box = *play::nodesOfType(NodeType::box).front();
    // No roll is scripted, so these rows must give their results whatever is drawn. A yellow rate
    // of 9 yields an uncommon item, while a godlike rate of 9 yields nothing in this mode.
    const auto roll = [&](const baseDropsRate& rates) {
        DropsManager::Loot loot;
        drops().dropsItemByConfig(rates, loot, box, enumDropFrom::DFEvent, 0);
        return loot;
    };
    EXPECT_EQ(contentsOf(roll({.limit = "orange"})), (Pairs{{item::kSilverKey, 1}}));
    EXPECT_EQ(roll({.food1 = 9, .food3 = 9, .limit = ""}).size(), 4u);
    EXPECT_EQ(roll({.yellow = 9, .limit = ""}).at(0)->getQuality(), IQUncommon);
    EXPECT_TRUE(roll({.godlike = 9, .limit = ""}).empty()) << "only in hell";
}

TEST_F(Drops, AnEmptyCrateSaysSo) {
    generate(play::addTestLevel({{"<|main_door|box#>"}}, {}, 20));
    ScrollMapNode& box = *play::nodesOfType(NodeType::box).front();
    box.setFixedEquipmentIds({0});  // no such thing: the crate holds nothing
    box.openDevice(ScrollMapNode::kNoChoice, true, {});
    EXPECT_TRUE(play::isToasted(kit::msgText("containerEmpty")));
}

TEST_F(Drops, EveryBundleOpens) {
    for (const int bundle : {10011, 10012, 10013, 10014, item::kLuckyBox, item::kGiftPack}) {
        // A new list for each bundle keeps the counts apart, so the minimum of two items holds for
        // every bundle by itself.
        DropsManager::Loot loot;
        DropsManager::getHonourReward(bundle, 80, loot);
        EXPECT_GE(loot.size(), 2u) << bundle;
        for (const ItemObject* object : loot) EXPECT_LE(object->getLevel(), kMaxEquipmentLevel);
    }
}

TEST_F(Drops, RewardTextsAreReadLeniently) {
    RefVector<ItemObject> rewards;
    // The empty entry, gold(10) and item(1) are dropped without ending the parse. A count is taken
    // from 13004_3, but 13011_2_5 has one part too many and gives a single hide. The 7 is the
    // level that the weapon receives.
    MapManager::parseRewardStr(rewards, "money(500)::gold(10):item(13004_3):item(13011_2_5):weapon(27046):item(1)", 7);
    EXPECT_EQ(contentsOf(rewards), (Pairs{{item::kGold, 500}, {item::kEmber, 3}, {item::kHide, 1}, {27046, 1}}));
    EXPECT_EQ(rewards.back()->getLevel(), 7);
}

TEST_F(Drops, AnswerCostsAreReadAndChecked) {
    generate(1);
    // Two hides go into the bag before any cost is read, because parseCondition decides on the
    // spot whether the answer can be paid.
    inventory().tryAddItemGO(ItemGameObject::create(ItemObject::create(item::kHide, 2)), ContainerBag);
    const int purse = DropsManager::getLevelDropMoney(1);
    using Kind = SConditionItem::Kind;
    // A price without its closing bracket is still read, as 3 times the purse. When an item is
    // named twice the last count stands: 5 and then 2 hides cost 2, which the bag just covers.
    // Items without a count cost one each and are listed by rising id, so hide comes before timber
    // although it was written second.
    const struct {
        const char* cost;
        Kind kind;
        Pairs entries;
        bool affordable;
    } cases[] = {
        {"null", Kind::Free, {}, true},
        {"[close]", Kind::Close, {}, true},
        {"[money]", Kind::Money, {{item::kGold, purse}}, true},
        {"[money](3", Kind::Money, {{item::kGold, 3 * purse}}, true},
        {"[water](100000)", Kind::Water, {{item::kWater, purse * 200}}, false},
        {"80000_300", Kind::AnyFood, {{item::kAnyFood, 300}}, false},
        {"13011_5:13011_2", Kind::Items, {{item::kHide, 2}}, true},
        {"13012:13011", Kind::Items, {{item::kHide, 1}, {item::kTimber, 1}}, false},
        {"19999_9000", Kind::Diamonds, {{19999, 9000}}, false},
    };
    for (const auto& expected : cases) {
        const SConditionItem answer = SConditionItem::parseCondition(expected.cost);
        Pairs entries;
        for (const CostEntry& entry : answer.costEntries) entries.emplace_back(entry.unitId, entry.count);
        EXPECT_EQ(std::tie(answer.costKind, entries, answer.affordable),
                  std::tie(expected.kind, expected.entries, expected.affordable))
            << expected.cost;
    }
}

TEST(ForgeRules, MaterialsRiseWithLevelAndQuality) {
    constexpr int kNotListed = -1;
    const struct {
        int level;
        EnumItemQuality quality;
        int embers;
        int each;
    } cases[] = {{5, IQGodlike, kNotListed, 1}, {5, IQLegend, 0, 1},
                 {10, IQCommon, kNotListed, 1}, {30, IQUncommon, kNotListed, 3},
                 {39, IQEpic, kNotListed, 5},   {45, IQLegend, 4, 7},
                 {46, IQLegend, 6, 7},          {49, IQGodlike, 8, 10}};
    for (const auto& [level, quality, embers, each] : cases) {
        const std::vector<SItemPair> needs = forge::getConditionByEquipment(level, quality);
        // Embers appear only in a list of four, where they come first, so a count of 0 differs
        // from not being listed. The other count is read from the back, which works for either
        // length. From level 45 to 46 the embers of a legend rise from 4 to 6 while the other
        // count stays at 7.
        EXPECT_EQ(needs.size() == 4 ? needs.front().count : kNotListed, embers) << level;
        EXPECT_EQ(needs.back().count, each) << level;
    }
}

}  // namespace
