/*
 * Builds dungeons from many seeds and checks the rules of a playable map: objects can be reached,
 * passages are paired, monsters and traits keep their limits, and layout texts put objects in
 * their places. Many tests call the fixture's generate and then read the shared map model, with
 * helpers that open doors and look for routes from the main door. Others write rooms straight into
 * the model or run the terrain builder alone. Where a test sets a seed, it does so right before
 * generating, because the draws that follow decide the map.
 */
#include <algorithm>
#include <set>

#include "config/TextUtil.h"
#include "config/ids/Devices.h"
#include "config/ids/Levels.h"
#include "config/ids/Traits.h"
#include "dungeon/generate/RandomMapManager.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "tests/dungeon/DungeonFixture.h"

using namespace engine;
using namespace dungeon;
using play::nodesOfType;

namespace {

constexpr int kSeeds = 1000;

// Picks the entrance rows whose refresh column equals the mode and leaves out the hidden room,
// whatever its row says. The themes come in rising key order, so a given position in the result
// means the same level in every run.
std::vector<int> levelsOfMode(enumMapMode mode) {
    std::map<int, std::vector<const baseLevelInfo*>> entrances;
    GameData::getAllDungeonEntrance(entrances);
    std::vector<int> levels;
    for (const auto& [theme, rows] : entrances) {
        for (const baseLevelInfo* row : rows) {
            if (row->refresh == static_cast<int>(mode) && row->groupid != level::kHiddenRoom)
                levels.push_back(row->groupid);
        }
    }
    return levels;
}

// Looks for a route from the main door's floor and x to the node. The answer depends on which
// doors are unlocked at the moment, and the map must have a main door, which is used without a
// check.
bool isReachable(const ScrollMapNode& node) {
    const ScrollMapNode& door = *mapModel().getMainDoor();
    return play::findRoute(door.getFloorKey(), door.getPositionX(), node).has_value();
}

// Pulls every lever that can be reached, as often as that opens new ground.
void openWhatCanBeOpened() {
    // Secret doors are unlocked first, since a lever may stand behind one of them.
    for (ScrollMapNode* secret : nodesOfType(NodeType::hide_door_in)) secret->setIsUnlocked(true);
    // A lever can stand behind a door that another lever opens. If three kinds of doors form such
    // a chain, a single round may open only the first, but three rounds open them all, so one
    // round per kind is enough.
    for (int round = 0; round < device::kControlDoorKinds; ++round) {
        for (const ScrollMapNode* lever : nodesOfType(NodeType::controller)) {
            if (!isReachable(*lever)) continue;
            for (ScrollMapNode* door : lever->getLinkedNodes()) door->setIsUnlocked(true);
        }
    }
}

// Its ASSERTs leave only this function, so a caller that has to stop at the first failure wraps
// the call in ASSERT_NO_FATAL_FAILURE. The doors it unlocks stay unlocked in the shared model.
void expectPlayable(const MapManager& map) {
    openWhatCanBeOpened();
    for (const auto& [key, nodes] : map.getDungeonContainer()) {
        for (const ScrollMapNode* node : nodes) {
            // Walls and barriers bound the ground, and nobody has to be able to walk up to them.
            if (isAnyOf(node->getType(), NodeType::left_wall, NodeType::right_wall, NodeType::barrier)) continue;
            ASSERT_TRUE(isReachable(*node))
                << "type " << static_cast<int>(node->getType()) << " in cell " << node->getCellId();
            // A door to another place needs exactly one partner: with none it leads nowhere, and
            // with two its target would be in doubt.
            ASSERT_TRUE(!node->IsBgDoor() || node->getLinkedNodes().size() == 1)
                << "unpaired in cell " << node->getCellId();
            // A control door still locked at this point has no lever that the party could reach.
            ASSERT_TRUE(node->getType() != NodeType::control_door || node->getIsUnlocked());
        }
    }
    const auto goal = static_cast<enumLevelCompleteType>(map.getEntranceFloor()->type);
    // These two lines read as conditions: a level won by killing the boss must have a boss, and
    // one won by finding the exit must have exactly one exit.
    ASSERT_TRUE(goal != enumLevelCompleteType::KillBoss || map.getMonsterCount(true) > 0);
    ASSERT_TRUE(goal != enumLevelCompleteType::FindExit || nodesOfType(NodeType::exit_door).size() == 1);
    ASSERT_GT(map.getMonsterCount(false), 0);
}

// Writes the nodes in container order, so two maps have the same text only if their nodes agree in
// order too. The x is rounded to a whole number, and y is left out.
std::string fingerprint(const MapManager& map) {
    std::string print;
    for (const auto& [key, nodes] : map.getDungeonContainer()) {
        for (const ScrollMapNode* node : nodes) {
            print += formatText("%d %d %d %.0f %s;", key, node->getType(), node->getUnitId(), node->getPositionX(),
                                node->getOptionStr());
        }
    }
    return print;
}

class Generator : public DungeonFixture {};
class GeneratedMode : public DungeonFixture, public testing::WithParamInterface<enumMapMode> {};

TEST_P(GeneratedMode, EveryObjectCanBeReachedAndEveryPassageIsPaired) {
    const std::vector<int> levels = levelsOfMode(GetParam());
    // An empty list would make the modulo below divide by zero.
    ASSERT_FALSE(levels.empty());
    for (int seed = 0; seed < kSeeds; ++seed) {
        // The levels take turns: with three of them, seeds 0 to 5 visit the first, second, third,
        // first, second and third.
        const int level = levels[seed % levels.size()];
        SCOPED_TRACE(formatText("level %d, seed %d", level, seed));
        // Seeded directly before generate, so the seed and level named in the trace are enough to
        // build a failing map again.
        random::seed(seed);
        ASSERT_NO_FATAL_FAILURE(expectPlayable(generate(level)));
        ASSERT_EQ(takeProblems(), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(Dungeon, GeneratedMode,
                         testing::Values(enumMapMode::Fixed, enumMapMode::Random, enumMapMode::Tower));

TEST_F(Generator, EndlessFloorsChainUpToAnExitAtTheTop) {
    for (const auto difficulty : {enumDifficultMode::Normal, enumDifficultMode::Hell}) {
        // The difficulty goes into the profile before the map is made, and it also selects the
        // endless level, since kEndless is indexed by it.
        profile().setDiffcultMode(difficulty);
        MapManager& map = generate(level::kEndless[static_cast<int>(difficulty)]);
        const int top = MapManager::maxUnlimitedFloor(difficulty);
        std::set<int> groups;
        for (int floor = 0; floor <= top; ++floor) {
            // An endless map grows by one floor for each call, so the floors are prepared from 0
            // upwards and checked while they are the newest.
            map.prepareNextUnlimitedFloorData(floor);
            const ScrollMapNode* wayOn =
                map.getMapNodeByType(floor, floor == top ? NodeType::exit_door : NodeType::up_door);
            ASSERT_TRUE(wayOn && map.getWallByFloor(floor, true) && map.getWallByFloor(floor, false)) << floor;
            if (floor < top) {
                // Cell ids rise by 100 from floor to floor, so stairs in cell 503 must lead to
                // cell 603, straight above.
                ASSERT_EQ(wayOn->getLinkedNodes().at(0)->getCellId(), wayOn->getCellId() + 100);
            }
            // Thousands of monsters are made on the way up, and each floor's must still be one group of their own.
            std::set<int> here;
            for (const ScrollMapNode* node : map.getNodes(floor)) {
                if (node->getType() == NodeType::group) here.insert(node->getGroupId());
            }
            ASSERT_EQ(here.size(), 1u) << floor;
            // The insert reports false if a lower floor already used this group id, which would
            // join monsters of two floors into one fight.
            ASSERT_TRUE(groups.insert(*here.begin()).second) << floor;
        }
    }
}

TEST_F(Generator, SpreadingAMapAgainKeepsItsMonstersOnTheGround) {
    MapManager& map = generate(level::kEndless.front());
    const ScrollMapNode* monster = play::first(NodeType::group);
    // The height that the cell itself prescribes is the measure, and not the height after the
    // first spreading. If correctLocation started from the last position instead, small shifts
    // would add up over the 50 visits and leave the margin of 12.
    const float ground = map.getNodeMapPosByCellid(NodeType::group, monster->getCellId()).y;
    for (int visit = 0; visit < 50; ++visit) {
        map.correctLocation();
        ASSERT_NEAR(monster->getPositionY(), ground, 12);
    }
}

TEST_F(Generator, ATowerWithNoRoomForItsExitStillComesToAnEnd) {
    // A copy of a jail's entrance row is shrunk to one by one and entered under an id of its own,
    // so the jail's own row stays as it was.
    baseLevelInfo closet = *GameData::getDungeonEntranceFloor(level::kJails.front());
    closet.groupid = 8999;
    closet.width = closet.height = 1;
    GameData::addLevelInfo2Map(closet);
    // The first thing tested is that this call returns at all, although the search for a place for
    // the exit cannot succeed.
    generate(closet.groupid);
    EXPECT_TRUE(nodesOfType(NodeType::exit_door).empty());
    EXPECT_FALSE(takeProblems().empty());
}

TEST_F(Generator, APreloadLeavesOutTheNodesThatNoFloorShows) {
    MapManager& map = generate(1);
    const actorConfigInfo* unit = GameData::getActorInfoFromMap(20300);
    ASSERT_NE(unit, nullptr);
    // Searches the list by the last part of the animation path, so a path ending in /walk is
    // looked for as walk.csb. Without a slash, rfind returns npos, and npos + 1 wraps to 0, which
    // keeps the whole name.
    const auto listsUnit = [&] {
        LoadQueue list;
        map.setPreloadRes(list);
        const std::string stem = unit->anim_right.substr(unit->anim_right.rfind('/') + 1);
        return std::ranges::any_of(list, [&](const auto& entry) { return entry.first.ends_with(stem + ".csb"); });
    };
    // If the level already listed this unit by itself, the check at the end could not tell where
    // the entry came from.
    ASSERT_FALSE(listsUnit());
    ScrollMapNode* hidden =
        ScrollMapNode::create({.type = enumMapNodeType::group, .unitId = 20300}, false, enumDungeonType::Laboratory);
    EXPECT_EQ(hidden->getLocation(), enumRoomLocation::Right) << "a node stands in the right third until placed";
    // Key -1 is below the lowest floor, so the model holds this node but no floor shows it. The
    // node created before it never enters the model.
    map.insertMapNode(-1, ScrollMapNode::create({.type = enumMapNodeType::group, .unitId = 20300}, false,
                                                enumDungeonType::Laboratory));
    EXPECT_FALSE(listsUnit());
}

TEST_F(Generator, OneSeedGivesOneMap) {
    // In hell the monsters' traits are drawn at random and written into their options, so the
    // fingerprint covers those draws as well.
    profile().setDiffcultMode(enumDifficultMode::Hell);
    const int level = levelsOfMode(enumMapMode::Random).back();
    const auto mapOf = [&](int seed) {
        play::chooseParty(level);
        random::seed(seed);
        return fingerprint(generate(level));
    };
    // The second map of seed 7 is built after another run has been made and destroyed, so anything
    // carried over from that run would show as a difference.
    EXPECT_EQ(mapOf(7), mapOf(7));
    EXPECT_NE(mapOf(7), mapOf(8));
}

TEST_F(Generator, HellGivesEveryMonsterATraitWithinItsLimits) {
    profile().setDiffcultMode(enumDifficultMode::Hell);
    for (int seed = 0; seed < 30; ++seed) {
        random::seed(seed);
        generate(level::kJails.front());
        // A multiset keeps repeated traits, which the limits per group have to count. A set would
        // show a pair of twins as one.
        std::map<int, std::multiset<int>> traitsByGroup;
        int champions = 0;
        for (const ScrollMapNode* monster : nodesOfType(NodeType::group)) {
            const std::vector<int> traits = text::splitInts(monster->getOptionStr());
            ASSERT_EQ(traits.size(), 1u);
            traitsByGroup[monster->getGroupId()].insert(traits.front());
            // The comparison adds 1 or 0, and the total runs over the whole map, so one champion
            // is allowed per map and not per group.
            champions += traits.front() == trait::kChampion;
        }
        EXPECT_LE(champions, 1);
        for (const auto& [group, traits] : traitsByGroup) {
            EXPECT_LE(traits.count(trait::kDyingGift), 1u);
            // Twins exist only as a pair, so a group holds none or exactly two.
            EXPECT_TRUE(isAnyOf(traits.count(trait::kTwin), 0u, 2u));
        }
    }
}

TEST_F(Generator, LayoutEntriesTakeTheirPlaces) {
    // Bars split a room into thirds, and hash signs separate the places inside a third, which in
    // the first one are 227, 347 and 467. An empty entry, null and an unknown word use up a place,
    // while rare_slot and item do not, so the object after them stands at 227. Members of one
    // group stand 80 apart. A fourth part is ignored.
    const struct {
        const char* layout;
        std::vector<std::pair<NodeType, float>> expected;  // x inside the room
    } cases[] = {
        {"chest(203)[5]#box", {{NodeType::chest, 227}, {NodeType::box, 347}}},
        {"rare_slot#trap", {{NodeType::trap, 227}}},
        {"#trap", {{NodeType::trap, 347}}},
        {"nonsense#null#trap", {{NodeType::trap, 467}}},
        {"item(5001)#pack", {{NodeType::pack, 227}}},
        {"|null#group(20000:20100)|null#>",
         {{NodeType::group, 681}, {NodeType::group, 761}, {NodeType::right_wall, 1363}}},
        {"|||chest", {}},
        {"null", {}},
    };
    int floor = 0;
    for (const auto& [layout, expected] : cases) {
        // Each layout gets a floor of its own, so the objects of one case cannot turn up among
        // those of another.
        mapModel().createMapNodeFromStr(2, layout, ++floor, enumDungeonType::Laboratory);
        std::vector<std::pair<NodeType, float>> placed;
        for (const ScrollMapNode* node : mapModel().getNodes(floor)) {
            // The rooms were written as number 2, so two room widths are taken off to get the x
            // inside the room.
            placed.emplace_back(node->getType(), node->getPositionX() - 2 * MapManager::kRoomWidth);
        }
        EXPECT_EQ(placed, expected) << layout;
    }

    mapModel().createMapNodeFromStr(0, "barrier|box|", 50, enumDungeonType::Laboratory);
    mapModel().createMapNodeFromStr(1, "|main_door|", 50, enumDungeonType::Laboratory);
    // A cell id is the floor times 100, plus the room times 10, plus the third. The barrier takes
    // its own cell, 5000, and the main door stands in 5011 but takes the whole room, 5010 to 5012.
    // The box takes none, so 5001 stays valid.
    for (const int taken : {5000, 5010, 5011, 5012}) EXPECT_FALSE(mapModel().isValidCell(taken)) << taken;
    EXPECT_TRUE(mapModel().isValidCell(5001));
}

TEST_F(Generator, AHiddenRoomsObjectsShareTheCrowdsAndTheWallsOfTheirFloor) {
    constexpr int kEntrance = 2;
    MapManager& map = mapModel();
    map.createMapNodeFromStr(0, "<#chest||", 0, enumDungeonType::Laboratory);
    map.createMapNodeFromStr(1, "||>", 0, enumDungeonType::Laboratory);
    map.createMapNodeFromStr(0, "<#chest||>", 0, enumDungeonType::HiddenRoom, kEntrance);
    map.createMapNodeFromStr(1, "||box", 0, enumDungeonType::HiddenRoom, kEntrance);
    // Run after all four rooms are written, because this step moves objects that share a cell
    // apart and keeps them within the walls. Nodes of the hidden room are stored under the key 2 *
    // 1000, apart from floor 0.
    map.correctLocation();

    const ScrollMapNode* room = map.getMapNodeByType(kEntrance * 1000, NodeType::chest);
    EXPECT_EQ(map.getMapNodeByType(0, NodeType::chest)->getPositionX(), 347);
    EXPECT_EQ(room->getPositionX(), 347 - 60) << "one cell id is one crowd, whatever layer it is on";
    // The hidden room has its right wall in room 0, one room before this box. If that wall
    // counted, the box would be pushed back out of room 1.
    EXPECT_EQ(map.getMapNodeByType(kEntrance * 1000, NodeType::box)->getPositionX(), MapManager::kRoomWidth + 1135)
        << "the floor's walls hold it, not the hidden room's";
}

TEST_F(Generator, AHiddenRoomsCellsJoinTheFreeCells) {
    for (const int level : levelsOfMode(enumMapMode::Fixed)) {
        for (int seed = 0; seed < 20; ++seed) {
            random::seed(seed);
            // A map fits only if its secret door is on the main door's floor and the main door is
            // in room 0 or 1. Levels and seeds are tried until the first fit, and the test ends
            // there.
            const MapManager& map = generate(level);
            const std::vector<ScrollMapNode*> secrets = nodesOfType(NodeType::hide_door_in);
            const ScrollMapNode* door = map.getMainDoor();
            if (secrets.empty() || secrets.front()->getFloorKey() != door->getFloorKey() || door->getRoomId() > 1)
                continue;
            // The hidden room's walls and exit take cells 0, 1 and 12 of their rooms; the others are free again.
            const int freed = MapManager::getFloor(door->getCellId()) * 100 + (door->getRoomId() == 0 ? 2 : 11);
            // For a main door on floor 3 the cell asked for is 302 if the door is in room 0, and
            // 311 if it is in room 1. The main door alone would make its whole room taken.
            EXPECT_TRUE(map.isValidCell(freed)) << "the main door's room has a free cell in the hidden room";
            return;
        }
    }
    FAIL() << "no hidden room on the main door's floor";
}

TEST_F(Generator, TheTwinsAreDecidedWhenTheFirstOfThemIsReached) {
    constexpr int kLoner = 20100, kTwin = 20000, kOther = 20200;
    // If the unit were a splitting monster or already held a trait, its choice of traits could
    // differ and the scripted draws would no longer fit.
    ASSERT_FALSE(formation().IsSplitMonster(kTwin));
    ASSERT_FALSE(formation().IsHoldCharactor(kTwin, trait::kIronHide));
    profile().setDiffcultMode(enumDifficultMode::Hell);
    MapManager& map = mapModel();
    map.createMapNodeFromStr(0, formatText("group(%d:%d:%d:%d)", kLoner, kTwin, kTwin, kOther), 0,
                             enumDungeonType::Laboratory);

    // The loner draws first; the first twin's draw then refuses the pair.
    const std::vector<int> draws{0, random::kMax};
    std::size_t next = 0;
    // After the two listed draws the source gives 0 for good. The lambda refers to local
    // variables, so it is taken out again below before they go out of scope.
    random::setSource([&] { return next < draws.size() ? draws[next++] : 0; });
    map.setHellRandomCharactor();
    random::setSource(nullptr);

    std::vector<std::string> traits;
    for (const ScrollMapNode* monster : map.getNodes(0)) traits.push_back(monster->getOptionStr());
    const std::string first = std::to_string(trait::kDoubleDamage);
    // All four end with the first trait, the second twin included. The refusal at the first twin
    // settles the matter for both: the later draw of 0 does not bring the pair back.
    EXPECT_EQ(traits, (std::vector{first, first, first, first}));
}

TEST_F(Generator, ALevelFarBelowThePartyHoldsNoStatuesOrSecrets) {
    generate(level::kJails.front(), 40);
    for (const NodeType type : {NodeType::statue, NodeType::dump, NodeType::hide_door_in, NodeType::black_market}) {
        EXPECT_TRUE(nodesOfType(type).empty());
    }
    // The traps show that the map was filled. Without them, the empty lists above could also come
    // from a level that was never built.
    EXPECT_EQ(nodesOfType(NodeType::trap).size(), 7u);
}

TEST_F(Generator, LinkedObjectsAreFreedWithTheMap) {
    const int level = level::kJails.front();
    // This reference keeps the stairs alive after the map is gone, so that their count can still
    // be read.
    const RefPtr<ScrollMapNode> stairs = generate(level).getMapNodeByType(0, NodeType::up_door);
    MapManager::destroy();
    // The pool is drained before counting, because references waiting in it would still be
    // included. A count of 1 is the pointer above, while stairs still held by their partner on the
    // next floor would show more.
    Object::drainAutoreleasePool();
    EXPECT_EQ(stairs->getReferenceCount(), 1);
}

TEST_F(Generator, ABossJoinsAThemeThatHasNoOtherMonsters) {
    actorConfigInfo loner;
    loner.id = 24900;
    loner.camp = 5;
    loner.quality = static_cast<int>(EnumMonsterType::Boss);
    loner.stand = 2;
    GameData::addActorInfo2Map(loner.id, loner);

    std::vector<int> group;
    // Gathers the monsters of the theme from which the next call draws, so it has to come first.
    // The theme is the camp of the unit registered above.
    mapModel().setValidMonsterId(static_cast<enumDungeonType>(loner.camp));
    EXPECT_TRUE(mapModel().getRandomBossGroup(group, EnumMonsterType::Boss));
    EXPECT_EQ(group, std::vector{loner.id});
    // The lack of companions is reported once, yet the call succeeds with the boss alone.
    EXPECT_EQ(takeProblems().size(), 1u);
}

TEST(Terrain, SurvivesSizesThatLeaveNoRoom) {
    // One generator serves all sizes, so slots left over from a larger terrain would upset the
    // counts of a smaller one.
    RandomMapManager& generator = *RandomMapManager::getInstance();
    for (int seed = 0; seed < kSeeds; ++seed) {
        random::seed(seed);
        // The seed also sets the size: 38 gives 3 floors, 7 rooms and a third argument of 3.
        // Floors and rooms repeat after 40 seeds and the third argument after 7, so all 280
        // combinations occur within the 1000 seeds.
        const int floors = seed % 5;
        const int rooms = seed / 5 % 8;
        generator.generateTerrain(floors, rooms, seed % 7, 3, 2, enumLevelCompleteType::KillBoss);

        std::map<NodeType, int> counts;
        for (const auto& [floor, row] : generator.getFloorSlots()) {
            for (const terrainNode& slot : row) {
                ++counts[slot.type];
                // A slot has a type and may hold further contents, and a door or lever can be
                // found in either, so both are counted.
                for (const NodeType content : slot.contents) ++counts[content];
            }
        }
        ASSERT_EQ(counts[NodeType::up_door], counts[NodeType::down_door]) << seed;
        ASSERT_EQ(counts[NodeType::control_door], counts[NodeType::controller]) << seed;
        ASSERT_EQ(counts[NodeType::portal] % 2, 0) << seed;
        // A main door is demanded only from one floor and four rooms upwards. Reading a missing
        // type from the map gives 0, so an empty terrain passes the checks above.
        ASSERT_TRUE(floors == 0 || rooms < 4 || counts[NodeType::main_door] == 1) << seed;
    }
}

TEST(Terrain, AClosedZoneBegunInItsMiddleTakesBothSidesLeftFirst) {
    using enum enumMapNodeType;
    // wall, a run of three, a barrier, a run of four with the second already zoned, wall
    RandomMapManager::Row row(11);
    // The slots are numbered so that the results below can name them. Slots 1 to 3 lie between
    // wall and barrier, and of slots 5 to 9 only 6 is already zoned.
    for (int index = 0; index < std::ssize(row); ++index) row[index].slotIndex = index;
    row[0].type = left_wall;
    row[4].type = barrier;
    row[10].type = right_wall;
    row[6].zoneId = 1;
    const auto indexes = [](const std::vector<terrainNode*>& slots) {
        std::vector<int> found;
        found.reserve(slots.size());
        for (const terrainNode* node : slots) found.push_back(node->slotIndex);
        return found;
    };

    // The starting slot comes first, then those to its left, then those to its right. From 2 the
    // claim ends at the wall and the barrier, and from 8 it ends on the left at 6, which belongs
    // to another zone.
    EXPECT_EQ(indexes(claimClosedZone(row, 2, 7)), (std::vector{2, 1, 3}));
    EXPECT_EQ(indexes(claimClosedZone(row, 8, 8)), (std::vector{8, 7, 9}));
    for (const int index : {1, 2, 3}) EXPECT_EQ(row[index].zoneId, 7);
    EXPECT_EQ(row[6].zoneId, 1);
    // Claiming a slot gives it a zone but does not mark it as reached.
    EXPECT_FALSE(row[7].reached);
    // A claim begun on a wall, a barrier or a zoned slot takes nothing. Slot 7 is among them only
    // because the claim from 8 has just taken it, so the order of these checks matters.
    for (const int taken : {0, 4, 6, 7}) EXPECT_TRUE(claimClosedZone(row, taken, 9).empty()) << taken;
    // Slot 5 is shut in between the barrier at 4 and the zoned 6, so it forms a zone by itself.
    EXPECT_EQ(indexes(claimClosedZone(row, 5, 9)), (std::vector{5}));
}

}  // namespace
