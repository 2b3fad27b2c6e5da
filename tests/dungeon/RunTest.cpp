// Whole runs, played through the dungeon screen.

#include <algorithm>

#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "config/ids/Items.h"
#include "config/ids/Levels.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"

using namespace engine;
using namespace dungeon;
using namespace play;

namespace {

using Goal = enumLevelCompleteType;
using Floors = std::vector<std::vector<std::string>>;

const Floors kOneFight = {{"<|main_door|", "|group(20000:20100)|", "||>"}};

void playLevel(const Floors& floors, Goal goal, const std::function<void(Driver&, Explorer&)>& script,
               int unlockLevel = 1) {
    playGame([&](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addTestLevel(floors, goal, unlockLevel));
        script(driver, party);
    });
}

ScrollMapNode* first(NodeType type) {
    return nodesOfType(type).at(0);
}

void give(int unitId, int count) {
    inventory().tryAddItemGO(ItemGameObject::create(ItemObject::create(unitId, count)), ContainerBag);
}

void startFight(Driver& driver, Explorer& party) {
    party.walkTowards(first(NodeType::group)->getPositionX());
    driver.waitUntil([] { return control().isInBattle(); }, "the battle");
}

void expectSettlement(Driver& driver, enumMissionState outcome) {
    driver.waitUntil([] { return !mapModel().getMainScene(); }, "the run to end");
    EXPECT_EQ(profile().getMissionStatus(), outcome);
    driver.waitFor("SettlementScene");
}

// ---- Exploring

TEST(Run, WallsAndLockedDoorsStopThePartyUntilTheLeverIsPulled) {
    playLevel({{"<|main_door|controller(1)", "control_door(1)|barrier|>"}}, Goal::FindExit,
              [](Driver& driver, Explorer& party) {
                  party.walkTowards(-500);
                  EXPECT_NEAR(Explorer::partyX(), 80, 13);
                  EXPECT_FALSE(Driver::find<Button>("Button_left")->isEnabled());

                  ScrollMapNode* door = first(NodeType::control_door);
                  party.walkTowards(5000);
                  party.touch(door);
                  party.walkTowards(5000);
                  EXPECT_LT(Explorer::partyX(), door->getPositionX());
                  EXPECT_TRUE(driver.sees("=Bolted"));

                  party.use(first(NodeType::controller));
                  party.walkTowards(5000);
                  party.touch(door);
                  party.walkTowards(5000);
                  EXPECT_NEAR(Explorer::partyX(), first(NodeType::barrier)->getPositionX() - 80, 13);
                  EXPECT_NEAR(Explorer::scene().getFirstOne(false)->getWorldPosition().x, winSize().width / 2, 1);
              });
}

TEST(Run, StairsAndPortalsLeadToTheirPartners) {
    const Floors floors = {{"<|main_door|up_door", "portal(1)|barrier|portal(1)", "portal(2)||>"},
                           {"<||down_door", "||>"},
                           {"<||", "|portal(2)|>"}};
    playLevel(floors, Goal::FindExit, [](Driver&, Explorer& party) {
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

TEST(Run, EveryKindOfDeviceIsUsedOnce) {
    const Floors floors = {
        {"<|main_door|", "chest(204)|box(401)|pack(501)", "statue(301)|dump(701)|trap(601)", "trap(601)||>"}};
    playLevel(floors, Goal::FindExit, [](Driver&, Explorer& party) {
        for (const NodeType type :
             {NodeType::chest, NodeType::box, NodeType::pack, NodeType::statue, NodeType::dump, NodeType::trap}) {
            ScrollMapNode* device = first(type);
            party.use(device);
            EXPECT_TRUE(device->getIsUsed() && !device->getTouchEnable()) << static_cast<int>(type);
        }
        EXPECT_EQ(control().getBlessCount(enumBless::Attack), 1);

        const ScrollMapNode* unseen = nodesOfType(NodeType::trap).back();
        party.walkTowards(6000);
        EXPECT_TRUE(unseen->getIsUsed());
        EXPECT_NEAR(Explorer::partyX(), unseen->getPositionX() - 80, 13) << "a sprung trap halts the party";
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
        ScrollMapNode* barrier = map.createMapNode(map.getDungeonType(), NodeType::barrier, 0, 0, 0, 0);
        barrier->setPositionX(Explorer::partyX() + 60);
        map.getWallByFloor(0, true)->setIsUsed(true);
        driver.hold("Button_right", 0.5f);
        driver.hold("Button_left", 0.1f);
        EXPECT_EQ(profile().getGold(), before + 70);
        EXPECT_TRUE(nodesOfType(NodeType::item).empty());
    });
}

TEST(Run, HeroesSwapPlacesFromTheHeadMenu) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        const HeroData* front = profile().getSelectedHeroList().front();
        driver.tap("select_hero_panel/slot_0");
        driver.tap("=Swap");
        driver.tap("select_hero_panel/slot_2");
        party.settle();
        EXPECT_EQ(front->getStandSlot(), 2);
        EXPECT_EQ(Explorer::scene().heroList[2], front->getActor());
    });
}

TEST(Run, OneFallenHeroIsRevivedFromItsHead) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer&) {
        RoundActor* front = Explorer::scene().getFirstOne(false);
        front->setDeathRes(0);
        for (int blows = 0; blows < 5 && !front->getIsDead(); ++blows) formation().handleDamage(front, {100000});
        driver.wait(3);
        ASSERT_EQ(Explorer::scene().livingOf(EnumCampMask::HeroMask).size(), 3u);

        driver.tap("select_hero_panel/slot_3");
        driver.tap("LC_yes_btn");
        EXPECT_TRUE(!front->getIsDead() && front->isVisibleInTree());
        EXPECT_EQ(Explorer::scene().heroList.back(), front);
        EXPECT_EQ(profile().getReviveHeroTime(), 1);
    });
}

TEST(Run, ALurkingPartyPassesMonstersUntilItDropsTheBlessing) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        presentation().blessHero(enumBless::Lurk, 1, true);
        party.walkTowards(2800);
        EXPECT_FALSE(Explorer::scene().isBattleStarted());

        driver.tap(Explorer::scene().getChildByTag(1000 + static_cast<int>(enumBless::Lurk)));
        driver.tap("dropBless");
        party.walkTowards(500);
        EXPECT_TRUE(Explorer::scene().isBattleStarted());
        EXPECT_EQ(control().getHeroFace(), EFaceOritation::Left);
    });
}

TEST(Run, AForgeServesThreeTimes) {
    playLevel({{"<|main_door|", "dump(706)||>"}}, Goal::FindExit, [](Driver& driver, Explorer& party) {
        EquipmentObject* piece = DropsManager::getFixLevelEquipment(16, IQUncommon, enumDropFrom::DFEvent, 0);
        inventory().tryAddItemGO(ItemGameObject::create(piece), ContainerBag);
        for (const int material : {item::kHide, item::kTimber, item::kOre}) give(material, 2);
        profile().addResource(enumResourceType::Water, 5000);
        profile().addResource(enumResourceType::Gem, 5000);

        const int waterAtFirst = profile().getResource(enumResourceType::Water);

        party.use(first(NodeType::dump));
        driver.tap("=Lv.16");
        driver.tap("LC_Button_forging");
        driver.tap("LC_Button_forging");
        EXPECT_EQ(driver.textOf("curLv_text"), "Lv.18");
        EXPECT_EQ(countInBag(item::kOre), 0);

        const int water = profile().getResource(enumResourceType::Water);
        const int gems = profile().getResource(enumResourceType::Gem);
        EXPECT_LT(water, waterAtFirst);
        driver.tap("LC_Button_forging");
        driver.tap("LC_yes_btn");
        driver.tap("LC_Button_forging");
        EXPECT_FALSE(driver.sees("LC_yes_btn"));
        EXPECT_EQ(driver.textOf("curLv_text"), "Lv.19");
        EXPECT_EQ(profile().getResource(enumResourceType::Water), water);
        EXPECT_LT(profile().getResource(enumResourceType::Gem), gems);
    });
}

TEST(Run, ANewRoomCanSpringAnEvent) {
    playGame([](Driver& driver) {
        enterCastle(driver, 12);
        Explorer party(driver);
        party.setOut(addTestLevel({{"<|main_door|", "||", "||>"}}, Goal::FindExit));
        random::setSource([] { return 0; });
        party.walkTowards(4000);
        random::setSource({});
        EXPECT_EQ(Explorer::scene().getcurrentRoom(), 1);
        ASSERT_TRUE(driver.sees("QuestionDialog"));
        EXPECT_FALSE(driver.sees("QuestionDialog/btnClose"));
        party.settle();

        // An event without a row is reported, and an answer to it does nothing.
        Explorer::scene().triggerAccident(7999, true, -1);
        mapModel().setCurrentEventId(7999);
        notifications().post(msg::kSelectAnswer, Boxed<int>::create(0));
        EXPECT_EQ(driver.takeProblems().size(), 1u);
    });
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
            const int outside = mapModel().getMonsterCount(false);
            const std::size_t inside = mapModel().getNodes(hiddenKey).size();
            mapModel().createMonsterRuntime(first(NodeType::hide_door_out)->getCellId(), {20000}, false, 1);
            EXPECT_EQ(mapModel().getMonsterCount(false), outside);
            EXPECT_EQ(mapModel().getNodes(hiddenKey).size(), inside + 1);

            Explorer::scene().tryDirectBattle();
            party.settle();
            party.use(first(NodeType::hide_door_out));
            EXPECT_EQ(Explorer::scene().getcurrentFloor(), 0);
        },
        12);
}

// ---- Battles

TEST(Run, SmokeLeavesTheMonstersWhereTheyStood) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        give(item::kSmokeBomb, 1);
        startFight(driver, party);
        driver.waitUntil(
            [] { return control().getControlActor()->getRoundState() == enumRoundState::WaitingForPlayer; },
            "a hero's turn");
        driver.tap("taopao");
        driver.tap("LC_yes_btn");
        party.settle();

        EXPECT_EQ(countInBag(item::kSmokeBomb), 0);
        ASSERT_EQ(mapModel().getMonsterCount(false), 2);
        for (const ScrollMapNode* monster : nodesOfType(NodeType::group))
            EXPECT_TRUE(monster->getActor()->isVisibleInTree());

        startFight(driver, party);
        party.winBattle();
        EXPECT_EQ(mapModel().getMonsterCount(false), 0);
    });
}

TEST(Run, RunningAwayIsADrawFromTheThirdRoundOn) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        startFight(driver, party);
        const auto tryToFlee = [&](int round, int draw) {
            control().setControlActor(nullptr, false);
            control().setRoundCount(round);
            random::setSource([draw] { return draw; });
            driver.tap("taopao");
            random::setSource({});
            return !Explorer::scene().isBattleStarted();
        };
        EXPECT_FALSE(tryToFlee(2, 0));
        EXPECT_FALSE(tryToFlee(3, random::kMax));
        EXPECT_TRUE(tryToFlee(3, 0));
    });
}

TEST(Run, AFallenPartyIsRevivedForGemsAndFightsOn) {
    playLevel(kOneFight, Goal::ClearAll, [](Driver& driver, Explorer& party) {
        const int gems = profile().getResource(enumResourceType::Gem);
        startFight(driver, party);
        party.loseBattle();
        driver.tap("LC_btn_revive");
        EXPECT_EQ(profile().getResource(enumResourceType::Gem),
                  gems - kPartySize * PlayerManager::getMapReviveGem(1, 0));
        EXPECT_EQ(Explorer::scene().livingOf(EnumCampMask::HeroMask).size(), 4u);
        EXPECT_EQ(control().getPlayerAction(), PlayerAction::Idle);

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

TEST(Run, EndsInARetreatOnlyWithTheScrollTicked) {
    for (const bool ticked : {false, true}) {
        playLevel(kOneFight, Goal::ClearAll, [ticked](Driver& driver, Explorer&) {
            give(item::kRetreatScroll, 1);
            driver.tap("huicheng");
            if (Driver::find<CheckBox>("CheckBox")->isSelected() != ticked) driver.tap("CheckBox");
            driver.tap("LC_yes_btn");
            EXPECT_EQ(countInBag(item::kRetreatScroll), ticked ? 0 : 1);
            expectSettlement(driver, ticked ? enumMissionState::Retreated : enumMissionState::GaveUp);
        });
    }
}

TEST(Run, EndsByTheCornerButtonOnceEnoughIsExplored) {
    playLevel({{"<|main_door|", "||", "||>"}}, Goal::Discovery, [](Driver& driver, Explorer& party) {
        party.walkTowards(2000);
        EXPECT_EQ(driver.textOf("discoveryPercent"), "67%");
        EXPECT_FALSE(driver.sees("complete"));
        party.walkTowards(3000);
        driver.tap("btn_continue");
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
        for (const auto& [key, nodes] : std::map(mapModel().getDungeonContainer())) {
            for (ScrollMapNode* node : nodes) {
                if (openTask() && contains(mapModel().getNodes(key), node)) party.goTo(node);
            }
        }
        EXPECT_FALSE(openTask());
    });
}

}  // namespace
