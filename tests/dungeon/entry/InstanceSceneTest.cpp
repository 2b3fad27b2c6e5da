#include <set>

#include "castle/heroes/WorkPlace.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/entry/LevelRules.h"
#include "dungeon/entry/SettlementScene.h"
#include "storage/KeyValueDAO.h"
#include "tests/castle/TownPlay.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

std::vector<int> rosterPlaces(const HeroList& team) {
    std::vector<int> places;
    for (HeroData* member : team) places.push_back(indexOf(profile().getRoster(), member));
    return places;
}

// Five heroes, the first four picked, then the fifth dropped on the front slot and the front one moved to the third:
// the team stands as heroes 2, 1, 0 and 4.
void pickFourAndSwapTheFifthIn(Driver& driver) {
    enterCastle(driver);
    profile().gainHero(10000, 1, 0);
    openRegionMap(driver);
    chooseLevel(driver, 1);
    pickFirstFour(driver);
    tapHead(driver, 4);
    driver.drag(*driver.locate("slot_0"), *driver.locate("slot_2"));
}

TEST(InstanceScene, SaysWhatIsMissingAndWhoMustStayAtHome) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        hero(0).setAppointStatus(AppointOutdoor);
        openRegionMap(driver);
        const auto isRefusedWith = [&](const char* key) { return driver.tap("Button_start") && isTold(key); };

        EXPECT_TRUE(isRefusedWith("needSelectDungeon"));
        driver.tap("shiyans");
        driver.tap("level_2");
        EXPECT_TRUE(isTold("levelNotEnought", 2));
        EXPECT_TRUE(isRefusedWith("needSelectDungeonLevel"));
        driver.tap("level_1");
        tapHead(driver, 0);
        EXPECT_TRUE(isToasted(busyRefusal(hero(0))));
        EXPECT_TRUE(profile().getPreparedHeroes().empty());
        EXPECT_TRUE(isRefusedWith("needFourHero"));
    });
}

// The wounded are sent to the inn and the ailing to the hospital, but while a building is still shut the player is
// told when it opens rather than sent to a locked door.
TEST(InstanceScene, SendsAHeroKeptAtHomeOnlyToABuildingThatIsOpen) {
    const int innOpens = PlayerManager::getBuildingUnlockLevel(building::kInn);
    const int hospitalOpens = PlayerManager::getBuildingUnlockLevel(building::kHospital);
    for (const bool open : {false, true}) {
        playGame([&](Driver& driver) {
            enterCastle(driver);
            ASSERT_LT(profile().getDiscoveryLv(), innOpens);
            for (int next = profile().getDiscoveryLv(); open && next < hospitalOpens; ++next) {
                profile().setUnLockLevel(next + 1);
                profile().setCompleteLevel(next);
            }
            hero(0).setCurrentHp(maxHp(hero(0)) * 0.19f);
            for (int trait = 201; trait <= 205; ++trait) hero(1).addCharactorById(trait);
            openRegionMap(driver);
            chooseLevel(driver, 1);
            tapHead(driver, 0);
            tapHead(driver, 1);
            if (open) {
                EXPECT_TRUE(isTold("heroHpNotEough", hero(0).getName()));
                EXPECT_TRUE(isTold("heroTooManyBadChara", hero(1).getName()));
            } else {
                EXPECT_TRUE(isTold("heroHurtInnNotOpen", hero(0).getName(), innOpens));
                EXPECT_TRUE(isTold("heroAilingHospitalNotOpen", hero(1).getName(), hospitalOpens));
            }
            EXPECT_TRUE(profile().getPreparedHeroes().empty());
        });
    }
}

TEST(InstanceScene, TheChallengeHelpOpensAtTheTouchAndTheBackButtonSwellsWhenPressed) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openRegionMap(driver);
        EXPECT_TRUE(Driver::find<Button>("btnClose")->isPressedZoomEnabled());
        chooseLevel(driver, 1);
        driver.press(*driver.locate("exp_info"));
        driver.wait(0.1f);
        EXPECT_NE(ui().getMainScene()->getChildByTag(tag::kCentredPanel), nullptr);
        driver.release();
    });
}

// On the narrowest screen the pointing hand's words for the level list leave the back button in sight, in every
// language.
TEST(InstanceScene, TheLevelHintLeavesTheBackButtonInSightOnANarrowScreen) {
    for (const char* language : {"cn", "zh", "en", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"}) {
        DriverOptions narrow;
        narrow.frameSize = {1024, 768};
        narrow.language = language;
        playGame(
            [language](Driver& driver) {
                enterCastle(driver);
                KeyValueDAO::saveIntValue("is_instance_tip_showed", 0);
                openRegionMap(driver);
                driver.tap("shiyans");
                driver.wait(1);
                const Node* words = Driver::find("tip_text");
                ASSERT_TRUE(words && words->getChildrenCount() == 1) << language;
                const Rect box = words->getChildren().front()->getWorldBox();
                EXPECT_FALSE(box.intersects(Driver::find("btnClose")->getWorldBox())) << language;
            },
            narrow);
    }
}

// The marks of an opened building keep off the words near them: the "new" badge of a row stands clear of the level's
// name, and the arrow over the laboratory, bobbing, never reaches the name plate of the temple above it.
TEST(InstanceScene, TheArrowAndTheNewBadgesKeepOffTheNamesOnANarrowScreen) {
    for (const char* language : {"de", "en", "kr"}) {
        DriverOptions narrow;
        narrow.frameSize = {1024, 768};
        narrow.language = language;
        playGame(
            [language](Driver& driver) {
                enterCastle(driver);
                openRegionMap(driver);
                driver.tap("shiyans");
                driver.wait(0.5f);
                int badges = 0;
                for (const Node* row : Driver::find<ListView>("LevelEntraceList")->getItems()) {
                    const Node* badge = row->getChildByName("newImg");
                    if (!badge) continue;
                    ++badges;
                    const auto* name = row->require<Text>("levelName")->getLabel();
                    const Rect ink = name->getWorldTransform().apply(name->getInkBox());
                    const float size = name->getFontSize() * ink.size.height / name->getInkBox().size.height;
                    EXPECT_GE(ink.minX() - badge->getWorldBox().maxX(), 0.2f * size) << language;
                }
                EXPECT_GT(badges, 0) << language;

                const Node* arrow = Driver::find("flag");
                ASSERT_TRUE(arrow && arrow->isVisible()) << language;
                for (int step = 0; step < 16; ++step) {
                    for (const level_rules::Site& site : level_rules::sites()) {
                        // The picture bears the name of its building, and is the front-most match.
                        const Node* facade = Driver::find(site.name);
                        if (!facade || std::string_view(site.name) == "shiyans") continue;
                        const Node* building = facade->getParent();
                        for (const Node* part : building->getChildren()) {
                            if (part->getName() == site.name) continue;  // the picture, which the plate is not
                            EXPECT_FALSE(part->getWorldBox().intersects(arrow->getWorldBox()))
                                << language << " over " << site.name << " at step " << step;
                        }
                    }
                    driver.wait(0.05f);
                }
            },
            narrow);
    }
}

// The buildings' names on the map are read as one set: a long one ("Das versunkene Dock") shrinks the others with it
// rather than stand out in a smaller face.
TEST(InstanceScene, TheBuildingsNamesOnTheMapShareOneSize) {
    for (const char* language : {"de", "ru", "fr", "kr"}) {
        DriverOptions options;
        options.language = language;
        playGame(
            [language](Driver& driver) {
                enterCastle(driver);
                openRegionMap(driver);
                std::set<float> sizes;
                for (const level_rules::Site& site : level_rules::sites()) {
                    const auto* caption = Driver::find<Text>(std::string("LC_") + site.name);
                    ASSERT_NE(caption, nullptr) << site.name;
                    // A name too wide for its plate is drawn smaller than its size: the size it is drawn at counts.
                    const Label* label = caption->getLabel();
                    float size = label->getFontSize();
                    const float outline = 2 * label->getStyle().outline;
                    while (size > 1 && label->getMaxWidth() > 0 &&
                           measureText(label->getString(), label->getFontName(), size).width + outline >
                               label->getMaxWidth()) {
                        --size;
                    }
                    sizes.insert(size);
                }
                EXPECT_EQ(sizes.size(), 1U) << language;
            },
            options);
    }
}

// The level's experience for a picked party is the figure that the settlement gives that party, not one rounded up.
TEST(InstanceScene, TheLevelsExperienceIsTheSettlementsForThePickedParty) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        openRegionMap(driver);
        chooseLevel(driver, 1);
        // New heroes a level below the level's earn a share of it that is not whole.
        for (int index = 0; index < kPartySize; ++index) tapHead(driver, index);
        ASSERT_EQ(std::ssize(profile().getPreparedHeroes()), kPartySize);
        const int given =
            SettlementScene::levelExperience(*GameData::getDungeonEntranceFloor(1), profile().getPreparedHeroes());
        EXPECT_EQ(screen::textOf(*Driver::find("Text_exp")), std::to_string(given));
    });
}

// The challenge is a team's: with fewer than four picked it shows no figure, neither an earlier team's nor a made-up
// nought, and the experience is the level's own.
TEST(InstanceScene, AChallengeIsShownOnlyForATeamOfFour) {
    playGame([](Driver& driver) {
        enterCastle(driver, 4);
        openRegionMap(driver);
        chooseLevel(driver, 2);
        const std::string base =
            std::to_string(DropsManager::getOriginExp(GameData::getDungeonEntranceFloor(2)->difficult_lv));
        EXPECT_EQ(driver.textOf("Text_challenge"), "–");
        pickFirstFour(driver);
        EXPECT_EQ(driver.textOf("Text_challenge"), "1.0");
        driver.drag(*driver.locate("slot_3"), windowAt(0.75f, 0.5f));
        EXPECT_EQ(driver.textOf("Text_challenge"), "–");
        EXPECT_EQ(driver.textOf("Text_exp"), base);
    });
}

// The level's challenge and, in the dungeon, the party's chance to disarm a trap are written with the decimal mark of
// the language.
TEST(InstanceScene, TheChallengeAndTheDisarmChanceTakeTheLanguagesDecimalMark) {
    const std::pair<const char*, char> cases[] = {{"en", '.'}, {"cn", '.'}, {"zh", '.'}, {"kr", '.'},
                                                  {"jp", '.'}, {"de", ','}, {"fr", ','}, {"es", ','},
                                                  {"pt", ','}, {"ru", ','}, {"idn", ','}};
    // The mark between the first two digits that have one between them.
    const auto markOf = [](const std::string& figure) {
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        for (std::size_t at = 1; at + 1 < figure.size(); ++at) {
            if (digit(figure[at - 1]) && !digit(figure[at]) && digit(figure[at + 1])) return figure[at];
        }
        return '?';
    };
    for (const auto& [language, mark] : cases) {
        DriverOptions options;
        options.language = language;
        playGame(
            [&](Driver& driver) {
                ASSERT_EQ(StringManager::sharedInstance()->getCurLanguageStr(), language);
                enterCastle(driver);
                openRegionMap(driver);
                chooseLevel(driver, 1);
                pickFirstFour(driver);
                const std::string challenge = driver.textOf("Text_challenge");
                driver.tap("Button_start");
                driver.waitFor("ScrollMapScene");
                const std::string disarm = driver.textOf("value_trap");
                EXPECT_EQ(markOf(challenge), mark) << language << ": " << challenge;
                EXPECT_EQ(markOf(disarm), mark) << language << ": " << disarm;
            },
            options);
    }
}

TEST(InstanceScene, HeadsAreSwappedDroppedAndKeptAsATeam) {
    playGame([](Driver& driver) {
        pickFourAndSwapTheFifthIn(driver);
        const std::vector<int> team{2, 1, 0, 4};
        EXPECT_EQ(rosterPlaces(profile().getPreparedHeroes()), team);

        driver.tap("LC_Button_save");
        EXPECT_TRUE(isToasted(kit::uiText("selectOneTeam")));
        driver.tap("LC_Button_1");
        driver.tap("LC_Button_save");
        driver.drag(*driver.locate("slot_1"), windowAt(0.75f, 0.5f));
        EXPECT_EQ(rosterPlaces(profile().getPreparedHeroes()), (std::vector{2, 0, 4}));

        driver.tap("LC_Button_2");
        driver.tap("LC_Button_1");
        driver.tap("Button_start");
        EXPECT_EQ(rosterPlaces(profile().getSelectedHeroList()), team);
        EXPECT_EQ(hero(4).getStandSlot(), 3);
    });
}

TEST(InstanceScene, TheLastPartyIsPickedAgainWithoutThoseWhoCannotGo) {
    playGame([](Driver& driver) {
        pickFourAndSwapTheFifthIn(driver);
        driver.tap("Button_start");
        driver.waitFor("ScrollMapScene");
        returnAfter(driver, 1);
        driver.tap(engine::Vec2(1200, 300));
        driver.wait(1);

        hero(1).setCurrentHp(maxHp(hero(1)) * 0.1f);
        openRegionMap(driver);
        chooseLevel(driver, 1);
        EXPECT_EQ(rosterPlaces(profile().getPreparedHeroes()), (std::vector{2, 0, 4}));
    });
}

TEST(InstanceScene, TheJailTakesAllItsKeysOnceOrNone) {
    playGame([](Driver& driver) {
        constexpr int kLevel = 1101;
        enterCastle(driver, kMaxDiscoveryLevel);
        inventory().clearAllItemGOs(ContainerBag, true);
        giveItem(item::kIronKey, 2);
        openRegionMap(driver);
        driver.tap("LC_Button_emeng");
        chooseLevel(driver, kLevel);
        std::vector<const Node*> marks;
        const std::function<void(const Node&)> collect = [&](const Node& node) {
            if (node.getName() == "keyImg") marks.push_back(&node);
            for (const Node* child : node.getChildren()) collect(*child);
        };
        collect(*Driver::find("LevelEntraceList"));
        ASSERT_FALSE(marks.empty());
        for (const Node* mark : marks) {
            const auto* number = dynamic_cast<const Label*>(mark->getChildren().back().get());
            ASSERT_NE(number, nullptr);
            const int half = (static_cast<int>(number->getContentSize().width) + 34) / 2;
            EXPECT_EQ(mark->getChildren().front()->getPositionX(), static_cast<float>(-half));
            EXPECT_EQ(number->getPositionX(), static_cast<float>(34 - half));
            EXPECT_EQ(number->getFontName(), "res/fonts/King_Arthur_Legend.ttf");
        }
        pickFirstFour(driver);
        driver.tap("Button_start");
        EXPECT_TRUE(
            isTold("needkey", strings().getStringURI(GameData::getItemInfoFromMap(item::kIronKey)->local_name), 3));
        EXPECT_EQ(inBag(item::kIronKey), 2);

        giveItem(item::kIronKey, 5, ContainerWareHouse);
        doubleTap(driver, "Button_start");
        EXPECT_EQ(inBag(item::kIronKey), 0);
        EXPECT_EQ(inWarehouse(item::kIronKey), 4);
        EXPECT_EQ(profile().getPlayinglevel(), kLevel);
    });
}

}  // namespace
