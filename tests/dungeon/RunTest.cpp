// Whole runs, played through the dungeon screen.

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include <fmt/ranges.h>

#include "app/Loading.h"
#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/BattleUIManager.h"
#include "battle/view/CommonBar.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "config/ids/Traits.h"
#include "dungeon/Services.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "engine/text/Font.h"
#include "model/CharactorData.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TaskPanel.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/Overlaps.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/YesNoDialog.h"

using namespace engine;
using namespace dungeon;
using namespace play;

namespace {

using Goal = enumLevelCompleteType;
using Floors = std::vector<std::vector<std::string>>;

// Each inner list is a floor and each string in it a room. The group stands in the middle room and
// counts as two monsters, so the party has some way to walk before the fight and some room left
// behind it.
const Floors kOneFight = {{"<|main_door|", "|group(20000:20100)|", "||>"}};

// The script starts with the party already out on the map. The level is added inside the game,
// just before setOut() asks for it, and exists for that game alone. The tests of hidden rooms pass
// 12 as the unlock level; the others leave it at 1.
void playLevel(const Floors& floors, Goal goal, const std::function<void(Driver&, Explorer&)>& script,
               int unlockLevel = 1) {
    playGame([&](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addTestLevel(floors, goal, unlockLevel));
        script(driver, party);
    });
}

// From now on the front hero has the trait, and it always fires.
void giveSureTrait(int traitId) {
    // getFirstOne(false) gives the hero who leads the party on the map. The loop goes over all
    // held traits instead of taking the last, so it also covers a hero who had this trait before.
    RoundActor* hero = Explorer::scene().getFirstOne(false);
    hero->addCharactor(traitId);
    for (CharactorData* held : hero->getCharactors()) {
        if (held->getCharId() == traitId) held->setRate(1);
    }
}

void dropAtPartysFeet(Driver& driver, ItemObject* object) {
    presentation().dropItems(Explorer::scene().getFirstOne(false)->getWorldPosition(), {object});
    // The pause lets the drop land before a caller touches it or looks for its node.
    driver.wait(2);
}

EquipmentObject* anyPiece() {
    return DropsManager::getFixLevelEquipment(3, IQCommon, enumDropFrom::DFEvent, 0);
}

// The fight that completes the level then raises every hero to level 2.
void putPartyAPointShortOfItsNextLevel() {
    // With 100 points needed for the next level and 30 already earned, a hero would be given 69
    // and stand at 99. The smallest reward of the next fight is then enough for the rise.
    for (HeroData* hero : profile().getSelectedHeroList())
        hero->gainExp(HeroData::getLvNeedExp(hero->getLevel() + 1) - hero->getExp() - 1);
}

// The whole party has to stand at exactly level 2, which fits a party that set out at level 1 and
// rose once.
bool isPartyRaised() {
    return std::ranges::all_of(profile().getSelectedHeroList(),
                               [](const HeroData* hero) { return hero->getLevel() == 2; });
}

std::string settledExperience() {
    // Where the line is missing, a sentence comes back in its place. The comparison in the caller
    // then fails with a readable difference instead of reading from a null node.
    const Node* given = Driver::find("hero_list/lc_exp_txt");
    return given ? screen::textOf(*given) : "no experience line";
}

// A toast on screen or waiting its turn in the queue.
bool toasted(const std::string& text) {
    // The whole text has to match here. For texts with placeholders the caller has to fill them in
    // first.
    return std::ranges::any_of(ui().getPendingToasts(),
                               [&](const MsgInfoBox* toast) { return toast->isSameMsg("", text); });
}

// The buttons have to be on the screen already, since the search result is used at once. Callers
// wait for their panel before they come here.
void expectThinBlackTitles(std::initializer_list<const char*> buttons) {
    for (const char* name : buttons) {
        const TextStyle& title = Driver::find<Button>(name)->getTitleLabel()->getStyle();
        EXPECT_EQ(title.outline, 1) << name;
        EXPECT_EQ(title.outlineColor, colors::kBlack) << name;
    }
}

void startFight(Driver& driver, Explorer& party) {
    party.walkTowards(first(NodeType::group)->getPositionX());
    // The walk can end before the battle has properly begun, so this waits until the battle
    // control reports it. Callers may then give orders or call winBattle().
    driver.waitUntil([] { return control().isInBattle(); }, "the battle");
}

// The party stands a point short of its next level and wins the level's one fight, which raises every hero.
void winTheFightThatRaisesTheParty(Driver& driver, Explorer& party) {
    // The experience is topped up before the fight, so that the fight's own reward carries the
    // party over the line.
    putPartyAPointShortOfItsNextLevel();
    startFight(driver, party);
    party.winBattle();
}

void expectSettlement(Driver& driver, enumMissionState outcome) {
    // The end of the run is recognised by the map losing its main scene. The outcome is read right
    // then, before the settlement screen is up.
    driver.waitUntil([] { return !mapModel().getMainScene(); }, "the run to end");
    EXPECT_EQ(profile().getMissionStatus(), outcome);
    driver.waitFor("SettlementScene");
}

// ---- Exploring

TEST(Run, WallsAndLockedDoorsStopThePartyUntilTheLeverIsPulled) {
    playLevel({{"<|main_door|controller(1)", "control_door(1)|barrier|>"}}, Goal::FindExit,
              [](Driver& driver, Explorer& party) {
                  // -500 lies beyond the left wall, so the party walks until the wall stops it,
                  // about 80 points in. The wall greys the button out and says nothing; the
                  // message about a blocked way belongs to the barrier further down.
                  party.walkTowards(-500);
                  EXPECT_NEAR(Explorer::partyX(), 80, 13);
                  EXPECT_FALSE(Driver::find<Button>("Button_left")->isEnabled());
                  EXPECT_FALSE(toasted(mapText("way_blocked")));

                  ScrollMapNode* door = first(NodeType::control_door);
                  party.walkTowards(5000);
                  // A touch must not open the bolted door. The second walk proves it, as the party
                  // still stands to the left of the door afterwards.
                  party.touch(door);
                  party.walkTowards(5000);
                  EXPECT_LT(Explorer::partyX(), door->getPositionX());
                  EXPECT_TRUE(driver.sees("=Bolted"));

                  party.use(first(NodeType::controller));
                  EXPECT_TRUE(driver.sees("=A gate is unbolted to the right."));
                  // The steps are the same walk, touch and walk as before the lever. The lever is
                  // therefore the one thing that can account for the party now getting past the
                  // door, as far as the barrier.
                  party.walkTowards(5000);
                  party.touch(door);
                  party.walkTowards(5000);
                  EXPECT_NEAR(Explorer::partyX(), first(NodeType::barrier)->getPositionX() - 80, 13);
                  EXPECT_TRUE(toasted("The way is blocked. Find another way round."));
                  // The camera goes with the leader, who is back in the middle of the screen
                  // although the party stands against a barrier.
                  EXPECT_NEAR(Explorer::scene().getFirstOne(false)->getWorldPosition().x, winSize().width / 2, 1);
              });
}

// Only a battle at hand takes the touch away. Where the party may not walk, the button is taken as held while the
// finger is on it and no longer.
TEST(Run, AMoveButtonIsDeadOnlyBeforeABattleAndHeldOnlyWhileTouched) {
    playLevel({{"<|main_door|", "||", "||", "||>"}}, Goal::FindExit, [](Driver& driver, Explorer&) {
        const Vec2 right = *driver.locate("Button_right");
        const auto* button = Driver::find<Button>("Button_right");
        const auto* hud = Driver::find<MapControlDialog>("MapControlDialog");
        struct Case {
            PlayerAction action;
            bool held;
            bool walks;
        };
        // A battle at hand gives neither a held button nor a step. Digging gives a held button
        // while the party stands still. With None and Idle the button is held and the party walks,
        // and a step counts from more than one point.
        for (const auto& [action, held, walks] :
             {Case{PlayerAction::BattleStart, false, false}, Case{PlayerAction::Digging, true, false},
              Case{PlayerAction::None, true, true}, Case{PlayerAction::Idle, true, true}}) {
            control().setPlayerAction(action);
            const float before = Explorer::partyX();
            driver.press(right);
            driver.wait(0.3f);
            EXPECT_EQ(hud->getMoveBtnStatus() == EnumMoveBtnStatus::Right, held) << static_cast<int>(action);
            EXPECT_EQ(Explorer::partyX() > before + 1, walks) << static_cast<int>(action);
            driver.release();
            // Letting go has to clear the highlight, the held direction and the walk after each
            // case, including the one in which the touch was refused. Otherwise the next case
            // would start with leftovers of the last.
            EXPECT_FALSE(button->isHighlighted()) << static_cast<int>(action);
            EXPECT_EQ(hud->getMoveBtnStatus(), EnumMoveBtnStatus::None) << static_cast<int>(action);
            EXPECT_FALSE(isAnyOf(control().getPlayerAction(), PlayerAction::Walking)) << static_cast<int>(action);
        }
    });
}

TEST(Run, TheBagButtonGoesAwayWithTheHudAndComesBackWithItOnce) {
    playLevel(kOneFight, Goal::FindExit, [](Driver& driver, Explorer& party) {
        // The button is a sibling of its place marker, not a child of it, so it is counted among
        // the parent's children by tag. A missing marker gives -1, which cannot be mistaken for a
        // HUD that rightly has no button.
        const auto bagButtons = [] {
            const Node* place = Driver::find("bag_pos_node");
            if (!place) return -1;
            return static_cast<int>(std::ranges::count_if(place->getParent()->getChildren(), [](const Node* child) {
                return child->getTag() == tag::kBagButton;
            }));
        };
        EXPECT_EQ(bagButtons(), 1);
        startFight(driver, party);
        driver.waitUntil([] { return !Driver::find<MapControlDialog>("MapControlDialog")->isDialogShowed(); },
                         "the strip to be put away");
        EXPECT_EQ(bagButtons(), 0);
        party.winBattle();
        driver.waitUntil([] { return Driver::find<MapControlDialog>("MapControlDialog")->isDialogShowed(); },
                         "the strip to come back", 5);
        // Exactly one is asked for, because a HUD that adds a button on each return would show two
        // here. The tap afterwards checks that this button also works.
        EXPECT_EQ(bagButtons(), 1);
        driver.tap("btn_bag");
        EXPECT_TRUE(ui().getBagDialog());
    });
}

// It lights the chest through the fog, and so is drawn only there.
TEST(Run, ANearObjectsHaloStandsOnTheScreenUnderTheObjectsTag) {
    playLevel({{"<|main_door|chest", "||", "||", "||>"}}, Goal::FindExit, [](Driver&, Explorer& party) {
        // The halo is a child of the scene, not of the chest or the floor layer. Its tag is a base
        // plus the object's id, so each object finds its own halo.
        const auto haloOf = [](const ScrollMapNode* node) {
            return Explorer::scene().getChildByTag(kHaloTagBase + static_cast<int>(node->getObjectId()));
        };
        const ScrollMapNode* chest = first(NodeType::chest);
        party.walkTowards(chest->getPositionX());
        ASSERT_TRUE(chest->getIsNear());
        const Node* halo = haloOf(chest);
        ASSERT_NE(halo, nullptr);
        EXPECT_EQ(halo->getLocalZOrder(), 14);
        // The halo exists as soon as the chest is near, but in a lit place it is hidden. Once the
        // party walks away it is gone altogether, as the null further down shows.
        EXPECT_FALSE(halo->isVisible());

        party.walkTowards(5000);
        ASSERT_FALSE(chest->getIsNear());
        EXPECT_EQ(haloOf(chest), nullptr);
    });
}

// The quest list hangs over the floor: a hint under it, such as the "!" of a monster behind the party, shows through
// it, and the list is whole again once nothing lies under it.
TEST(Run, AHintUnderTheQuestListShowsThroughIt) {
    playLevel({{"<|main_door|chest", "||", "||", "||>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        ScrollMapScene& scene = Explorer::scene();
        TaskPanel* quests = scene.getTaskPanel();
        ASSERT_NE(quests, nullptr);
        quests->setVisible(true);
        ScrollMapNode* chest = first(NodeType::chest);
        party.walkTowards(chest->getPositionX());
        Node* hint = chest->getChildByTag(ScrollMapNode::kHintTag);
        ASSERT_NE(hint, nullptr);
        const Vec2 clear = hint->getPosition();
        const Rect list = quests->getWorldBox();
        // The hint is a child of the chest, so the middle of the list has to be turned from world
        // into chest coordinates. The old place is kept in `clear`, and putting the hint back
        // there tests the way back to full opacity.
        hint->setPosition(chest->convertToNodeSpace(list.center()));
        driver.wait(0.1f);
        EXPECT_LT(quests->getOpacity(), 128);
        hint->setPosition(clear);
        driver.wait(0.1f);
        EXPECT_EQ(quests->getOpacity(), 255);
    });
}

TEST(Run, ALeverSaysOnWhichFloorItsGateLies) {
    // The lever is on floor 0 and its gate on floor 1, paired by the number 1. The message
    // expected is therefore the one for a gate further up.
    const Floors floors = {{"<|main_door|up_door", "controller(1)||>"}, {"<||down_door", "control_door(1)||>"}};
    playLevel(floors, Goal::FindExit, [](Driver&, Explorer& party) {
        ASSERT_TRUE(party.use(first(NodeType::controller)));
        EXPECT_TRUE(toasted(mapText("control_door_open_up")));
    });
}

TEST(Run, StairsAndPortalsLeadToTheirPartners) {
    // The pair of portal(1) spans a barrier on one floor, while portal(2) joins floor 0 with floor
    // 2. So the partner can lie on the same floor or two floors away, and the stairs cover the
    // floor next door.
    const Floors floors = {{"<|main_door|up_door", "portal(1)|barrier|portal(1)", "portal(2)||>"},
                           {"<||down_door", "||>"},
                           {"<||", "|portal(2)|>"}};
    playLevel(floors, Goal::FindExit, [](Driver&, Explorer& party) {
        // The order of the gates is a route, and each starts where the last one ended. The stairs
        // go from 0 to 1 and back, portals[0] leads past the barrier to portals[1], portals[2]
        // goes up to floor 2, and portals[3] comes back. A gate moved within this list could be
        // out of the party's reach.
        const std::vector<ScrollMapNode*> portals = nodesOfType(NodeType::portal);
        for (ScrollMapNode* gate :
             {first(NodeType::up_door), first(NodeType::down_door), portals[0], portals[2], portals[3]}) {
            ASSERT_TRUE(party.use(gate));
            const ScrollMapNode& partner = *gate->getLinkedNodes().at(0);
            EXPECT_EQ(Explorer::scene().getcurrentFloor(), partner.getFloor());
            EXPECT_NEAR(Explorer::partyX(), partner.getPositionX(), 20);
            EXPECT_FALSE(mapModel().getIsOpenLamplight());
        }
    });
}

// Stairs touched from afar answer as a far chest does: they bounce, and so does the move button that walks to them; the
// party stays where it is.
TEST(Run, StairsTouchedFromAfarPointTheWay) {
    const Floors floors = {{"<|main_door|up_door", "||>"}, {"<||down_door", "||>"}};
    playLevel(floors, Goal::FindExit, [](Driver& driver, Explorer&) {
        const ScrollMapNode* stairs = first(NodeType::up_door);
        const Node* right = screen::find("MapControlDialog/Button_right");
        // The stairs must still be out of reach at the start, or the touch would use them instead
        // of pointing the way.
        ASSERT_TRUE(right && !stairs->getIsNear());
        const float x = Explorer::partyX();
        const Rect body = stairs->getChildByTag(ScrollMapNode::kBodyTag)->getWorldBox();
        driver.press(body.origin + body.size.at({0.5f, 0.85f}));
        float stairsScale = 1;
        float buttonScale = 1;
        // A bounce swells and goes back to scale 1, so a single look could miss it. The largest
        // scale of 20 frames is kept for the stairs and for the button.
        for (int frame = 0; frame < 20; ++frame) {
            driver.step();
            stairsScale = std::max(stairsScale, stairs->getScale());
            buttonScale = std::max(buttonScale, right->getScale());
        }
        driver.release();
        EXPECT_GT(stairsScale, 1.01f) << "the stairs bounce";
        EXPECT_GT(buttonScale, 1.01f) << "the way to them bounces";
        // A second passes before the position is compared, so that a walk started by the touch
        // would have had time to show.
        driver.wait(1);
        EXPECT_EQ(Explorer::partyX(), x);
        EXPECT_EQ(Explorer::scene().getcurrentFloor(), stairs->getFloor());
    });
}

TEST(Run, EveryKindOfDeviceIsUsedOnce) {
    const Floors floors = {
        {"<|main_door|", "chest(204)|box(401)|pack(501)", "statue(301)|dump(701)|trap(601)", "trap(601)||>"}};
    playLevel(floors, Goal::FindExit, [](Driver&, Explorer& party) {
        // The list runs in the order in which the devices lie on the map. Each has to be marked as
        // used and to have lost its touch, and the statue has to have given its one Attack
        // blessing.
        for (const NodeType type :
             {NodeType::chest, NodeType::box, NodeType::pack, NodeType::statue, NodeType::dump, NodeType::trap}) {
            ScrollMapNode* device = first(type);
            party.use(device);
            EXPECT_TRUE(device->getIsUsed() && !device->getTouchEnable()) << static_cast<int>(type);
        }
        EXPECT_EQ(control().getBlessCount(enumBless::Attack), 1);

        // The loop used the first trap, so the last in the list is the one still armed. It is not
        // touched at all: walking on towards 6000 has to spring it, and the party stops about 80
        // points short of it.
        const ScrollMapNode* unseen = nodesOfType(NodeType::trap).back();
        party.walkTowards(6000);
        EXPECT_TRUE(unseen->getIsUsed());
        EXPECT_NEAR(Explorer::partyX(), unseen->getPositionX() - 80, 13) << "a sprung trap halts the party";
    });
}

// A heal of the whole party shows over each hero the health that it gained: none over a hero at full health, and the
// hurt one's own figure over it.
TEST(Run, APartysHealShowsWhatEachHeroGained) {
    playLevel({{"<|main_door|", "||>"}}, Goal::FindExit, [](Driver& driver, Explorer&) {
        constexpr int kHealSome = 200;
        driver.wait(1);
        RoundActor* hurt = Explorer::scene().getFirstOne(false);
        hurt->setCurrentHP(hurt->getMaxHP() - 69);
        // The gain is whichever is smaller, the missing 69 points or 15 percent of full health cut
        // to a whole number. At 200 points the share is 30 and 30 is shown. At 600 it is 90, so 69
        // is shown.
        const int gained = std::min(69, static_cast<int>(0.15f * hurt->getMaxHP()));
        BattleUIManager::Loot loot;
        presentation().triggerEvent(kHealSome, nullptr, loot, 1, {});
        std::map<const RoundActor*, std::set<std::string>> figures;
        for (int frame = 0; frame < 90; ++frame) {
            driver.step();
            for (const Node* node : screen::visibleNodes()) {
                if (node->getName() != BattleUIManager::kRisingLabelName) continue;
                const float x = node->getWorldPosition().x;
                const RoundActor* over = nullptr;
                // A rising figure does not say whose it is, so it is credited to the living hero
                // whose horizontal position is nearest.
                for (RoundActor* hero : battle::world()->livingOf(EnumCampMask::HeroMask)) {
                    if (!over || std::abs(hero->getWorldPosition().x - x) < std::abs(over->getWorldPosition().x - x))
                        over = hero;
                }
                figures[over].insert(screen::textOf(*node));
            }
        }
        // Reading a hero who has no entry creates an empty set in the map. That is just what is
        // expected over a hero at full health.
        for (RoundActor* hero : battle::world()->livingOf(EnumCampMask::HeroMask)) {
            if (hero == hurt) {
                EXPECT_THAT(figures[hero], testing::Contains(testing::HasSubstr(std::to_string(gained))));
            } else {
                EXPECT_THAT(figures[hero], testing::IsEmpty()) << "over a hero at full health";
            }
        }
    });
}

// The mother's bowl heals what it says it heals, and the hero bar shows it.
TEST(Run, AShrinesHealReachesTheHeroesAndTheirBar) {
    playLevel({{"<|main_door|", "statue(302)||>"}}, Goal::FindExit, [](Driver&, Explorer& party) {
        RoundActor* hero = Explorer::scene().getFirstOne(false);
        // The hero lacks just 5 points, so any heal of at least that much fills the bar. The panel
        // is refreshed after the health was set by hand, so that the bar starts from the hurt
        // state and the change to full has to come from the shrine.
        hero->setCurrentHP(hero->getMaxHP() - 5);
        battle::refreshPartyPanel();
        party.use(first(NodeType::statue));
        EXPECT_EQ(control().getBlessCount(enumBless::Healing), 1);
        EXPECT_FLOAT_EQ(hero->getCurrentHP(), hero->getMaxHP());
        const Node* numbers = Driver::find<Node>("select_hero_panel/slot_0")->getChildByTag(1013);
        ASSERT_NE(numbers, nullptr);
        EXPECT_EQ(screen::textOf(*numbers), formatText("%.0f/%.0f", hero->getMaxHP(), hero->getMaxHP()));
    });
}

// The purse at the top of the dungeon writes its sums as the town's counters do, with the thousands marked.
TEST(Run, TheDungeonsPurseMarksTheThousandsAsTheTownsCountersDo) {
    playLevel({{"<|main_door|>"}}, Goal::FindExit, [](Driver&, Explorer&) {
        // The language is switched before the sums are set, so that they are written under German
        // rules, with a point between the thousands. It is set back to English at the end, as the
        // string manager is a shared instance.
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack("de"));
        setGold(559093);
        setResource(enumResourceType::Water, 12345);
        setResource(enumResourceType::Gem, 1500000);
        for (const auto& [name, expected] :
             {std::pair{"money_value", "559.093"}, {"water_value", "12.345"}, {"diamond_value", "1.500.000"}}) {
            const Node* value = Driver::find<Node>(name);
            ASSERT_NE(value, nullptr) << name;
            EXPECT_EQ(screen::textOf(*value), expected) << name;
        }
        StringManager::sharedInstance()->switchPack("en");
    });
}

TEST(Run, AnItemPickedUpAtAWallIsGainedOnce) {
    playLevel({{"<|main_door|>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        party.walkTowards(-500);
        const int before = profile().getGold();
        presentation().dropItems(Explorer::scene().getFirstOne(false)->getWorldPosition(),
                                 {ItemObject::create(item::kGold, 70)});
        // Filed after the gold, this stops the party in the very step that picks the gold up.
        MapManager& map = mapModel();
        // Nodes are kept in the order in which they are made, so this barrier has to be created
        // after the gold.
        ScrollMapNode* barrier = map.createMapNode(map.getDungeonType(), NodeType::barrier, 0, 0, 0, 0);
        // The barrier stands 60 points ahead, closer than the 80 or so at which walls halt the
        // party. The first step to the right is therefore stopped at once, and the gold still has
        // to be gained exactly once when the party then turns left.
        barrier->setPositionX(Explorer::partyX() + 60);
        map.getWallByFloor(0, true)->setIsUsed(true);
        driver.hold("Button_right", 0.5f);
        driver.hold("Button_left", 0.1f);
        EXPECT_EQ(profile().getGold(), before + 70);
        EXPECT_TRUE(nodesOfType(NodeType::item).empty());
    });
}

TEST(Run, AFullBagOffersToMakeRoomOnlyOnceAndStillTakesGold) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        while (inventory().getEmptyCount(ContainerBag) > 0) give(anyPiece()->getUnitID());
        dropAtPartysFeet(driver, anyPiece());
        ScrollMapNode* piece = first(NodeType::item);

        // The first touch brings the question, and yes opens the bag. It is closed again with
        // nothing thrown away, so the bag is still full for the second touch.
        party.touch(piece);
        driver.tap("LC_yes_btn");
        driver.waitFor("Bag");
        driver.tap("HeroDetailDialog/btnClose");
        driver.waitGone("Bag");
        driver.wait(1);

        party.touch(piece);
        // The second touch on the same piece gives a passing message and no question. A player who
        // declined to make room is not asked again and again.
        EXPECT_FALSE(driver.sees("LC_yes_btn"));
        EXPECT_TRUE(ui().isWeakMsgShowing());

        const int gold = profile().getGold();
        dropAtPartysFeet(driver, ItemObject::create(item::kGold, 70));
        // The two walks lead across the spot where the gold fell, which picks it up without a
        // touch. Gold needs no place in the bag, so the sum rises by 70 while the piece of
        // equipment is the one item left lying.
        party.walkTowards(200);
        party.walkTowards(1200);
        EXPECT_EQ(profile().getGold(), gold + 70);
        EXPECT_EQ(nodesOfType(NodeType::item), std::vector{piece});
    });
}

// Loot often falls on a portal's step. The first tap of a hurried double tap lifts it, and the second must not fall
// through to the portal, which waits for a tap of its own.
TEST(Run, AHurriedDoubleTapOnLootBeforeAPortalTakesOnlyTheLoot) {
    const Floors floors{{"<|main_door|portal(1)", "||>"}, {"<||", "portal(1)||>"}};
    playLevel(floors, Goal::FindExit, [](Driver& driver, Explorer& party) {
        const ScrollMapNode* portal = first(NodeType::portal);
        party.walkTowards(portal->getPositionX());
        // The portal has to be within reach. If it were not, the second tap could not have used
        // it, and the test would pass for the wrong reason.
        ASSERT_TRUE(portal->getIsNear());
        presentation().dropItems(portal->getWorldPosition(), {ItemObject::create(item::kGold, 70)});
        driver.wait(2);
        const int gold = profile().getGold();
        const ScrollMapNode* loot = first(NodeType::item);
        ASSERT_NE(loot, nullptr);
        // The taps are aimed at the picture of the loot itself, which is the first child of its
        // body. The loot was dropped at the portal's own position, so the same point also lies on
        // the portal.
        const Rect icon = loot->getChildByTag(ScrollMapNode::kBodyTag)->getChildren().front()->getWorldBox();
        doubleTapByHand(driver, icon.center());
        driver.wait(1);
        EXPECT_EQ(profile().getGold(), gold + 70);
        EXPECT_EQ(Explorer::scene().getcurrentFloor(), portal->getFloor()) << "the party went through the portal";

        ASSERT_TRUE(party.use(first(NodeType::portal)));
        EXPECT_NE(Explorer::scene().getcurrentFloor(), portal->getFloor()) << "the portal's own tap a moment later";
    });
}

// What the party picks up is told over the map, never over a sheet that the player opens on it.
TEST(Run, LootIsToldOverTheMapAndNotOverTheBag) {
    playLevel({{"<|main_door|>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        // Only direct children of the scene are looked at, as that is where messages over the map
        // hang. A message that is there but hidden does not count as told.
        const auto toldOnTheMap = [] {
            return std::ranges::any_of(Explorer::scene().getChildren(), [](const Node* child) {
                return dynamic_cast<const MsgInfoBox*>(child) && child->isVisible();
            });
        };
        const auto withTheBagOpen = [&](const std::function<void()>& look) {
            ui().showBagDialog(ContainerBag, {}, false);
            driver.waitFor("Bag");
            driver.wait(0.1f);
            look();
            ui().hideBagDialog();
            driver.waitGone("Bag");
        };
        // In the first pass the message is already up after half a second and has to vanish when
        // the bag opens over it. In the second the bag opens straight after the pick-up, so the
        // message has to wait and come up once the bag is closed.
        for (const bool isRising : {true, false}) {
            dropAtPartysFeet(driver, ItemObject::create(item::kGold, 70));
            party.touch(first(NodeType::item));
            if (isRising) {
                driver.wait(0.5f);
                EXPECT_TRUE(toldOnTheMap());
                withTheBagOpen([&] { EXPECT_FALSE(toldOnTheMap()) << "one that was rising"; });
            } else {
                withTheBagOpen([&] {
                    driver.wait(1);
                    EXPECT_FALSE(toldOnTheMap()) << "one that waits its turn";
                });
                driver.wait(0.5f);
                EXPECT_TRUE(toldOnTheMap());
            }
            // The pause lets the message of the first pass run out. Otherwise it could still be up
            // in the second and pass for a message shown over the bag.
            driver.wait(3);
        }
    });
}

// A heap of loot picked up at once is told message after message, and a toast comes up among them: the messages
// stack or wait, so that no two ever lie over each other.
TEST(Run, TheMessagesOfAHeapOfLootNeverLieOverEachOtherNorOverAToast) {
    playLevel({{"<|main_door|>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        RefVector<ItemObject> heap;
        // The six heaps of gold hold 21 to 26 pieces, so their messages differ and an overlap can
        // be traced to its two texts. With the equipment and the ore the party picks up eight
        // things in a row.
        for (int gold = 21; gold < 27; ++gold) heap.emplace_back(ItemObject::create(item::kGold, gold));
        heap.emplace_back(anyPiece());
        heap.emplace_back(ItemObject::create(item::kOre, 2));
        presentation().dropItems(Explorer::scene().getFirstOne(false)->getWorldPosition(), heap);
        driver.wait(2);
        for (const ScrollMapNode* node : nodesOfType(NodeType::item)) party.touch(node);
        kit::toast("A word from the steward");

        // A set is used because two messages that lie over each other do so for many frames. Each
        // pair of texts is then reported once.
        std::set<std::string> overlaps;
        int told = 0;
        for (int frame = 0; frame < 12 * 60; ++frame) {
            driver.step();
            std::vector<const MsgInfoBox*> shown = MsgInfoBox::toastsOn(Explorer::scene());
            std::erase_if(shown, [](const MsgInfoBox* toast) { return !toast->isVisible(); });
            told = std::max(told, static_cast<int>(shown.size()));
            // The second iterator starts one past the first, so that each pair is compared once
            // and no message with itself.
            for (auto one = shown.begin(); one != shown.end(); ++one) {
                for (auto other = std::next(one); other != shown.end(); ++other) {
                    if ((*one)->getWorldBox().intersects((*other)->getWorldBox()))
                        overlaps.insert((*one)->getMessage().text + " / " + (*other)->getMessage().text);
                }
            }
        }
        // If the messages came strictly one by one, no two could overlap and the loop would prove
        // nothing. At least two have to be visible in one frame.
        EXPECT_GE(told, 2) << "they are told side by side";
        EXPECT_TRUE(nodesOfType(NodeType::item).empty());
        EXPECT_TRUE(overlaps.empty()) << fmt::format("{}", fmt::join(overlaps, "; "));
    });
}

// The level-complete panel comes up as the last fight's loot lands, and going home from it must not leave that loot
// on the floor.
TEST(Run, GoingHomeFromAWonLevelTakesTheLootLyingOnThePartysFloor) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        constexpr int kApple = 11002;
        startFight(driver, party);
        party.winBattle();
        ASSERT_TRUE(driver.waitFor("btn_gohome"));
        const int goldBefore = profile().getGold();
        const int applesBefore = countOf(kApple);
        // The loot is dropped 500 points ahead of the leader and the party does not walk there.
        // What is gained can then come from going home alone.
        const Vec2 field = Explorer::scene().getFirstOne(false)->getWorldPosition() + Vec2(500, 0);
        presentation().dropItems(field, {ItemObject::create(item::kGold, 37), ItemObject::create(kApple, 2)});
        driver.wait(2);
        int goldLying = 0;  // the fight's own and the 37
        for (const ScrollMapNode* node : nodesOfType(NodeType::item)) {
            // All gold on the floor is added up, because the fight may have left some of its own.
            // With 12 from the fight the sum would be 49, and the purse has to grow by just that.
            const ItemObject& lying = *node->getItemGameObject()->getItem();
            if (lying.getUnitID() == item::kGold) goldLying += lying.getCount();
        }
        ASSERT_GE(goldLying, 37);
        driver.tap("btn_gohome");
        expectSettlement(driver, enumMissionState::Won);
        EXPECT_EQ(profile().getGold(), goldBefore + goldLying);
        EXPECT_EQ(countOf(kApple), applesBefore + 2);
    });
}

// One tap feeds one ration. A hurried double tap is one tap, not two rations, while a second tap a moment later feeds
// another.
TEST(Run, AHurriedDoubleTapOnARationFeedsOne) {
    playLevel({{"<|main_door|", "||>"}}, Goal::FindExit, [](Driver& driver, Explorer&) {
        static constexpr int kRation = 11008;
        give(kRation, 3);
        // All heroes are brought down to 1 point, so that two rations in a row both have something
        // to heal and neither is refused because the hero is full.
        for (RoundActor* hero : Explorer::scene().livingOf(EnumCampMask::HeroMask)) hero->setCurrentHP(1);
        driver.tap("select_hero_panel/slot_0");
        driver.tap("=" + ConfigManager::sharedInstance()->getMapInfo("hero_func_btn_0"));
        driver.wait(0.5f);
        // The icon is looked up again on each call, as the bag may have been drawn anew since. If
        // no ration is left, the origin is returned.
        const auto ration = [] {
            const auto icons = ItemGOManager::getInstance()->getItemGOModel(ContainerBag)->getItemGOs();
            const auto found = std::ranges::find(
                icons, kRation, [](const ItemGameObject* icon) { return icon->getItem()->getUnitID(); });
            return found == icons.end() ? Vec2{} : (*found)->getNode()->getWorldPosition();
        };
        // Of three rations two are left after the hurried double tap and one after the later
        // single tap. The later tap shows that the guard against the double tap does not outlast
        // it.
        doubleTapByHand(driver, ration());
        EXPECT_EQ(countOf(kRation), 2);
        tapItem(driver, kRation);
        EXPECT_EQ(countOf(kRation), 1);
    });
}

// The hero bar comes back where the battle's skills were, so a tap aimed at a skill as the fight ends lands on a head.
TEST(Run, AHeadTakesNoTapForAMomentAfterTheBarComesBack) {
    playLevel(kOneFight, Goal::FindExit, [](Driver& driver, Explorer& party) {
        // The head is located before the fight, while the bar is up. Later the point itself is
        // tapped, as a player's finger would come down on it whatever is drawn there.
        const Vec2 head = *driver.locate("select_hero_panel/slot_0");
        const std::string feed = "=" + ConfigManager::sharedInstance()->getMapInfo("hero_func_btn_0");
        startFight(driver, party);
        party.winBattle();
        const auto heroBarIsBack = [] {
            const auto* bar = Driver::find<MapControlDialog>("MapControlDialog");
            return bar && bar->getIsDialogShowed() && isExploring();
        };
        // The wait ends in the first moment in which the bar is shown and the map takes taps
        // again. That is the moment a late tap on a skill would fall into, so nothing may delay
        // the tap that follows.
        driver.waitUntil(heroBarIsBack, "the hero bar to be back and taking taps", 5);
        driver.hold(head, 0);
        EXPECT_FALSE(Driver::sees(feed)) << "a tap just as the bar came back";
        driver.wait(1);
        driver.hold(head, 0);
        EXPECT_TRUE(Driver::sees(feed)) << "a tap a moment later";
    });
}

// A hero's menu opened while the party's level-ups rise, before the panel of the level comes up, would stand over the
// panel, out of reach of any tap that could close it.
TEST(Run, TheLevelCompletePanelPutsAwayAHerosMenu) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        winTheFightThatRaisesTheParty(driver, party);
        // The test lives in the gap between the party's return and the panel, which the rising
        // level-ups hold open. Without the raise from winTheFightThatRaisesTheParty() there might
        // be no time to open the menu.
        driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::Idle; }, "the party's return");
        driver.wait(0.5f);  // the heads take no tap aimed at the battle's skills
        ASSERT_FALSE(Driver::sees("btn_gohome")) << "the level-ups still rise";
        driver.tap("select_hero_panel/slot_0");
        const std::string feed = "=" + ConfigManager::sharedInstance()->getMapInfo("hero_func_btn_0");
        ASSERT_TRUE(Driver::sees(feed)) << "the menu opens before the panel";
        ASSERT_TRUE(driver.waitFor("btn_gohome"));
        EXPECT_FALSE(Driver::sees(feed));
    });
}

// The level-complete panel must promise the experience that the settlement gives, not the last fight's, and must
// keep its figure inside the panel. The party stands a point short of its next level, so that the fight that
// completes the level raises it, and the level's experience is rated against the higher level at home.
TEST(Run, TheLevelCompletePanelGivesTheSettlementsExperience) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        winTheFightThatRaisesTheParty(driver, party);
        driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::Idle; }, "the party's return");
        driver.wait(2.5f);  // the fight's figure used to rise out over the top
        EXPECT_FALSE(driver.sees(BattleUIManager::kExperienceLabelName));
        const Node* title = Driver::find("LC_Text_title");
        ASSERT_TRUE(title && Driver::sees("btn_gohome"));
        const Rect panel = title->getParent()->getWorldBox();
        // All lines of the panel that begin with the word for the value are collected, not just
        // the first. The comparison at the end then also fails if the line is missing or stands
        // there twice.
        std::vector<std::string> promised;
        for (const Node* text : title->getParent()->getChildren()) {
            if (!screen::textOf(*text).starts_with(kit::msgText("value"))) continue;
            const Rect words = text->getWorldBox();
            // Checking two opposite corners is enough to know that the whole upright box of the
            // words lies inside the panel.
            EXPECT_TRUE(panel.contains({words.minX(), words.minY()}) && panel.contains({words.maxX(), words.maxY()}));
            promised.push_back(screen::textOf(*text));
        }
        expectThinBlackTitles({"btn_gohome", "btn_continue"});

        // The raise is what makes the case telling, as the level's experience is rated by the
        // party's level. Without it, a promise worked out before the fight could match the
        // settlement by luck.
        ASSERT_TRUE(isPartyRaised()) << "the fight raised the party";

        driver.tap("btn_gohome");
        driver.waitFor("SettlementScene");
        EXPECT_EQ(promised, std::vector{settledExperience()});
    });
}

// A hero at full health who rises a level on the map heals nothing, and no figure rises to say it healed 1.
TEST(Run, AHeroAtFullHealthRisesWithNoHealFigure) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer&) {
        driver.wait(0.5f);
        HeroData* hero = profile().getSelectedHeroList().front();
        // Here the full amount is given, without the one point held back in
        // putPartyAPointShortOfItsNextLevel(), so the rise happens at once and on the map.
        hero->gainExp(HeroData::getLvNeedExp(hero->getLevel() + 1) - hero->getExp());
        ASSERT_EQ(hero->getLevel(), 2);
        std::set<std::string> figures;
        for (int frame = 0; frame < 60; ++frame) {
            driver.step();
            for (const Node* node : screen::visibleNodes()) {
                if (node->getName() == BattleUIManager::kRisingLabelName) figures.insert(screen::textOf(*node));
            }
        }
        // The level-up words have to be among the figures, which proves that the loop watched the
        // right labels at the right time. Without this, the missing "1" would mean nothing.
        EXPECT_THAT(figures, testing::Contains(presentation().getArtColor("text_upgrade.png").text));
        EXPECT_THAT(figures, testing::Not(testing::Contains("1")));
    });
}

// A fight raises the whole party at once, and back on the map every hero's heal figure and level-up words rise over
// its head, beside the fight's experience. The heroes stand closer than the words are wide: all of them must be up at
// one moment, and none of these may lie over another. The last fight of a level does it before the level-complete
// panel comes up, which waits until the words have been read whole and holds the party meanwhile. Nothing of the
// battle may lie over the level's ribbon when it comes back.
TEST(Run, AWholePartysLevelUpsAreReadApart) {
    // The two cases pair a language with a window, one narrow and one wide, since both the length
    // of the words and the room between the heroes decide whether the texts collide.
    const struct {
        const char* language;
        Size window;
    } cases[] = {{"ru", {1024, 768}}, {"de", {1363, 768}}};
    for (const auto& [language, window] : cases) {
        SCOPED_TRACE(language);
        DriverOptions options;
        options.language = language;
        options.frameSize = window;
        playGame(
            [](Driver& driver) {
                enterCastle(driver);
                Explorer party(driver);
                party.setOut(addTestLevel(kOneFight, Goal::ClearAll));
                putPartyAPointShortOfItsNextLevel();
                startFight(driver, party);
                party.winBattle();

                const std::string word = presentation().getArtColor("text_upgrade.png").text;
                // The overlap reports name a text as its words in quotation marks followed by " in
                // " and the name of its node. The word is therefore searched for with its
                // quotation marks, and the kind of label is told from the ending.
                const std::string quoted = '"' + word + '"';
                const std::string rising = std::string(" in ") + BattleUIManager::kRisingLabelName;
                const std::string experience = std::string(" in ") + BattleUIManager::kExperienceLabelName;
                const auto partySize = static_cast<std::ptrdiff_t>(profile().getSelectedHeroList().size());
                std::set<std::string> overlaps;
                std::set<std::string> overPanel;
                std::set<std::string> overRibbon;  // such as the last skill's banner, fading as the battle ends
                std::set<std::string> overPurses;  // the heal figures, which start highest
                bool readWhole = false;
                bool walkable = false;
                int panelFrames = 0;
                // The loop runs for ten seconds' worth of frames at most. It ends earlier once the
                // panel has been up for 60 frames, which is long enough to catch words that still
                // rise over it.
                for (int frame = 0; frame < 10 * 60 && panelFrames < 60; ++frame) {
                    driver.step();
                    const std::vector<Node*> nodes = screen::visibleNodes();
                    const bool panel = Driver::sees("btn_gohome");
                    panelFrames += panel ? 1 : 0;
                    if (panel) {
                        for (const Node* node : nodes) {
                            if (node->getName() == BattleUIManager::kRisingLabelName)
                                overPanel.insert(screen::textOf(*node));
                        }
                    } else if (control().getPlayerAction() == PlayerAction::Idle) {
                        // One frame with either button enabled while the party is idle and the
                        // panel is not yet up is enough to fail. The party could then have walked
                        // off before the panel came.
                        walkable = walkable || Driver::find<Button>("Button_left")->isEnabled() ||
                                   Driver::find<Button>("Button_right")->isEnabled();
                    }

                    const std::vector<screen::Overlap> crossing = screen::overlappingTexts(nodes);
                    const std::vector<std::string> cut = screen::cutTexts(nodes);
                    const auto namesWord = [&](const std::string& text) {
                        return text.find(quoted) != std::string::npos;
                    };
                    // A frame counts as clear when no level-up word takes part in an overlap, on
                    // top or underneath, and none is cut off.
                    const bool wordsClear =
                        std::ranges::none_of(crossing,
                                             [&](const screen::Overlap& overlap) {
                                                 return namesWord(overlap.lower) || namesWord(overlap.upper);
                                             }) &&
                        std::ranges::none_of(cut, namesWord);
                    const auto words =
                        std::ranges::count_if(nodes, [&](Node* node) { return screen::textOf(*node) == word; });
                    // It takes a single frame before the panel in which there are as many words as
                    // heroes and all of them are clear. Words that were readable one after another
                    // would not satisfy this.
                    readWhole = readWhole || (!panel && words == partySize && wordsClear);

                    for (const screen::Overlap& overlap : crossing) {
                        // Two floating labels over each other, a floating label over a purse, and
                        // anything over the ribbon's share are kept in separate sets. A failure
                        // then says which of the three layouts broke. For the ribbon just the case
                        // of lying underneath counts.
                        const auto floats = [&](const std::string& text) {
                            return text.ends_with(rising) || text.ends_with(experience);
                        };
                        if (floats(overlap.lower) && floats(overlap.upper)) overlaps.insert(overlap.describe());
                        if (overlap.lower.ends_with(" in discoveryPercent")) overRibbon.insert(overlap.describe());
                        const bool purse = overlap.lower.ends_with("_value") || overlap.upper.ends_with("_value");
                        if (purse && (floats(overlap.lower) || floats(overlap.upper)))
                            overPurses.insert(overlap.describe());
                    }
                }
                EXPECT_TRUE(isPartyRaised());
                EXPECT_TRUE(readWhole) << "every hero's word, whole and clear, before the panel";
                EXPECT_GT(panelFrames, 0) << "the panel came up";
                EXPECT_FALSE(walkable) << "the party could walk off before the panel";
                EXPECT_TRUE(overlaps.empty()) << fmt::format("{}", fmt::join(overlaps, "; "));
                EXPECT_TRUE(overPanel.empty()) << fmt::format("{}", fmt::join(overPanel, "; "));
                EXPECT_TRUE(overRibbon.empty()) << fmt::format("{}", fmt::join(overRibbon, "; "));
                EXPECT_TRUE(overPurses.empty()) << fmt::format("{}", fmt::join(overPurses, "; "));
            },
            options);
    }
}

// Put away while the party walks back from the fight that met the goal, and taken up again: the panel still comes,
// and the party may walk on once it is closed.
TEST(Run, TheLevelCompletePanelComesUpAfterTheGameWasPutAwayOnTheWayBack) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        winTheFightThatRaisesTheParty(driver, party);
        // This makes sure that the game is put away during the walk back. Were the party already
        // idle, the interruption would come too late to matter.
        ASSERT_NE(control().getPlayerAction(), PlayerAction::Idle) << "the party is still on its way back";
        driver.game().enterBackground();
        driver.step(30);
        driver.game().enterForeground();
        ASSERT_TRUE(driver.waitFor("btn_continue"));
        driver.tap("btn_continue");
        driver.waitGone("btn_continue");
        // Both buttons are checked because the party is held while the panel is awaited. Closing
        // the panel has to lift that hold, also after the spell in the background.
        EXPECT_TRUE(Driver::find<Button>("Button_left")->isEnabled());
        EXPECT_TRUE(Driver::find<Button>("Button_right")->isEnabled());
    });
}

// Home by the corner button before the party is back on the map: the fight that completed the level still pays.
TEST(Run, GoingHomeAtOnceAfterTheLastFightStillPaysIt) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        winTheFightThatRaisesTheParty(driver, party);
        // The corner button turns to "complete" before the party is back. Going home at this point
        // cuts the return short, and with it the moment at which the experience would otherwise be
        // shown.
        driver.waitFor("complete");
        ASSERT_NE(control().getPlayerAction(), PlayerAction::Idle) << "the party is still on its way back";

        driver.tap("complete");
        driver.waitFor("SettlementScene");
        EXPECT_TRUE(isPartyRaised()) << "the fight's experience was lost";
    });
}

// The back key and the developer's panel jump away without going home; the map's save point must not redraw the
// mini-map from the pictures the loading screen has just unloaded.
TEST(Run, ADungeonLeftByAnyJumpStopsItsSavePointWhileItFadesOut) {
    playLevel({{"<|main_door|", "||", "||", "||>"}}, Goal::FindExit, [](Driver& driver, Explorer&) {
        ScrollMapScene& scene = Explorer::scene();
        // The save point has to be running first, or finding it stopped later would say nothing.
        ASSERT_TRUE(scene.isScheduled(timer::kSavePoint));
        Loading::gotoLoadingScene(JUMP_TITLE_RELOAD);
        // Two steps bring the jump into its fade. The transition is checked before the old scene
        // is asked again, since that scene is certain to be there just as long as it is still
        // fading out.
        driver.step(2);
        ASSERT_TRUE(engine::director().isInTransition()) << "the dungeon is still fading out";
        EXPECT_FALSE(scene.isScheduled(timer::kSavePoint));
        driver.waitFor("startButton");
    });
}

TEST(Run, AThiefPocketsEquipmentButNothingElse) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        giveSureTrait(trait::kThief);
        // The reference keeps the piece alive after it has left the floor. Its name and id are
        // still needed once the thief has pocketed it and its node is gone.
        const RefPtr<EquipmentObject> piece = anyPiece();
        dropAtPartysFeet(driver, piece);
        party.touch(first(NodeType::item));
        driver.waitFor("=pockets the " + piece->getNameStr());
        // The ore is the counter-check under the same sure trait. It has to arrive in the bag in
        // full, while the equipment leaves no trace there.
        dropAtPartysFeet(driver, ItemObject::create(item::kOre, 2));
        party.touch(first(NodeType::item));

        EXPECT_TRUE(nodesOfType(NodeType::item).empty());
        EXPECT_EQ(countInBag(piece->getUnitID()), 0);
        EXPECT_EQ(countInBag(item::kOre), 2);
    });
}

TEST(Run, OnlyAKeenEyeFindsTheBlackMarket) {
    playLevel({{"<|main_door|", "||", "||>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        // A market is placed by hand, with its picture bound before it joins the layer of the
        // current floor. The level string has none, so the two markets made here are the only ones
        // the test deals with.
        const auto addMarket = [](int cell) {
            MapManager& map = mapModel();
            ScrollMapNode* market = map.createMapNode(map.getDungeonType(), NodeType::black_market, cell, 0, 0, 0);
            market->bindTexture();
            Explorer::scene().getCurrentFloorLayer()->addMapNode(market);
            return market;
        };
        const ScrollMapNode* missed = addMarket(MapManager::getCellIndex(0, 1, 0));
        ScrollMapNode* found = addMarket(MapManager::getCellIndex(0, 2, 1));
        // All the traits that the party holds are set to a rate of 0, so that no hero finds the
        // first market by luck. The sure trait is given after the party has walked past that
        // market, and so it works on the second alone.
        for (RoundActor* hero : Explorer::scene().heroList) {
            for (CharactorData* held : hero->getCharactors()) held->setRate(0);
        }
        party.walkTowards(2500);
        giveSureTrait(trait::kKeenEye);
        ASSERT_TRUE(party.use(found));
        EXPECT_FALSE(missed->isVisible());
        EXPECT_TRUE(found->isVisible());

        driver.waitFor("ShopDialog/goods_1");
        const float x = Explorer::partyX();
        // The move button is held on purpose while the stall is open. The party's position has to
        // stay exactly the same, as the touch belongs to the stall.
        driver.hold("Button_left", 0.5f);
        EXPECT_EQ(Explorer::partyX(), x) << "the stall covers the move buttons";
        driver.tap("ShopDialog/btnClose");
        driver.waitGone("Bag");
        // Closing has to put the UI back into the state of the dungeon map. The next touch on the
        // market then opens the shop a second time.
        EXPECT_EQ(ui().getUIStatus(false), UIStatusDungeonMap);
        party.touch(found);
        EXPECT_TRUE(driver.sees("ShopDialog")) << "a market is never used up";
    });
}

TEST(Run, HeroesSwapPlacesFromTheHeadMenu) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        const HeroData* front = profile().getSelectedHeroList().front();
        driver.tap("select_hero_panel/slot_0");
        driver.tap("=Swap");
        driver.tap("select_hero_panel/slot_2");
        party.settle();
        // The swap has to reach two places: the slot kept in the hero's data and the order of the
        // actors in the scene. In both, the hero from slot 0 now stands in slot 2.
        EXPECT_EQ(front->getStandSlot(), 2);
        EXPECT_EQ(Explorer::scene().heroList[2], front->getActor());
    });
}

TEST(Run, TheHeadMenuStacksItsButtonsFromTheBottomInsideItsBox) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer&) {
        driver.tap("select_hero_panel/slot_0");
        const Node* menu = Explorer::scene().getChildByTag(219);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getLocalZOrder(), 1300);
        const Node* bottom = menu->getChildByName("2");
        const Node* top = menu->getChildByName("0");
        ASSERT_TRUE(bottom && top && menu->getChildByName("1"));
        const float height = bottom->getBoundingBox().size.height;
        // The entries are numbered from the top but placed from the bottom, each 20 points above
        // the last. With buttons 60 high, "2" would be at 20, "1" at 100 and "0" at 180.
        EXPECT_EQ(bottom->getPosition(), Vec2(40, 20));
        EXPECT_EQ(menu->getChildByName("1")->getPosition(), Vec2(40, 20 + height + 20));
        EXPECT_EQ(top->getPosition(), Vec2(40, 20 + 2 * (height + 20)));
        EXPECT_LE(top->getBoundingBox().maxY(), menu->getContentSize().height);
        EXPECT_EQ(menu->getContentSize().width - bottom->getBoundingBox().maxX(), 40) << "as much room right as left";
    });
}

// The hero's menu stands over the map: a tap on its frame beside a button must not walk the party to what is behind.
TEST(Run, ATapOnTheHeadMenusFrameStaysWithTheMenu) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer&) {
        int reachedBelow = 0;
        // This layer lies under the menu and takes whatever touch gets through, so the counter
        // shows exactly the taps that the menu let pass.
        Layer* below = Layer::create();
        below->addTouchListener({.began =
                                     [&reachedBelow](const Touch&) {
                                         ++reachedBelow;
                                         return true;
                                     },
                                 .swallow = true});
        Explorer::scene().addChild(below, 0);
        driver.tap("select_hero_panel/slot_0");
        const Node* menu = Explorer::scene().getChildByTag(219);
        ASSERT_NE(menu, nullptr);
        for (const char* entry : {"0", "1", "2"}) {
            const Rect button = menu->getChildByName(entry)->getWorldBox();
            // The tap lands 20 points to the right of the button. The menu leaves 40 points there,
            // so the tap is on the frame and not on the button or outside the box.
            driver.tap(Vec2(button.maxX() + 20, button.center().y));
        }
        EXPECT_EQ(reachedBelow, 0);
        // The listener holds a reference to the local counter, so the layer has to go before the
        // script returns.
        below->removeFromParent();
    });
}

TEST(Run, OneFallenHeroIsRevivedFromItsHead) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer&) {
        RoundActor* front = Explorer::scene().getFirstOne(false);
        // With no resistance to death left, the blows below can fell the hero for certain. The
        // loop stops at his death and gives up after five blows, so a hero who would not die
        // cannot hang the test.
        front->setDeathRes(0);
        // The menu is opened on the living hero and left open while he dies. The leader on the map
        // stands in the last slot, which is why his head is slot_3.
        driver.tap("select_hero_panel/slot_3");
        for (int blows = 0; blows < 5 && !front->getIsDead(); ++blows) formation().handleDamage(front, {100000});
        driver.wait(3);
        ASSERT_EQ(Explorer::scene().livingOf(EnumCampMask::HeroMask).size(), 3u);
        // The death has emptied the selected place, so the menu that is still open has nobody to swap.
        driver.tap("=Swap");

        driver.tap("select_hero_panel/slot_3");
        const Node* question = Explorer::scene().getChildByTag(310);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getLocalZOrder(), 24);
        driver.tap("LC_yes_btn");
        EXPECT_TRUE(!front->getIsDead() && front->isVisibleInTree());
        // The revived hero has to come back into the same last place, so that he leads the party
        // as before, and the revival has to be counted once.
        EXPECT_EQ(Explorer::scene().heroList.back(), front);
        EXPECT_EQ(profile().getReviveHeroTime(), 1);
    });
}

TEST(Run, TheHeroBarShowsHealthUnderTheLivingAndAPriceUnderTheDead) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer&) {
        RoundActor* front = Explorer::scene().getFirstOne(false);
        front->setDeathRes(0);
        for (int blows = 0; blows < 5 && !front->getIsDead(); ++blows) formation().handleDamage(front, {100000});
        driver.wait(3);

        const Node* living = Driver::find<Node>("select_hero_panel/slot_0");
        // The bar and its numbers are found by their tags. The numbers hang from their top edge
        // two points above the bar's own position, and they are drawn in front of it.
        const auto* bar = living->getChildByTag<CommonBar>(1012);
        const auto* numbers = living->getChildByTag<Label>(1013);
        ASSERT_TRUE(bar && numbers);
        EXPECT_EQ(bar->getPosition(), Vec2(living->getContentSize().width / 2, -6));
        EXPECT_EQ(bar->getScaleX(), 0.7f);
        EXPECT_EQ(bar->getScaleY(), 0.6f);
        EXPECT_EQ(numbers->getPosition(), bar->getPosition() + Vec2(0, 2));
        EXPECT_EQ(numbers->getAnchorPoint(), anchor::kTop);
        EXPECT_EQ(numbers->getScale(), 0.6f);
        EXPECT_EQ(numbers->getFontSize(), 24);
        EXPECT_EQ(numbers->getLocalZOrder(), 2);

        const Node* head = Driver::find<Node>("select_hero_panel/slot_3")->getChildByTag(1010);
        ASSERT_NE(head, nullptr);
        const Node* price = nullptr;
        // The price carries no name, so it is recognised as the child of the head that has exactly
        // two children, the gem and the amount.
        for (Node* child : head->getChildren()) {
            if (child->getChildrenCount() == 2) price = child;
        }
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getPosition(), Vec2(head->getContentSize().width / 2, -15));
        const Node* gem = price->getChildren().front();
        const auto* gems = static_cast<const Label*>(price->getChildren().back().get());
        // The gem and the amount are centred together, with 40 points from the start of one to the
        // start of the other, and both steps drop fractions. An amount 25.6 wide gives 25, then 65
        // / 2 cut to 32. The gem starts at -32 and the amount at 8.
        const float half = std::trunc((std::trunc(gems->getContentSize().width) + 40) / 2);
        EXPECT_EQ(gem->getPosition(), Vec2(-half, 0));
        EXPECT_EQ(gem->getBoundingBox().size.width, 30);
        EXPECT_EQ(gems->getPosition(), Vec2(40 - half, 0));
        EXPECT_EQ(gems->getStyle().color, Color(232, 210, 156));
        EXPECT_EQ(gems->getFontSize(), 20);
    });
}

TEST(Run, ALurkingPartyPassesMonstersUntilItDropsTheBlessing) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        presentation().blessHero(enumBless::Lurk, 1, true);
        // 2800 lies well beyond the group in the middle room, so the party has walked right
        // through the monsters without a fight.
        party.walkTowards(2800);
        EXPECT_FALSE(Explorer::scene().isBattleStarted());

        const Node* icon = Explorer::scene().getChildByTag(1000 + static_cast<int>(enumBless::Lurk));
        const Label* count = nullptr;
        // The first label among the children is kept, as later ones no longer replace it.
        for (const Node* child : icon->getChildren()) count = count ? count : dynamic_cast<const Label*>(child);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(screen::textOf(*count), "1");
        EXPECT_EQ(count->getStyle().outline, 0);
        EXPECT_EQ(count->getPosition(), icon->getContentSize().at(anchor::kRight));
        driver.tap(icon);
        driver.tap("dropBless");
        // The party now comes back from the right, so the same group is met from behind. The
        // heroes therefore have to face left in the battle that starts.
        party.walkTowards(500);
        EXPECT_TRUE(Explorer::scene().isBattleStarted());
        EXPECT_EQ(control().getHeroFace(), EFaceOritation::Left);
    });
}

TEST(Run, AForgeServesThreeTimes) {
    playLevel({{"<|main_door|", "dump(706)||>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        // The piece starts at level 16, and each material is given twice. That is enough for two
        // forgings, so the third has to be paid for in another way.
        EquipmentObject* piece = DropsManager::getFixLevelEquipment(16, IQUncommon, enumDropFrom::DFEvent, 0);
        inventory().tryAddItemGO(ItemGameObject::create(piece), ContainerBag);
        for (const int material : {item::kHide, item::kTimber, item::kOre}) give(material, 2);
        profile().addResource(enumResourceType::Water, 5000);
        profile().addResource(enumResourceType::Gem, 5000);

        const int waterAtFirst = profile().getResource(enumResourceType::Water);

        party.use(first(NodeType::dump));
        driver.tap("=Lv.16");
        const Node* group = Driver::find<Node>("equipslot")->getChildByTag(102);
        ASSERT_NE(group, nullptr);
        const auto* level = static_cast<const Label*>(group->getChildren().back().get());
        EXPECT_EQ(level->getString(), "Lv.16");
        EXPECT_EQ(level->getPosition(), Vec2(31, -69));
        EXPECT_EQ(level->getAnchorPoint(), anchor::kBottomRight);
        EXPECT_EQ(level->getStyle().outline, 0);
        EXPECT_EQ(Driver::find<Text>("green_text_1")->getTextColor(), Color(0, 255, 0));
        // If both taps of the double tap counted, the level would read 18 here and the materials
        // would already be gone before the next tap.
        doubleTapByHand(driver, "LC_Button_forging");
        EXPECT_EQ(driver.textOf("curLv_text"), "Lv.17") << "a hurried double tap forges once";
        driver.tap("LC_Button_forging");
        EXPECT_EQ(driver.textOf("curLv_text"), "Lv.18");
        EXPECT_EQ(countInBag(item::kOre), 0);

        // The sums are taken after two forgings paid in the ordinary way. From here on the water
        // must not move, while the gems have to go down.
        const int water = profile().getResource(enumResourceType::Water);
        const int gems = profile().getResource(enumResourceType::Gem);
        EXPECT_LT(water, waterAtFirst);
        // With the materials used up, this tap brings a question instead of a forging. After the
        // yes, a further tap brings no second question, and the level stands at 19, three above
        // the start.
        driver.tap("LC_Button_forging");
        driver.tap("LC_yes_btn");
        driver.tap("LC_Button_forging");
        EXPECT_FALSE(driver.sees("LC_yes_btn"));
        EXPECT_EQ(driver.textOf("curLv_text"), "Lv.19");
        EXPECT_EQ(profile().getResource(enumResourceType::Water), water);
        EXPECT_LT(profile().getResource(enumResourceType::Gem), gems);
    });
}

// The last number of a text: a figure of a row, or its change.
double lastNumberOf(const std::string& text) {
    // A number is an optional sign, digits and an optional fraction. In "Attack 12.5 +3" the
    // matches are 12.5 and +3, so 3 is returned. A text without a number gives NaN, which makes
    // any EXPECT_NEAR on it fail.
    static const std::regex number(R"([-+]?\d+(\.\d+)?)");
    double last = std::nan("");
    for (auto found = std::sregex_iterator(text.begin(), text.end(), number); found != std::sregex_iterator(); ++found)
        last = std::stod(found->str());
    return last;
}

// The forge names every material that is short, and its change beside each row is what the row reads after forging.
TEST(Run, AForgeNamesEveryShortMaterialAndPromisesWhatItGives) {
    playLevel({{"<|main_door|", "dump(706)||>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        for (const int level : {16, 21}) {
            EquipmentObject* piece = DropsManager::getFixLevelEquipment(level, IQUncommon, enumDropFrom::DFEvent, 0);
            inventory().tryAddItemGO(ItemGameObject::create(piece), ContainerBag);
        }
        // Ore alone is given, so the other two materials are short together. The gems are brought
        // to zero by adding their own negative, so that the party has nothing to buy the missing
        // materials with.
        give(item::kOre, 6);
        profile().addResource(enumResourceType::Water, 50000);
        profile().addResource(enumResourceType::Gem, -profile().getResource(enumResourceType::Gem));
        party.use(first(NodeType::dump));
        driver.tap("=Lv.16");
        driver.tap("LC_Button_forging");
        const auto nameOf = [](int unitId) {
            return battle::localized(GameData::getItemInfoFromMap(unitId)->local_name);
        };
        // Both names have to stand in one message, in the order in which they are listed here. The
        // level staying at 16 shows that nothing was forged.
        EXPECT_TRUE(isToasted(
            formatText(mapText("material_not_enough"), kit::listed({nameOf(item::kHide), nameOf(item::kTimber)}))));
        EXPECT_EQ(driver.textOf("curLv_text"), "Lv.16");

        give(item::kHide, 6);
        give(item::kTimber, 6);
        // The first forging is on the piece of level 16. Before the second the other piece is
        // chosen, and it is forged twice, so the promise is also checked after a change of piece
        // and after an earlier forging.
        for (int forging = 0; forging < 3; ++forging) {
            if (forging == 1) driver.tap("=Lv.21");  // the other piece
            std::vector<std::pair<double, double>> promised;
            // Rows are read until the first one that is not shown, six at most. The figures have
            // to be taken before the tap, because the forging rewrites both columns.
            for (int row = 1; row <= 6 && driver.sees(formatText("attribute_%d", row)); ++row) {
                promised.emplace_back(lastNumberOf(driver.textOf(formatText("attribute_%d", row))),
                                      lastNumberOf(driver.textOf(formatText("green_text_%d", row))));
            }
            ASSERT_FALSE(promised.empty());
            driver.tap("LC_Button_forging");
            driver.wait(0.5f);
            for (std::size_t row = 0; row < promised.size(); ++row) {
                const std::string name = formatText("attribute_%d", static_cast<int>(row) + 1);
                // A row that read 12.5 with a change of +3 has to read 15.5 afterwards. The
                // tolerance covers just the rounding of the addition, so the promise has to be
                // exact to the last digit shown.
                EXPECT_NEAR(lastNumberOf(driver.textOf(name)), promised[row].first + promised[row].second, 1e-6)
                    << driver.textOf(name) << " after forging " << forging;
            }
        }
    });
}

TEST(Run, AForgeShortOfWaterSaysSoLeftOfCentreAndOffersGems) {
    playLevel({{"<|main_door|", "dump(706)||>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        EquipmentObject* piece = DropsManager::getFixLevelEquipment(16, IQUncommon, enumDropFrom::DFEvent, 0);
        inventory().tryAddItemGO(ItemGameObject::create(piece), ContainerBag);
        for (const int material : {item::kHide, item::kTimber, item::kOre}) give(material, 2);
        // The water is emptied while all the materials are there, which leaves water as the one
        // thing that is short. The gems are plentiful, so that the offer to pay with them can be
        // made.
        profile().addResource(enumResourceType::Water, -profile().getResource(enumResourceType::Water));
        profile().addResource(enumResourceType::Gem, 5000);

        party.use(first(NodeType::dump));
        driver.tap("=Lv.16");
        driver.tap("LC_Button_forging");
        const auto told = std::ranges::find_if(ui().getPendingToasts(), [](const MsgInfoBox* toast) {
            return toast->isSameMsg("", kit::msgText("moneyNotEnough"));
        });
        // The toast has to be found before its position is read. Its place is given in shares of
        // the screen, 0.3 across and 0.4 up.
        ASSERT_NE(told, ui().getPendingToasts().end());
        EXPECT_EQ((*told)->getPosition(), CastleUIManager::getPosAt(0.3f, 0.4f));
        EXPECT_TRUE(driver.sees("LC_yes_btn"));
    });
}

// The floor index and drawing order of every floor on screen, in the middle of the change that `gate` starts.
std::map<int, int> floorsInTransit(Driver& driver, Explorer& party, ScrollMapNode* gate) {
    // The gate is walked to and touched in two steps, so that the wait can stop in the middle of
    // the change. Once the party has settled, the old floor's layer may be gone.
    party.goTo(gate);
    party.touch(gate);
    driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::ChangingFloor; }, "the change of floor");
    std::map<int, int> planes;
    for (const Node* child : Explorer::scene().getChildren()) {
        if (const auto* layer = dynamic_cast<const ScrollFloorLayer*>(child))
            planes[layer->getFloorIndex()] = layer->getLocalZOrder();
    }
    // The change is played out before returning, so the next call starts with the party on the
    // floor it has arrived at.
    party.settle();
    return planes;
}

TEST(Run, AChangeOfFloorStacksItsLayersByHowFarItGoes) {
    const Floors floors{{"<|main_door|up_door", "portal(1)||>"}, {"<||down_door", "||>"}, {"<||", "portal(1)||>"}};
    playLevel(floors, Goal::FindExit, [](Driver& driver, Explorer& party) {
        const auto gate = [](int floor, NodeType type) { return mapModel().getMapNodeByType(floor, type); };
        // The four gates form a round trip from 0 to 1, back to 0, on to 2 and back again, so
        // their order matters. Between neighbours the lower floor lies in front both ways. The
        // portal crosses two floors, shows the one in between as well, and gives all three the
        // same order, 9 going up and 11 coming down.
        EXPECT_EQ(floorsInTransit(driver, party, gate(0, NodeType::up_door)), (std::map<int, int>{{0, 11}, {1, 10}}));
        EXPECT_EQ(floorsInTransit(driver, party, gate(1, NodeType::down_door)), (std::map<int, int>{{0, 11}, {1, 10}}));
        EXPECT_EQ(floorsInTransit(driver, party, gate(0, NodeType::portal)),
                  (std::map<int, int>{{0, 9}, {1, 9}, {2, 9}}));
        EXPECT_EQ(floorsInTransit(driver, party, gate(2, NodeType::portal)),
                  (std::map<int, int>{{0, 11}, {1, 11}, {2, 11}}));
    });
}

// A group that waits at a portal's far end is fought on arrival and is gone for good once beaten.
TEST(Run, AGroupBeatenAtAPortalsFarEndStaysBeaten) {
    const Floors floors{{"<|main_door|portal(1)", "||>"}, {"<|portal(1)#group(20000:20100)|", "||>"}};
    playLevel(floors, Goal::FindExit, [](Driver& driver, Explorer& party) {
        party.use(mapModel().getMapNodeByType(0, NodeType::portal));
        ASSERT_EQ(Explorer::scene().getcurrentFloor(), 1);
        // Both monsters are counted before the fight, so the zero after it comes from the victory
        // and not from a group that was never there.
        ASSERT_EQ(mapModel().getMonsterCount(false), 2);
        startFight(driver, party);
        party.winBattle();
        party.settle();
        ASSERT_EQ(Explorer::scene().getcurrentFloor(), 1);
        EXPECT_EQ(mapModel().getMonsterCount(false), 0);
        EXPECT_TRUE(nodesOfType(NodeType::group).empty());

        // Back through the portal and out again: the floor is built anew, without them.
        party.use(mapModel().getMapNodeByType(1, NodeType::portal));
        ASSERT_EQ(Explorer::scene().getcurrentFloor(), 0);
        party.use(mapModel().getMapNodeByType(0, NodeType::portal));
        ASSERT_EQ(Explorer::scene().getcurrentFloor(), 1);
        // The party walks some way on after arriving for the second time. A group that had been
        // built again with the floor would start a battle here.
        party.walkTowards(Explorer::partyX() + 400);
        EXPECT_FALSE(control().isInBattle());
        EXPECT_TRUE(nodesOfType(NodeType::group).empty());
    });
}

// The HUD's torch stands at the main door while the party comes out of it, and goes with the leader from then on.
TEST(Run, TheHudsTorchFollowsTheLeaderOnceThePartyIsOut) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        // The party is chosen and the loading started by hand, without setOut(). The torch has to
        // be looked at while the heroes are still coming out of the door.
        chooseParty(addTestLevel({{"<|main_door|", "||", "||>"}}, Goal::FindExit, 1), 1);
        Loading::gotoLoadingScene(JUMP_NEW_RUN);
        driver.waitFor("ScrollMapScene");
        // A missing torch gives -1, which no position on the strip would match.
        const auto torchX = [] {
            const engine::Node* torch = Driver::find("strip")->getChildByTag(102);
            return torch ? torch->getPositionX() : -1.0f;
        };
        // The strip is the floor made smaller by this factor. A door at 200 on a map with a scale
        // of 10 would put the torch at 20.
        const float scale = mapModel().getMapScale();
        EXPECT_FLOAT_EQ(torchX(), mapModel().getMainDoor()->getPositionX() / scale);
        const auto idle = [] { return control().getPlayerAction() == PlayerAction::Idle; };
        driver.waitUntil(idle, "the party to come out of the door");
        party.walkTowards(mapModel().getMainDoor()->getPositionX() + 600);
        driver.waitUntil(idle, "the party to stop");
        EXPECT_FLOAT_EQ(torchX(), Explorer::scene().getFirstOne(false)->getPositionX() / scale);
    });
}

TEST(Run, AnAnswersIconsOverlapFromTheLeftAndItsWordsFollowTheLast) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        party.settle();
        // The row is a copy of an existing event under another id, so the original stays as it
        // was. Its first condition asks for two things at once, each written as id and amount,
        // with a colon between them.
        baseDialogInfo question = *GameData::getDialogInfoFromMap(7002);
        question.id = 6998;
        question.condition_1 = "10000_5:13015_2";
        GameData::addDialogInfo2Map(question);
        ui().showQuestionDialog(question.id);
        driver.wait(1);

        const Node* row = Driver::find<Node>("answer_0");
        ASSERT_NE(row, nullptr);
        std::vector<const Sprite*> icons;
        for (Node* child : row->getChildren()) {
            // Other sprites in the row lie lower, so the icons are picked out by their drawing
            // order. They are then sorted from left to right, because the order of the children
            // says nothing about their place.
            if (auto* icon = dynamic_cast<Sprite*>(child); icon && child->getLocalZOrder() >= 99) icons.push_back(icon);
        }
        ASSERT_EQ(icons.size(), 2u);
        std::ranges::sort(icons, {}, &Node::getPositionX);
        // The left icon has the higher order and so overlaps the right one. The words begin 50
        // points from the last icon, however many come before it.
        EXPECT_EQ(icons[0]->getLocalZOrder(), 100);
        EXPECT_EQ(icons[1]->getLocalZOrder(), 99);
        const Node* words = row->find("lc_content");
        EXPECT_EQ(words->getPositionX(), icons[1]->getPositionX() + 50);
        EXPECT_EQ(words->getAnchorPoint(), anchor::kLeft);

        ASSERT_EQ(icons[1]->getChildrenCount(), 1);
        const auto* count = static_cast<const Label*>(icons[1]->getChildren().front().get());
        EXPECT_EQ(count->getString(), "2");
        // Readable: at the size of the bag's counts on the screen, outlined over the picture, and inside it.
        EXPECT_GE(count->getFontSize() * count->getWorldTransform().a, 22);
        EXPECT_GT(count->getStyle().outline, 0);
        const Rect picture = icons[1]->getWorldBox();
        // The area of the drawn figures is measured, not the label's box, which can be larger than
        // what is seen.
        const Rect figures = count->getWorldTransform().apply(count->getInkBox());
        EXPECT_TRUE(picture.contains(figures.origin) && picture.contains({figures.maxX(), figures.maxY()}))
            << "the count stands inside its icon";
        EXPECT_GT(figures.minX(), picture.midX()) << "in its corner, as a stack's count is";
        EXPECT_EQ(icons[0]->getChildrenCount(), 1) << "five gold are counted too";
    });
}

TEST(Run, ANewRoomCanSpringAnEvent) {
    playGame([](Driver& driver) {
        enterCastle(driver, 12);
        Explorer party(driver);
        party.setOut(addTestLevel({{"<|main_door|", "||", "||>"}}, Goal::FindExit));
        // A draw of 0 makes the roll for the event succeed. The source is put back right after the
        // walk, so that nothing later in the game runs on fixed draws.
        random::setSource([] { return 0; });
        party.walkTowards(4000);
        random::setSource({});
        EXPECT_EQ(Explorer::scene().getcurrentRoom(), 1);
        ASSERT_TRUE(driver.sees("QuestionDialog"));
        EXPECT_FALSE(driver.sees("QuestionDialog/btnClose"));
        party.settle();

        // An event without a row is reported and still recorded, and an answer to it does nothing.
        Explorer::scene().triggerAccident(7999, true, -1);
        EXPECT_EQ(mapModel().getCurrentEventId(), 7999);
        // The answer is posted while the unknown event is the current one. The single problem
        // reported is the one for the missing row, so the answer added none of its own.
        notifications().post(msg::kSelectAnswer, Boxed<int>::create(0));
        EXPECT_EQ(driver.takeProblems().size(), 1u);
    });
}

// A room new to the party rolls for its event, and still does once the goal is met, so the rolls that follow do not
// depend on it.
TEST(Run, ANewRoomRollsForAnEventWhetherOrNotTheGoalIsMet) {
    // With no monsters on the level, ClearAll is met as soon as the party is out, while FindExit
    // stays open. The same walk is thus made once with the goal met and once without.
    for (const Goal goal : {Goal::FindExit, Goal::ClearAll}) {
        playGame([&](Driver& driver) {
            enterCastle(driver, 12);
            Explorer party(driver);
            party.setOut(addTestLevel({{"<|main_door|", "||", "||>"}}, goal));
            party.settle();
            ASSERT_EQ(profile().getMissionStatus() == enumMissionState::Won, goal == Goal::ClearAll);
            int draws = 0;
            // The source counts the draws and returns the highest value, so that no event comes
            // up. Three draws are expected for both goals, and the one beyond the heroes' two is
            // the roll for the event.
            random::setSource([&draws] {
                ++draws;
                return random::kMax;
            });
            // A room is 1363 points wide, so this target lies 600 points into the second one and
            // the party enters exactly one new room.
            party.walkTowards(1363 + 600);
            random::setSource({});
            EXPECT_EQ(Explorer::scene().getcurrentRoom(), 1);
            EXPECT_FALSE(driver.sees("QuestionDialog"));
            // Two of them are the heroes' own, on entering the room.
            EXPECT_EQ(draws, 3) << static_cast<int>(goal);
        });
    }
}

// The side of the group that the party met it from is told by the group's whole points: a fraction of a point past
// 70 still counts as meeting it on top.
TEST(Run, AFightRemembersTheSideItWasMetFrom) {
    struct Case {
        float ahead;  // past the party's whole point
        int side;
    };
    // With the party at 300.4 the group stands at 370.9 or at 371.5. In whole points it is 70 or
    // 71 ahead, and the side stored is 0 for the first and 1 for the second.
    for (const Case& meeting : {Case{70.9f, 0}, Case{71.5f, 1}}) {
        playLevel(kOneFight, Goal::ClearAll, [&](Driver& driver, Explorer& party) {
            const float x = Explorer::partyX();
            // All members of the group are moved to the same spot, so it makes no difference which
            // of them the party meets first.
            for (ScrollMapNode* member : nodesOfType(NodeType::group))
                member->setPositionX(std::floor(x) + meeting.ahead);
            party.walkTowards(x + 500);
            driver.waitUntil([] { return control().isInBattle(); }, "the battle");
            EXPECT_EQ(KeyValueDAO::loadIntValue("relative_pos_before_battle"), meeting.side)
                << meeting.ahead << " from " << x;
        });
    }
}

TEST(Run, AnAmbushInAHiddenRoomStaysInIt) {
    playLevel(
        kOneFight, Goal::ClearAll,
        [](Driver&, Explorer& party) {
            ScrollMapNode* door = first(NodeType::hide_door_in);
            door->setIsUnlocked(true);
            Explorer::scene().addTouchEventByType(door);
            ASSERT_TRUE(party.use(door));

            const int hiddenKey = Explorer::scene().getcurrentFloor();
            // Both figures are taken from inside the hidden room, before the ambush is made. The
            // monsters outside must not become more, and the room has to gain exactly one node.
            const int outside = mapModel().getMonsterCount(false);
            const std::size_t inside = mapModel().getNodes(hiddenKey).size();
            mapModel().createMonsterRuntime(first(NodeType::hide_door_out)->getCellId(), {20000}, false, 1);
            EXPECT_EQ(mapModel().getMonsterCount(false), outside);
            EXPECT_EQ(mapModel().getNodes(hiddenKey).size(), inside + 1);

            // The battle is started directly, without walking. After it the party leaves by the
            // ordinary way out, which shows that it was still in the room and that the room still
            // knew its door.
            Explorer::scene().tryDirectBattle();
            party.settle();
            party.use(first(NodeType::hide_door_out));
            EXPECT_EQ(Explorer::scene().getcurrentFloor(), 0);
        },
        12);
}

// The room's layer is shown whole points beside the floor's, however the doors stand, going in and coming out.
TEST(Run, AHiddenRoomIsShownWholePointsBesideItsFloor) {
    playLevel(
        kOneFight, Goal::ClearAll,
        [](Driver& driver, Explorer& party) {
            ScrollMapNode* in = first(NodeType::hide_door_in);
            ScrollMapNode* out = first(NodeType::hide_door_out);
            in->setIsUnlocked(true);
            Explorer::scene().addTouchEventByType(in);
            // The two doors are shifted by different fractions, so that the distance between them
            // is no longer whole. Doors 100 points apart are now 100.5 apart, which is cut to 100
            // going in and to -100 coming out.
            in->setPositionX(in->getPositionX() + 0.25f);
            out->setPositionX(out->getPositionX() + 0.75f);
            for (ScrollMapNode* door : {in, out}) {
                // The layer that the party leaves is remembered before the door is touched. In the
                // middle of the change the current layer is already the new one, and the two
                // positions can be compared.
                const ScrollFloorLayer* from = Explorer::scene().getCurrentFloorLayer();
                ASSERT_TRUE(party.goTo(door));
                party.touch(door);
                driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::ChangingFloor; },
                                 "the change of floor");
                const float apart = std::trunc((door == in ? out : in)->getPositionX() - door->getPositionX());
                EXPECT_EQ(Explorer::scene().getCurrentFloorLayer()->getPositionX(), from->getPositionX() - apart)
                    << (door == in ? "going in" : "coming out");
                party.settle();
            }
            EXPECT_EQ(Explorer::scene().getcurrentFloor(), 0);
        },
        12);
}

// ---- Battles

// A fight can stand beside a gate, a lever or a sprung trap; the fighters and their bars come in front of them.
TEST(Run, NothingOnTheFloorIsDrawnOverTheFighters) {
    const Floors besideAGate = {
        {"<|main_door|", "controller(1)|group(20000:20100)|trap(601)", "control_door(1)|barrier|>"}};
    playLevel(besideAGate, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        startFight(driver, party);
        const Node* floor = Explorer::scene().getCurrentFloorLayer();
        // Drawing orders can be compared among siblings only, so the fighters' node has to hang on
        // the same layer as the devices.
        ASSERT_EQ(formation().getParent(), floor);
        for (const Node* child : floor->getChildren()) {
            // The formation itself is left out, and so is whatever is hidden, since it cannot
            // cover anyone.
            if (child == &formation() || !child->isVisible()) continue;
            EXPECT_LT(child->getLocalZOrder(), formation().getLocalZOrder()) << child->getName();
        }
        party.winBattle();
    });
}

TEST(Run, SmokeLeavesTheMonstersWhereTheyStood) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        give(item::kSmokeBomb, 1);
        startFight(driver, party);
        // The bomb is thrown at a hero's turn, when the battle is waiting for an order.
        driver.waitUntil(
            [] { return control().getControlActor()->getRoundState() == enumRoundState::WaitingForPlayer; },
            "a hero's turn");
        driver.tap("taopao");
        driver.tap("LC_yes_btn");
        party.settle();

        EXPECT_EQ(countInBag(item::kSmokeBomb), 0);
        // The fight ended without a winner, so both monsters have to be on the map and visible.
        // The second battle shows that they can still be met and beaten.
        ASSERT_EQ(mapModel().getMonsterCount(false), 2);
        for (const ScrollMapNode* monster : nodesOfType(NodeType::group))
            EXPECT_TRUE(monster->getActor()->isVisibleInTree());

        startFight(driver, party);
        party.winBattle();
        EXPECT_EQ(mapModel().getMonsterCount(false), 0);
    });
}

TEST(Run, TheWayOutOfAHiddenRoomIsAlwaysOpenAndTheWayInOnlyUnlocked) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver&, Explorer&) {
        ScrollMapScene& scene = Explorer::scene();
        struct Case {
            enumMapNodeType type;
            bool isUsed;
            bool isUnlocked;
            bool touchable;
        };
        // The way out takes a touch even when it is used and locked. The way in depends on the
        // lock alone and stays open after use. A black market shows no touch at first, and a used
        // chest has none left, although it is unlocked.
        for (const Case& door :
             {Case{NodeType::hide_door_out, true, false, true}, Case{NodeType::hide_door_in, false, false, false},
              Case{NodeType::hide_door_in, true, true, true}, Case{NodeType::black_market, false, false, false},
              Case{NodeType::chest, true, true, false}}) {
            // The node is made for this check alone and put on the layer just long enough to be
            // asked. It is not filed with the map, so the level's own nodes stay as they were.
            ScrollMapNode* node =
                ScrollMapNode::create({.type = door.type, .isUsed = door.isUsed, .isUnlocked = door.isUnlocked}, false,
                                      enumDungeonType::Laboratory);
            scene.getCurrentFloorLayer()->addChild(node);
            scene.addTouchEventByType(node);
            EXPECT_EQ(node->getTouchEnable(), door.touchable) << static_cast<int>(door.type);
            node->removeFromParent();
        }
    });
}

TEST(Run, ABattleDimsTheDevicesAroundItButNotTheDoorsInTheWall) {
    playLevel({{"<|main_door|controller(1)", "|group(20000:20100)|control_door(1)", "|chest|>"}}, Goal::ClearAll,
              [](Driver& driver, Explorer& party) {
                  startFight(driver, party);
                  // The door keeps its full opacity while the chest, a room further on, loses some
                  // of it. Both are read while the battle is on, as the dimming belongs to the
                  // battle.
                  EXPECT_EQ(first(NodeType::control_door)->getChildByTag(ScrollMapNode::kBodyTag)->getOpacity(), 255);
                  EXPECT_LT(first(NodeType::chest)->getChildByTag(ScrollMapNode::kBodyTag)->getOpacity(), 255);
                  party.winBattle();
              });
}

TEST(Run, TheOrderBeforeABattleIsRestoredByItsButton) {
    playLevel(kOneFight, Goal::FindExit, [](Driver& driver, Explorer& party) {
        const std::string order = mapModel().getTeamStandStr();
        const HeroData* front = profile().getSelectedHeroList().front();
        startFight(driver, party);
        waitForOrders(driver);
        // Two heroes trade places in the middle of the battle. The list has to be sorted
        // afterwards, because setting the slots does not by itself move the heroes within it.
        Explorer::scene().heroList[0]->setStandingSlot(1);
        Explorer::scene().heroList[1]->setStandingSlot(0);
        Explorer::scene().sortRoleByStandSlot(EnumCampMask::HeroMask);
        Explorer::scene().onBattleStop(EBattleResult::Escaped);
        party.settle();
        // The changed order has to outlast the battle first. If the escape had already undone it,
        // the button would have nothing to restore.
        ASSERT_NE(mapModel().getTeamStandStr(), order);

        driver.tap("fuwei");
        party.settle();
        EXPECT_EQ(mapModel().getTeamStandStr(), order);
        EXPECT_EQ(front->getStandSlot(), 0);
        EXPECT_FALSE(driver.sees("fuwei"));
    });
}

TEST(Run, AChampionLeavesAPrizeAndABosssExperience) {
    playLevel({{"<|main_door|", "|group(20000)|>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        // The trait goes to the monster's actor while it still stands on the map, so that it
        // enters the fight as a champion.
        first(NodeType::group)->getActor()->addCharactor(trait::kChampion);
        startFight(driver, party);
        party.winBattle();
        // One ordinary monster has to bring the experience of a boss, and at least one of the
        // things it leaves has to be uncommon or better.
        EXPECT_EQ(control().getBattleExp(), drops().getBossExp());
        driver.wait(2);
        EXPECT_TRUE(std::ranges::any_of(nodesOfType(NodeType::item), [](const ScrollMapNode* loot) {
            return loot->getItemQuality() >= IQUncommon;
        }));
    });
}

TEST(Run, AMartyrsGiftOutlastsAnEscape) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        RoundActor* martyr = first(NodeType::group)->getActor();
        martyr->addCharactor(trait::kDyingGift);
        startFight(driver, party);
        waitForOrders(driver);
        // The blow is dealt directly, between two orders, and the pause lets the death and its
        // gift play out before the battle is broken off.
        formation().handleDamage(martyr, {100000});
        driver.wait(3);
        Explorer::scene().onBattleStop(EBattleResult::Escaped);
        ASSERT_EQ(mapModel().getMonsterCount(false), 1);
        // The gift is kept as a trait id in the survivor's node on the map, not just on its actor.
        // That is how it is still there after the battle is over.
        EXPECT_EQ(first(NodeType::group)->getOptionStr(), std::to_string(trait::kDoubleDamage));
    });
}

TEST(Run, RunningAwayIsADrawFromTheThirdRoundOn) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        startFight(driver, party);
        // The current actor is cleared and the round is set by hand, so that each try starts
        // alike. The draw is fixed for the one tap, and the result is read from whether the battle
        // is still on.
        const auto tryToFlee = [&](int round, int draw) {
            control().setControlActor(nullptr, false);
            control().setRoundCount(round);
            random::setSource([draw] { return draw; });
            driver.tap("taopao");
            random::setSource({});
            return !Explorer::scene().isBattleStarted();
        };
        // Before the third round even the best draw, 0, does not help. In the third the highest
        // draw fails and the lowest succeeds. The try that succeeds has to come last, since it
        // ends the battle.
        EXPECT_FALSE(tryToFlee(2, 0));
        EXPECT_FALSE(tryToFlee(3, random::kMax));
        EXPECT_TRUE(tryToFlee(3, 0));
    });
}

TEST(Run, APursuerLetsNobodyRunAway) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        first(NodeType::group)->getActor()->addCharactor(trait::kPursuer);
        startFight(driver, party);
        control().setControlActor(nullptr, false);
        // Round 3 and a draw of 0 are what let the party get away in the test before this one.
        // Here the pursuer is what makes the difference.
        control().setRoundCount(3);
        random::setSource([] { return 0; });
        driver.tap("taopao");
        random::setSource({});
        EXPECT_TRUE(Explorer::scene().isBattleStarted());
    });
}

TEST(Run, AFallenPartyIsRevivedForGemsAndFightsOn) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        const int gems = profile().getResource(enumResourceType::Gem);
        startFight(driver, party);
        party.loseBattle();
        const Node* panel = Driver::find("DeadAllPanel");
        EXPECT_EQ(panel->getLocalZOrder(), 24);
        const Node* price = panel->require("Node_price")->getChildren().front();
        const Node* gem = price->getChildren().at(0);
        const Node* amount = price->getChildren().at(1);
        // The price is the cost of reviving one hero times the size of the party. The same sum is
        // later compared with what was taken from the gems.
        EXPECT_EQ(screen::textOf(*amount), std::to_string(kPartySize * PlayerManager::getMapReviveGem(1, 0)));
        EXPECT_FLOAT_EQ(gem->getBoundingBox().size.width, 50);
        // The gem and the amount are centred as a pair, 66 points from start to start, in whole
        // numbers. An amount 40.8 wide counts as 40, and 106 / 2 gives 53. The gem starts at -53
        // and the amount at 13.
        const int halfPrice = (static_cast<int>(amount->getContentSize().width) + 66) / 2;
        EXPECT_EQ(gem->getPositionX(), static_cast<float>(-halfPrice));
        EXPECT_EQ(amount->getPositionX() - gem->getPositionX(), 66);
        for (const Node* part : {gem, amount}) {
            EXPECT_EQ(part->getAnchorPoint(), anchor::kLeft);
            EXPECT_EQ(part->getPositionY(), 0);
        }
        EXPECT_EQ(static_cast<const Label*>(amount)->getTextColor(), (Color{232, 210, 156}));
        EXPECT_EQ(static_cast<const Label*>(amount)->getFontSize(), 24);
        expectThinBlackTitles({"LC_btn_dead", "LC_btn_revive"});
        driver.tap("LC_btn_revive");
        EXPECT_EQ(profile().getResource(enumResourceType::Gem),
                  gems - kPartySize * PlayerManager::getMapReviveGem(1, 0));
        EXPECT_EQ(Explorer::scene().livingOf(EnumCampMask::HeroMask).size(), 4u);
        EXPECT_EQ(control().getPlayerAction(), PlayerAction::Idle);

        // The lost fight has left the group on the map, so the revived party can meet it again,
        // win and go home with the level cleared.
        startFight(driver, party);
        party.winBattle();
        driver.tap("btn_gohome");
        expectSettlement(driver, enumMissionState::Won);
    });
}

// ---- The ends of a run

TEST(Run, EndsWhenTheFallenAreLeft) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        startFight(driver, party);
        party.loseBattle();
        driver.tap("LC_btn_dead");
        expectSettlement(driver, enumMissionState::Lost);
    });
}

TEST(Run, EndsAtOnceWhenTheLevelHasNoDoor) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        // The loading is started directly, as there is no door for the party to come out of and no
        // map to wait for. The run has to go straight to the settlement, and the missing door has
        // to be reported as a problem.
        chooseParty(addTestLevel({{"<||>"}}, Goal::FindExit));
        Loading::gotoLoadingScene(JUMP_NEW_RUN);
        EXPECT_TRUE(driver.waitFor("SettlementScene"));
        EXPECT_FALSE(driver.takeProblems().empty());
    });
}

TEST(Run, EndsInARetreatOnlyWithTheScrollTicked) {
    for (const bool ticked : {false, true}) {
        playLevel(kOneFight, Goal::ClearAll, [ticked](Driver& driver, Explorer&) {
            give(item::kRetreatScroll, 1);
            driver.tap("huicheng");
            // The scroll's box and its words sit a little lower than in the plain confirmation, the words nearer, but
            // never on the box.
            const RefPtr<YesNoDialog> plain = YesNoDialog::create();
            const Node* box = Driver::find("CheckBox");
            const Node* words = Driver::find("LC_text_pass_des");
            EXPECT_EQ(box->getPosition(), plain->require("CheckBox")->getPosition() - Vec2(0, 3));
            const Vec2 shifted = plain->require("LC_text_pass_des")->getPosition() - Vec2(15, 3);
            EXPECT_EQ(words->getPositionY(), shifted.y);
            // The words stand 15 points nearer than in the plain dialog, but they may be pushed
            // further to the right where that would bring them onto the box. The next check sets
            // the limit.
            EXPECT_GE(words->getPositionX(), shifted.x);
            EXPECT_GE(words->getBoundingBox().minX(), box->getBoundingBox().maxX() + kit::kCheckBoxGap - 1);
            // The box is tapped just when its state is not the wanted one, so the test does not
            // depend on how the dialog first sets it.
            if (Driver::find<CheckBox>("CheckBox")->isSelected() != ticked) driver.tap("CheckBox");
            driver.tap("LC_yes_btn");
            // With the tick the scroll is spent and the run counts as a retreat. Without it the
            // scroll stays in the bag and the run counts as given up.
            EXPECT_EQ(countInBag(item::kRetreatScroll), ticked ? 0 : 1);
            expectSettlement(driver, ticked ? enumMissionState::Retreated : enumMissionState::GaveUp);
        });
    }
}

// The name starts where the ribbon indents it, unless the round button over the ribbon's end reaches further: then it
// keeps clear of the button's frame, on a wide screen and on a narrow one where the ribbon shrinks and the button not.
TEST(Run, TheTitleNamesTheLevelInPlainTypeClearOfTheButtonAndPutsTheShareAfterIt) {
    for (const Size window : {Size{1363, 768}, Size{1024, 768}}) {
        DriverOptions options;
        options.frameSize = window;
        playGame(
            [window](Driver& driver) {
                enterCastle(driver);
                Explorer party(driver);
                party.setOut(addTestLevel(kOneFight, Goal::ClearAll, 1));
                const auto* share = Driver::find<Text>("discoveryPercent");
                ASSERT_NE(share, nullptr);
                const Node* title = share->getParent();
                // The name is the first label among the children of the ribbon. It has no name to
                // search by, so it is found by its type.
                const auto name = std::ranges::find_if(
                    title->getChildren(), [](Node* child) { return dynamic_cast<Label*>(child) != nullptr; });
                ASSERT_NE(name, title->getChildren().end());
                const auto* label = static_cast<const Label*>(name->get());
                EXPECT_GE(label->getPositionX(), 40) << window.width;
                EXPECT_EQ(label->getPositionY(), title->getContentSize().height / 2);
                EXPECT_EQ(label->getAnchorPoint(), anchor::kLeft);
                EXPECT_EQ(label->getStyle().color, colors::kWhite);
                EXPECT_EQ(label->getStyle().outline, 0);
                const Rect ink = label->getWorldTransform().apply(label->getInkBox());
                // The title may be scaled, so the size of the letters on the screen is worked out
                // first. The gap to the button has to be at least 0.4 of that size, and so it
                // shrinks with the ribbon.
                const float size = label->getFontSize() * title->getScale();
                EXPECT_GE(ink.minX() - Driver::find("huicheng")->getWorldBox().maxX(), 0.4f * size) << window.width;
                // The share follows ten points after the name, on a whole point. A name that
                // starts at 40 and is 120.6 wide ends at 160.6, which is cut to 160, so the share
                // stands at 170.
                EXPECT_EQ(share->getPositionX(),
                          std::trunc(std::trunc(label->getBoundingBox().size.width + label->getPositionX()) + 10));
                EXPECT_EQ(share->getPositionY(), label->getPositionY());
            },
            options);
    }
}

// Exploring shows share after share, and none of them makes a glyph in the middle of a walk.
TEST(Run, TheExploredShareHasItsGlyphsMadeBeforeTheLevel) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver&, Explorer&) {
        auto* share = Driver::find<Text>("discoveryPercent");
        ASSERT_NE(share, nullptr);
        const std::size_t made = glyphPicturesMade();
        // Between them these shares bring up nine different digits and the percent sign. If one
        // had not been prepared before the level, the number of glyph pictures would rise.
        for (const char* shown : {"7%", "38%", "49%", "56%", "100%"}) {
            share->setString(shown);
            prepareGlyphsOf(*share);
        }
        EXPECT_EQ(glyphPicturesMade(), made);
    });
}

TEST(Run, APartyFigureMakesWayOnlyForALongCaption) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver&, Explorer&) {
        MapControlDialog* hud = CastleUIManager::sharedInstance()->getMapControlDialog();
        ASSERT_NE(hud, nullptr);
        const Node* caption = hud->require("LC_Text_luck");
        // The figures are placed by refreshHeroInfo(), so the long caption has to be set before it
        // is called.
        hud->setText("LC_Text_luck", "A caption far too long for its place");
        hud->refreshHeroInfo();
        const Node* luck = hud->require("value_luck");
        EXPECT_EQ(luck->getPositionX(), caption->getPositionX() + caption->getContentSize().width + 7);
        EXPECT_GE(hud->require("LC_Text_challenge")->getPositionX(),
                  luck->getPositionX() + luck->getContentSize().width + 7)
            << "the next caption makes way for the figure in its turn";
        const Node* trap = hud->require("LC_Text_trap");
        // The figure stands at 280 or 7 points after its caption, whichever is further right. A
        // caption that starts at 100 and is 60 wide ends at 160, and 167 is less than 280, so the
        // figure stays.
        EXPECT_EQ(hud->require("value_trap")->getPositionX(),
                  std::max(280.f, trap->getPositionX() + trap->getContentSize().width + 7))
            << "a figure clear of its caption keeps its place";
    });
}

// On a narrow screen the HUD's layout is fitted to it, and neither the HUD as a whole nor the retreat question is
// shrunk by the screen fit.
TEST(Run, OnANarrowScreenTheHudAndTheRetreatQuestionKeepTheirScale) {
    DriverOptions narrow;
    narrow.frameSize = {1024, 768};
    playGame(
        [](Driver& driver) {
            enterCastle(driver);
            Explorer party(driver);
            party.setOut(addTestLevel(kOneFight, Goal::ClearAll, 1));
            const float fit = ui().getScaleFactor();
            // The fit has to be well below 1 on this screen. At a fit near 1, a HUD that was
            // wrongly shrunk would look the same as one that was not.
            ASSERT_LT(fit, 0.8f);
            const Node* hud = Explorer::scene().getChildByTag(400);
            EXPECT_FLOAT_EQ(hud->getScale(), 1);
            EXPECT_EQ(hud->getAnchorPoint(), anchor::kBottomLeft);
            EXPECT_EQ(Explorer::scene().getFirstOne(false)->getParent()->getLocalZOrder(), 0);

            driver.tap("huicheng");
            const Node* question = Explorer::scene().getChildByTag(241);
            ASSERT_NE(question, nullptr);
            EXPECT_FLOAT_EQ(question->getScale(), 1);
        },
        narrow);
}

TEST(Run, EndsByTheCornerButtonOnceEnoughIsExplored) {
    playLevel({{"<|main_door|", "||", "||>"}}, Goal::Discovery, [](Driver& driver, Explorer& party) {
        // The level has three rooms, and at 2000 the party has seen two of them. Two thirds are
        // rounded to 67%, which is not yet enough for the goal.
        party.walkTowards(2000);
        EXPECT_EQ(driver.textOf("discoveryPercent"), "67%");
        EXPECT_FALSE(driver.sees("complete"));
        party.walkTowards(3000);
        // Seeing the third room brings up the panel. Once it is closed, the corner offers
        // "complete" in place of "huicheng", and the player chooses when to leave.
        driver.tap("btn_continue");
        EXPECT_FALSE(driver.sees("huicheng"));
        driver.tap("complete");
        expectSettlement(driver, enumMissionState::Won);
    });
}

TEST(Run, TheCornerOffersGoingHomeOnlyForAWonMission) {
    playLevel({{"<|main_door|", "||>"}}, Goal::Discovery, [](Driver& driver, Explorer& party) {
        party.walkTowards(3000);
        driver.tap("btn_continue");
        ASSERT_TRUE(driver.sees("complete"));
        // The state of the mission is changed by hand with the level fully explored. The corner
        // must go by that state and not by the share explored. checkGoHomeBtn() has to be called
        // each time, and it has to work in both directions.
        profile().setMissionStatus(enumMissionState::Playing);
        Driver::find<ScrollMapScene>("ScrollMapScene")->checkGoHomeBtn();
        EXPECT_FALSE(driver.sees("complete"));
        EXPECT_TRUE(driver.sees("huicheng"));
        profile().setMissionStatus(enumMissionState::Won);
        Driver::find<ScrollMapScene>("ScrollMapScene")->checkGoHomeBtn();
        EXPECT_FALSE(driver.sees("huicheng"));
        driver.tap("complete");
        expectSettlement(driver, enumMissionState::Won);
    });
}

TEST(Run, EndsAtTheJailsExit) {
    playGame([](Driver& driver) {
        enterCastle(driver, 9);
        Explorer party(driver);
        party.setOut(level::kJails.front(), 20);
        ScrollMapNode* exit = first(NodeType::exit_door);
        // The exit is walked to and touched in two steps. The touch ends the run, so there is no
        // map left on which the party could settle afterwards.
        ASSERT_TRUE(party.goTo(exit));
        party.touch(exit);
        expectSettlement(driver, enumMissionState::Won);
    });
}

TEST(Run, ARandomLevelIsClearedFromItsDoor) {
    playGame([](Driver& driver) {
        enterCastle(driver, 13);
        Explorer party(driver);
        party.setOut(13, 8);
        const auto openTask = [] { return profile().getMissionStatus() != enumMissionState::Won; };
        // One lever may stand behind the other's door.
        for (int round = 0; round < 2; ++round) {
            for (ScrollMapNode* lever : nodesOfType(NodeType::controller)) party.use(lever);
        }
        // The loop goes over a copy of the container, because fights and pick-ups change the lists
        // of nodes while the party walks.
        for (const auto& [key, nodes] : std::map(mapModel().getDungeonContainer())) {
            for (ScrollMapNode* node : nodes) {
                // A node from the copy may have been removed since, so it is looked up in the live
                // list of its floor before the party goes there. The state of the mission is asked
                // first, so the walking stops once the goal is met.
                if (openTask() && contains(mapModel().getNodes(key), node)) party.goTo(node);
            }
        }
        EXPECT_FALSE(openTask());
    });
}

}  // namespace
