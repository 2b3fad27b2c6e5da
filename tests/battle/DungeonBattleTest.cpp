#include <set>

#include "app/HueHelper.h"
#include "battle/BattleServices.h"
#include "battle/view/RoundBattleDialog.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "engine/text/Font.h"
#include "model/ItemObject.h"
#include "storage/KeyValueDAO.h"
#include "tests/play/BattleErrands.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/play/Overlaps.h"
#include "tests/play/Screen.h"
#include "tests/play/TownErrands.h"
#include "tests/support/PlayFixture.h"
#include "ui/UiKit.h"

namespace {

using battle::control;

void meetMonsters(play::Driver& driver) {
    play::enterCastle(driver);
    play::enterDungeon(driver, 1);
    play::springAmbush(driver);
}

void winByTouch(play::Driver& driver) {
    for (int turn = 0; turn < 200 && play::waitForOrders(driver); ++turn) play::giveOrders(driver);
    driver.waitUntil([] { return control().getPlayerAction() == PlayerAction::Idle; },
                     "the party to be back on the map");
    EXPECT_TRUE(battle::world()->enemyList.empty());
    EXPECT_FALSE(battle::world()->livingOf(EnumCampMask::HeroMask).empty());
}

std::string describeFighters() {
    std::string text = engine::formatText("round %d\n", control().getRoundCount());
    for (const RoundActor* actor : battle::world()->everyone()) {
        if (!actor->getIsDead())
            text += engine::formatText("%d %.1f %s\n", actor->getUnitID(), actor->getCurrentHP(), actor->getBuffStr());
    }
    return text + engine::formatText("%d acts", control().getControlActor()->getUnitID());
}

// The words of the banner of every skill, called out by a monster from either side, while they are read: none
// touches a button of the upper corners or the icon of the run's curse, which stands at the banners' height, as the
// banner comes to rest or as it drifts to the middle.
std::set<std::string> bannersUnderButtons(play::Driver& driver) {
    const auto upperButtons = [] {
        std::vector<engine::Rect> boxes = BattleUIManager::shownButtons();
        std::erase_if(boxes, [](const engine::Rect& box) { return box.midY() < engine::winSize().height / 2; });
        return boxes;
    };
    std::set<std::string> faults;
    for (int id = 0; id < 1000; ++id) {
        const skillConfigInfo* row = GameData::getSkillInfoFromMap(id);
        if (!row) continue;
        const std::string name = battle::localized(row->local_name, row->name);
        for (const bool fromLeft : {false, true}) {
            battle::presentation().showSkillName(name, fromLeft, EnumCampMask::EnemyMask);
            for (int frame = 0; frame < 60 * 3; ++frame) {
                driver.step();
                for (const engine::Node* words : play::screen::visibleNodes()) {
                    const auto* label = dynamic_cast<const engine::Label*>(words);
                    if (!label || !words->getParent() || words->getParent()->getTag() != 502 ||
                        words->getDisplayedOpacity() == 0)
                        continue;
                    for (const engine::Rect& button : upperButtons()) {
                        if (words->getWorldBox().intersects(button))
                            faults.insert(engine::formatText("\"%s\" from the %s under the button at %.0f, %.0f", name,
                                                             fromLeft ? "left" : "right", button.minX(),
                                                             button.minY()));
                    }
                }
            }
        }
    }
    return faults;
}

// Whatever a fight shows while it is under way, the names of its skills, its trait banners and the words over its
// fighters, none lies under a button of the corners or under another's words, in any window. A run of the harder modes
// carries its curse, whose icon stands at the banners' height.
TEST(DungeonBattle, ShowsNoWordsUnderAButtonOrOneAnother) {
    const struct {
        const char* language;
        engine::Size window;
    } cases[] = {
        {"jp", {1363, 768}}, {"de", {1024, 768}}, {"fr", {1792, 768}}, {"de", {1363, 768}}, {"de", {1792, 768}}};
    for (const auto& [language, window] : cases) {
        SCOPED_TRACE(language);
        play::DriverOptions options;
        options.language = language;
        options.frameSize = window;
        playGame(
            [](play::Driver& driver) {
                play::enterCastle(driver);
                play::enterDungeon(driver, 1);
                control().addBless(enumBless::Curse, 1, false, false);
                driver.find<ScrollMapScene>("ScrollMapScene")->updateBlessIcon();
                play::springAmbush(driver);
                ASSERT_TRUE(play::waitForOrders(driver));
                EXPECT_THAT(bannersUnderButtons(driver), testing::IsEmpty());

                std::set<std::string> faults;
                for (int frame = 0; frame < 60 * 90 && control().isBattleRunning(); ++frame) {
                    const RoundActor* actor = control().getControlActor();
                    if (actor && actor->getRoundState() == enumRoundState::WaitingForPlayer) play::giveOrders(driver);
                    driver.step();
                    if (frame % 3 != 0) continue;
                    const std::vector<engine::Node*> nodes = play::screen::visibleNodes();
                    for (const std::string& fault : play::screen::textsUnderPictures(nodes)) faults.insert(fault);
                    for (const auto& overlap : play::screen::overlappingTexts(nodes)) faults.insert(overlap.describe());
                }
                EXPECT_THAT(faults, testing::IsEmpty());
            },
            options);
    }
}

// When a hero's turn comes, the panel frames a skill that it can use, where it has one, and never one behind a padlock
// that the hero chose from another place or that has no target now.
TEST(DungeonBattle, AHerosTurnFramesASkillItCanUse) {
    playGame([](play::Driver& driver) {
        meetMonsters(driver);
        int turns = 0;
        for (int turn = 0; turn < 60 && play::waitForOrders(driver); ++turn, ++turns) {
            const RoundActor& hero = *control().getControlActor();
            const auto usable = [](SkillData* skill) {
                return skill && !skill->isExchange() && skill->getIsCanUse(battle::world()) == SkillUsability::Usable;
            };
            if (std::ranges::any_of(hero.getSkillVector(), usable)) {
                EXPECT_TRUE(usable(hero.getSelectedSkill()))
                    << hero.getUnitID() << " framed "
                    << (hero.getSelectedSkill() ? hero.getSelectedSkill()->getSkillId() : 0);
            }
            play::giveOrders(driver);
        }
        EXPECT_GT(turns, 3);
    });
}

// The name of a skill belongs to the turn that used it: once a hero's turn has begun, no banner of the fighter before
// is still up under the line that names the hero, waiting to be read as the hero's.
TEST(DungeonBattle, ASkillsBannerIsGoneWhenTheNextHerosTurnBegins) {
    playGame([](play::Driver& driver) {
        meetMonsters(driver);
        int outlived = 0;
        int turns = 0;
        for (int turn = 0; turn < 40 && play::waitForOrders(driver); ++turn) {
            driver.wait(0.4f);
            ++turns;
            for (const engine::Node* banner : play::screen::visibleNodes()) {
                if (banner->getTag() == 502 && banner->getDisplayedOpacity() > 0) ++outlived;
            }
            play::giveOrders(driver);
        }
        EXPECT_GT(turns, 3);
        EXPECT_EQ(outlived, 0);
    });
}

TEST(DungeonBattle, IsWonByTouchAtEitherSpeed) {
    for (const bool fast : {false, true}) {
        playGame([fast](play::Driver& driver) {
            meetMonsters(driver);
            KeyValueDAO::saveIntValue("2xSpeed", 1);
            if (fast) driver.tap("RoundBattleDialog/Button_sudu");
            EXPECT_EQ(engine::scheduler().getTimeScale(), fast ? 2 : 1);
            winByTouch(driver);
        });
    }
}

// The loading screen reads the fighters and the effects that their skills, their deaths and their buffs show, so
// that no blow waits for a file.
TEST(DungeonBattle, ShowsOnlyAnimationsLoadedBeforeTheDungeon) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        play::Explorer party(driver);
        party.setOut(play::addTestLevel({{"<|main_door|", "|group(20000:20100:20200:20300)|>"}},
                                        enumLevelCompleteType::ClearAll));
        const std::size_t loadedBefore = engine::armatures().getLoadsAtOnce();
        party.walkTowards(play::first(dungeon::NodeType::group)->getPositionX());
        driver.waitUntil([] { return control().isBattleRunning(); }, "the battle");
        control().setIsAutoFight(true);
        int rounds = 0;
        driver.waitUntil(
            [&rounds] {
                rounds = std::max(rounds, control().getRoundCount());
                return !control().isInBattle();
            },
            "the battle to end", 600);
        driver.wait(3);
        EXPECT_GT(rounds, 1);
        EXPECT_EQ(engine::armatures().getLoadsAtOnce(), loadedBefore);
    });
}

// And it makes the glyphs of the monsters' names, as the panel names them, and of the skills that they call out.
TEST(DungeonBattle, NamesItsMonstersAndTheirSkillsWithGlyphsMadeBeforeTheDungeon) {
    playGame([](play::Driver& driver) {
        constexpr int kMonster = 20300;
        play::enterCastle(driver);
        play::Explorer party(driver);
        party.setOut(play::addTestLevel({{"<|main_door|", "|group(20300)|>"}}, enumLevelCompleteType::ClearAll));
        const actorConfigInfo* unit = GameData::getActorInfoFromMap(kMonster);
        ASSERT_NE(unit, nullptr);
        const std::size_t made = engine::glyphPicturesMade();
        RoundBattleDialog::prepareGlyphs({battle::localized(unit->local_name, unit->name) +
                                          ConfigManager::sharedInstance()->getMonsterCharactor(unit->type)});
        for (const int id : text::splitInts(unit->skill)) {
            const skillConfigInfo* skill = GameData::getSkillInfoFromMap(id);
            ASSERT_NE(skill, nullptr);
            kit::label(battle::localized(skill->local_name, skill->name), 30)->prepareGlyphs();
        }
        EXPECT_EQ(engine::glyphPicturesMade(), made);
    });
}

TEST(DungeonBattle, GoesOnAfterTheGameWasClosed) {
    constexpr char kNote[] = "fightersAtExit";
    const TempFolder save;
    playGame(save, [&](play::Driver& driver) {
        meetMonsters(driver);
        for (int turn = 0; turn < 2 && play::waitForOrders(driver); ++turn) play::giveOrders(driver);
        ASSERT_TRUE(play::waitForOrders(driver));
        KeyValueDAO::saveValue(kNote, describeFighters());
    });
    playGame(save, [&](play::Driver& driver) {
        play::resumeGame(driver, "ScrollMapScene");
        driver.waitUntil([] { return control().isBattleRunning(); }, "the battle to resume");
        EXPECT_EQ(describeFighters(), KeyValueDAO::loadValue(kNote));
        winByTouch(driver);
    });
}

TEST(DungeonBattle, LootLandsBetweenTheWallsAndShowsOnceItHasLanded) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        play::enterDungeon(driver, 1);
        const MapManager& map = dungeon::mapModel();
        const int floor = play::Explorer::scene().getCurrentFloorLayer()->getFloorIndex();
        const engine::Node* wall = map.getWallByFloor(floor, true);
        const auto before = map.getNodes(floor);

        BattleUIManager::Loot loot;
        for (int i = 0; i < 3; ++i) loot.push_back(ItemObject::create(item::kEmber, 1));
        battle::presentation().dropItems(wall->getWorldPosition(), loot);

        std::vector<const ScrollMapNode*> dropped;
        for (ScrollMapNode* node : map.getNodes(floor)) {
            if (!engine::contains(before, node)) dropped.push_back(node);
        }
        ASSERT_EQ(dropped.size(), loot.size());
        for (const ScrollMapNode* node : dropped) {
            EXPECT_GT(node->getPositionX(), wall->getPositionX());
            EXPECT_FALSE(node->isVisible());
        }
        driver.wait(1.5f);
        for (const ScrollMapNode* node : dropped) EXPECT_TRUE(node->isVisible());
    });
}

TEST(DungeonBattle, ARevivedHeroJoinsTheBackOfThePartyAndLooksLikeTheOthers) {
    playGame([](play::Driver& driver) {
        constexpr int kReviveEvent = 209;
        play::enterCastle(driver);
        play::enterDungeon(driver, 1);
        BattleUIManager::Loot loot;
        const auto revive = [&] { return battle::presentation().triggerEvent(kReviveEvent, nullptr, loot, 1, {}); };
        EXPECT_FALSE(revive()) << "nobody has fallen";

        RoundActor* leader = battle::world()->heroList.front();
        leader->setDeathRes(0);
        battle::formation().handleDamage(leader, {1000000});
        driver.wait(2);
        ASSERT_EQ(leader->getParent(), nullptr);

        EXPECT_TRUE(revive());
        driver.wait(2);
        EXPECT_NE(leader->getParent(), nullptr);
        EXPECT_EQ(leader->getStandingSlot(), battle::kBackSlot);
        EXPECT_NEAR(leader->getCurrentHP(), 0.7f * leader->getMaxHP(), 1);
        EXPECT_FALSE(dungeon::profile().getHeroDataByGlobalID(leader->getGlobalID())->isDead());
        EXPECT_FALSE(play::Driver::sees("HpBar")) << "health bars belong to battles";
    });
}

// Four heroes and four monsters: the heads of the order strip slide in and move up with a spring, and none of them ever
// swings over another, so that no two lie on each other with a gap beside them.
TEST(DungeonBattle, TheOrderStripsHeadsNeverLieOnOneAnother) {
    play::DriverOptions options;
    options.language = "de";
    options.frameSize = {1792, 768};
    playGame(
        [](play::Driver& driver) {
            play::enterCastle(driver);
            play::Explorer party(driver);
            party.setOut(play::addTestLevel({{"<|main_door|", "|group(20000:20100:20200:20300)|>"}},
                                            enumLevelCompleteType::ClearAll));
            party.walkTowards(play::first(dungeon::NodeType::group)->getPositionX());
            driver.waitUntil([] { return control().isBattleRunning(); }, "the battle");
            ASSERT_EQ(battle::world()->everyone().size(), 8U);
            control().setIsAutoFight(true);
            int framesOverlapping = 0;
            float mostShared = 0;
            for (int frame = 0; frame < 60 * 120 && control().isInBattle(); ++frame) {
                driver.step();
                const engine::Node* strip = play::screen::find("aocaodiban");
                if (!strip) continue;
                // A head on its way out shrinks at once; the others keep their size.
                std::vector<engine::Rect> heads;
                for (const engine::Node* head : strip->getChildren()) {
                    if (!head->getUserObject<RoundActor>() || head->getScale() < 0.95f) continue;
                    // The ring behind the head is its widest part; a fallen fighter's mark lies within it.
                    engine::Rect ring = head->getWorldBox();
                    for (const engine::Node* part : head->getChildren()) {
                        if (part->getWorldBox().size.width > ring.size.width) ring = part->getWorldBox();
                    }
                    heads.push_back(ring);
                }
                std::ranges::sort(heads, {}, &engine::Rect::minX);
                float shared = 0;
                for (std::size_t i = 1; i < heads.size(); ++i)
                    shared = std::max(shared, heads[i - 1].maxX() - heads[i].minX());
                if (shared > 1) ++framesOverlapping;

                mostShared = std::max(mostShared, shared);
            }
            EXPECT_EQ(framesOverlapping, 0) << "two heads shared up to " << mostShared << " px";
        },
        options);
}

// A hardened ooze shares its kind's head and wears a hue: its head in the order strip wears it too, and the plain
// ooze's does not, so that the head beside the turn's name is the fighter's own.
TEST(DungeonBattle, EveryHeadOfTheOrderStripWearsItsBodysColours) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver);
        play::Explorer party(driver);
        party.setOut(play::addTestLevel({{"<|main_door|", "|group(20000:20010)|>"}}, enumLevelCompleteType::ClearAll));
        party.walkTowards(play::first(dungeon::NodeType::group)->getPositionX());
        driver.waitUntil([] { return control().isBattleRunning(); }, "the battle");
        control().setIsAutoFight(true);
        std::set<int> seen;
        for (int frame = 0; frame < 60 * 60 && control().isInBattle() && seen.size() < 2; ++frame) {
            driver.step();
            const engine::Node* strip = play::screen::find("aocaodiban");
            if (!strip) continue;
            for (const engine::Node* node : strip->getChildren()) {
                const auto* head = dynamic_cast<const engine::Sprite*>(node);
                const RoundActor* actor = node->getUserObject<RoundActor>();
                if (!head || !actor || actor->isOnHeroSide() || !seen.insert(actor->getUnitID()).second) continue;
                const bool hued =
                    HueHelper::findHue(
                        HueHelper::getInstance()->findHueVector(static_cast<unsigned>(actor->getOriginId())), head) !=
                    nullptr;
                EXPECT_EQ(hued, actor->getcurrentHue() != 0) << actor->getUnitID();
                EXPECT_EQ(head->getColor(), actor->getArmature()->getBodyColor()) << actor->getUnitID();
            }
        }
        EXPECT_EQ(seen, (std::set<int>{20000, 20010}));
    });
}

}  // namespace
