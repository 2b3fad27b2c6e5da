#include <set>

#include <fmt/ranges.h>

#include "battle/BattleServices.h"
#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "battle/skill/SkillData.h"
#include "battle/view/BattleUIManager.h"
#include "battle/view/DamageLabel.h"
#include "config/ids/Careers.h"
#include "config/ids/Items.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Belongings.h"
#include "tests/play/Explorer.h"
#include "tests/play/Pupil.h"
#include "tests/play/Screen.h"
#include "tests/support/PlayFixture.h"
#include "ui/BaseDialog.h"
#include "ui/UiKit.h"

using namespace play;

namespace {

// Puts away the pages that come up, however many follow each other.
void readPages(Driver& driver) {
    driver.waitFor("TutorialDialog/LC_Button_confirm");
    for (int page = 0; page < 5 && Driver::sees("TutorialDialog/LC_Button_confirm"); ++page) {
        driver.wait(1);
        driver.tap("TutorialDialog/LC_Button_confirm");
        driver.wait(1);
    }
}

TEST(Lessons, LeadANewPlayerToTheCastleAcrossARestart) {
    const TempFolder save;
    playGame(save, [](Driver& driver) { Pupil(driver).passLesson(4); });
    playGame(save, [](Driver& driver) {
        ASSERT_TRUE(Pupil(driver).passLesson(tutorial::kLessonCount));
        const std::map<int, int>& starts = TutorialManager::getInstance()->lessonStartCountMap;
        ASSERT_EQ(starts.size(), 5u);
        for (const auto& [lesson, count] : starts) EXPECT_LE(count, 3) << "starts of lesson " << lesson;
        driver.waitFor("MainCastle");
        driver.waitFor("GameIntroduceDialog");
    });
    playGame(save, [](Driver& driver) {
        driver.waitFor("MenuScene");
        driver.tap("startButton");
        driver.waitFor("MainCastle");
    });
}

// The knight of the lessons is the one who waits in town when they are over.
TEST(Lessons, TheLessonsKnightIsTheKnightWhoWaitsInTown) {
    playGame([](Driver& driver) {
        ASSERT_TRUE(Pupil(driver).passLesson(tutorial::kLessonCount));
        driver.waitFor("MainCastle");
        const HeroList& roster = PlayerManager::sharedInstance()->getRoster();
        const auto knight =
            std::ranges::find_if(roster, [](const HeroData* hero) { return hero->getCareer() == career::kCrusader; });
        ASSERT_NE(knight, roster.end());
        EXPECT_EQ((*knight)->getName(), TutorialManager::getInstance()->getLessonHeroes().front()->getName());
    });
}

// A lesson is never stored, so the back key's question says that it starts over; on the title screen, even when the
// player has just come out of a lesson, it says that the game is saved.
TEST(Lessons, TheQuitQuestionSaysThatALessonStartsOverAndElsewhereThatTheGameIsSaved) {
    playGame([](Driver& driver) {
        const auto asks = [&driver](const char* words) {
            driver.key(engine::Key::Back);
            driver.wait(0.5f);
            const bool lesson = Driver::sees("=" + kit::dialogText("quitConfirmLesson"));
            const bool saved = Driver::sees("=" + kit::dialogText("quitConfirm"));
            driver.tap("YesNoDialog/LC_no_btn");
            driver.wait(0.5f);
            return std::string(words) == "lesson" ? lesson && !saved : saved && !lesson;
        };
        driver.waitFor("MenuScene");
        EXPECT_TRUE(asks("saved")) << "on the title";
        // As when a lesson has been left for the title: the map keeps its lesson mode.
        MapManager::getInstance()->setMapMode(enumMapMode::Tutorial);
        EXPECT_TRUE(asks("saved")) << "on the title after a lesson";
        driver.tap("startButton");
        readPages(driver);
        EXPECT_TRUE(asks("lesson")) << "in the first lesson";
    });
}

TEST(Lessons, GiveADeveloperAButtonForEveryLessonAtTwiceItsSize) {
    playGame([](Driver& driver) {
        PlayerManager::sharedInstance()->setIsGmShow(true);
        Pupil pupil(driver);
        bool looked = false;
        pupil.onMove = [&looked] {
            if (std::exchange(looked, true)) return;
            const auto* button = Driver::find<engine::Button>("tutorial_1");
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getScale(), 2);
            EXPECT_EQ(button->getTitleLabel()->getFontSize(), 16);
            EXPECT_EQ(button->getLocalZOrder(), 30);
        };
        pupil.passLesson(1);
        EXPECT_TRUE(looked);
    });
}

// The glowing mark of the first lesson is passed wherever the leader is seen to stand on it, at every width, and
// without another step once the walk has stopped there.
TEST(Lessons, TheFirstLessonIsPassedWhereItsMarkIsDrawn) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        driver.waitFor("MenuScene");
        driver.tap("startButton");
        readPages(driver);
        const ScrollMapNode* mark = first(enumMapNodeType::guide_point);
        // The mark goes once it is passed, and the floor scrolls: its ring is measured on the floor at once.
        const engine::Rect ring = mark->getChildren().at(0)->getBoundingBox();
        const float left = mark->getPositionX() + ring.minX();
        const float right = mark->getPositionX() + ring.maxX();
        const auto passed = [] { return TutorialManager::getInstance()->getCompleteLessonId() >= 1; };
        const auto onTheRing = [&] { return Explorer::partyX() >= left && Explorer::partyX() <= right; };
        for (int step = 0; step < 400 && !passed() && !onTheRing(); ++step) driver.hold("Button_right", 0.05f);
        driver.wait(0.5f);
        EXPECT_TRUE(passed()) << "the leader stands on the ring";
    });
}

// Tapped from afar at the window's right side, a trap names itself in a box that stays inside the window.
TEST(Lessons, AFarTrapsNameStaysInsideTheWindow) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        Pupil(driver).passLesson(2);
        readPages(driver);
        const float width = engine::winSize().width;
        const ScrollMapNode* edge = first(enumMapNodeType::trap);
        for (int step = 0; step < 400 && edge->getWorldPosition().x > width - 40; ++step)
            driver.hold("Button_right", 0.05f);
        driver.tap(edge->getWorldPosition() + engine::Vec2(0, 20));
        driver.wait(0.3f);
        const auto* name = Driver::find<engine::Node>("MsgInfoBubble");
        ASSERT_NE(name, nullptr);
        const engine::Rect box = name->getWorldBox();
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), width);
    });
}

// A lesson that keeps the bag shut says so when its button is tapped.
TEST(Lessons, AShutBagSaysSoOnATap) {
    playGame([](Driver& driver) {
        Pupil(driver).passLesson(2);
        readPages(driver);
        driver.tap("btn_bag");
        driver.wait(0.3f);
        EXPECT_TRUE(isTold("lesson_bag_shut"));
        EXPECT_FALSE(driver.sees("Bag"));
    });
}

// A portrait tapped in a lesson that keeps them shut says why nothing opens.
TEST(Lessons, AShutPortraitSaysWhyOnATap) {
    playGame([](Driver& driver) {
        Pupil(driver).passLesson(tutorial::kEquipmentLesson - 1);
        readPages(driver);
        driver.tap("select_hero_panel/slot_0");
        driver.wait(0.3f);
        EXPECT_TRUE(isToasted(kit::msgText("tempinvalid") + "\n" + kit::msgText("lesson_heads_shut")));
    });
}

// The equipment lesson's fight cannot be won in the clothes the hero came in: its marker holds the party back, and
// says how many chests are left, until every chest has been opened.
TEST(Lessons, TheEquipmentLessonsFightWaitsForEveryChest) {
    playGame([](Driver& driver) {
        Pupil(driver).passLesson(tutorial::kEquipmentLesson - 1);
        readPages(driver);
        const float marker = first(enumMapNodeType::tutorial)->getPositionX();
        Explorer party(driver);
        for (int step = 0; step < 3; ++step) {
            party.walkTowards(marker + 400);
            if (driver.sees("TutorialDialog/LC_Button_confirm")) readPages(driver);
        }
        driver.hold("Button_right", 2);
        EXPECT_LT(Explorer::partyX(), marker);
        EXPECT_NE(GameControlManager::sharedInstance()->getPlayerAction(), PlayerAction::Battle);
        EXPECT_TRUE(isTold("lesson_chests_first", 3));
    });
}

// The four monsters of the two-hero lesson stand in every rank of their side; on a narrow window the back one, and
// every health bar, stays inside it.
TEST(Lessons, EveryFighterOfAFullBattleStaysInsideANarrowWindow) {
    playAtSizes({engine::Size{1024, 768}}, [](Driver& driver) {
        constexpr int kHealthBarTag = 100;
        Pupil pupil(driver);
        int looked = 0;
        pupil.onMove = [&looked] {
            if (TutorialManager::getInstance()->getRunningLessonId() != 8 ||
                !GameControlManager::sharedInstance()->isBattleRunning())
                return;
            ++looked;
            const float width = engine::winSize().width;
            for (const EnumCampMask side : {EnumCampMask::HeroMask, EnumCampMask::EnemyMask}) {
                for (const RoundActor* fighter : Explorer::scene().livingOf(side)) {
                    // The bar is drawn by its pictures, the first of which is its frame.
                    const engine::Rect bar = fighter->getChildByTag(kHealthBarTag)->getChildren().at(0)->getWorldBox();
                    EXPECT_GE(bar.minX(), 0) << fighter->getStandingSlot();
                    EXPECT_LE(bar.maxX(), width) << fighter->getStandingSlot();
                }
            }
        };
        pupil.passLesson(8);
        EXPECT_GT(looked, 0);
    });
}

// The bag and the hero's sheet, opened in the equipment lesson, leave its goal either whole or out of the way, at
// every width, and the goal comes back when they close.
TEST(Lessons, TheGoalIsNeverHalfCoveredByADialog) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1363, 768}}, [](Driver& driver) {
        Pupil(driver).passLesson(tutorial::kEquipmentLesson - 1);
        readPages(driver);
        driver.tap("btn_bag");
        driver.waitFor("Bag");
        driver.wait(1);
        const engine::Node* goal = Explorer::scene().getChildByName("taskTip");
        ASSERT_NE(goal, nullptr);
        for (const engine::Node* child : Explorer::scene().getChildren()) {
            const auto* dialog = dynamic_cast<const BaseDialog*>(child);
            if (!dialog || !dialog->isVisible() || !goal->isVisible()) continue;
            EXPECT_FALSE(dialog->frameBox().intersects(goal->getWorldBox())) << dialog->getName();
        }
        if (Driver::sees("TutorialDialog/LC_Button_confirm")) readPages(driver);
        driver.tap("HeroDetailDialog/btnClose");
        driver.waitGone("Bag");
        driver.wait(0.5f);
        EXPECT_TRUE(goal->isVisible());
    });
}

// The numbers and words that rise over the party, from the traps and fights of the first lessons, fade before they
// reach the goal at the top of the window, which stays whole to read.
TEST(Lessons, TheFiguresOverTheFightersNeverReachTheGoal) {
    playAtSizes({engine::Size{1024, 768}, engine::Size{1792, 768}}, [](Driver& driver) {
        constexpr int kReadableOpacity = 120;
        int risen = 0;
        std::set<std::string> overGoal;
        driver.beforeEachStep([&] {
            const auto* scene = dynamic_cast<const ScrollMapScene*>(battle::presentation().getMainScene());
            if (!scene || !scene->isRunning()) return;
            const engine::Node* goal = scene->getChildByName("taskTip");
            if (!goal) return;
            const engine::Node* floor = scene->getCurrentFloorLayer();
            for (const engine::Node* host : {static_cast<const engine::Node*>(&battle::formation()),
                                             static_cast<const engine::Node*>(scene), floor}) {
                if (!host) continue;
                for (const engine::Node* label : host->getChildren()) {
                    const bool floating =
                        label->getName() == "fighterLabel" || label->getName() == BattleUIManager::kRisingLabelName;
                    if (!floating || label->getDisplayedOpacity() < kReadableOpacity) continue;
                    risen += goal->isVisible() ? 1 : 0;
                    const std::optional<engine::Rect> box = DamageLabel::drawnBoxOf(*label);
                    // Hidden while a skill's banner passes, it comes back under the figures that rise then.
                    if (box && box->intersects(goal->getWorldBox())) overGoal.insert(play::screen::textOf(*label));
                }
            }
        });
        Pupil(driver).passLesson(5);
        driver.beforeEachStep({});
        EXPECT_GT(risen, 0);
        EXPECT_TRUE(overGoal.empty()) << fmt::format("{}", fmt::join(overGoal, ", "));
    });
}

// The mean brightness with which the middle of `sprite` is drawn in the picture.
float drawnBrightness(const engine::Image& picture, const engine::Node& sprite) {
    const engine::Rect box = sprite.getWorldBox();
    const float scale = static_cast<float>(picture.width) / engine::winSize().width;
    double sum = 0;
    int count = 0;
    for (float y = box.minY() + box.size.height / 4; y < box.maxY() - box.size.height / 4; y += 1) {
        for (float x = box.minX() + box.size.width / 4; x < box.maxX() - box.size.width / 4; x += 1) {
            const int column = static_cast<int>(x * scale);
            const int row = picture.height - 1 - static_cast<int>(y * scale);
            const std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(row) * picture.width + column) * 4];
            sum += 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0;
}

// In the two-hero lesson's battle each hero has skills still to learn. Drawn, every dimmed button is plainly darker
// than every usable one, whatever the colours of its picture.
TEST(Lessons, ADimmedSkillIsPlainlyDarkerThanEveryUsableOne) {
    DriverOptions options;
    options.draw = true;
    playGame(
        [](Driver& driver) {
            Pupil pupil(driver);
            std::set<int> heroesSeen;
            pupil.onMove = [&] {
                const RoundActor* hero = GameControlManager::sharedInstance()->getControlActor();
                if (TutorialManager::getInstance()->getRunningLessonId() != 8 || !hero ||
                    !GameControlManager::sharedInstance()->isBattleRunning() || heroesSeen.contains(hero->getUnitID()))
                    return;
                driver.wait(0.5f);
                const engine::Image picture = driver.takePicture();
                std::vector<float> dimmed;
                std::vector<float> usable;
                for (int slot = 0; slot < 4; ++slot) {
                    const auto* button = Driver::find<engine::Sprite>(engine::formatText("skillbtn_%d", slot));
                    auto* skill = button ? button->getUserObject<SkillData>() : nullptr;
                    if (!skill) continue;
                    const bool learned = skill->getIsCanUse(&Explorer::scene()) != SkillUsability::NotLearned;
                    (learned ? usable : dimmed).push_back(drawnBrightness(picture, *button));
                }
                if (dimmed.empty() || usable.empty()) return;
                heroesSeen.insert(hero->getUnitID());
                EXPECT_LT(std::ranges::max(dimmed), 0.6f * std::ranges::min(usable)) << hero->getUnitID();
            };
            pupil.passLesson(8);
            EXPECT_EQ(heroesSeen.size(), 2u);
        },
        options);
}

// The marker before the lesson's fight reminds the player of the bag. Once the bag has been opened it has nothing to
// say, and the walk goes on past it.
TEST(Lessons, AReminderAlreadyHeededDoesNotStopTheWalk) {
    playGame([](Driver& driver) {
        Pupil(driver).passLesson(tutorial::kEquipmentLesson - 1);
        readPages(driver);
        Explorer opener(driver);
        for (ScrollMapNode* chest : nodesOfType(enumMapNodeType::chest)) opener.use(chest);
        give(item::kTutorialFood);
        driver.tap("btn_bag");
        driver.waitFor("Bag");
        readPages(driver);
        driver.tap("HeroDetailDialog/btnClose");
        driver.waitGone("Bag");

        const float marker = first(enumMapNodeType::tutorial)->getPositionX();
        Explorer party(driver);
        party.walkTowards(marker - 260);
        driver.hold("Button_right", 1);
        EXPECT_GT(Explorer::partyX(), marker) << "the party was stopped for nothing";
        EXPECT_FALSE(driver.sees("TutorialDialog"));
    });
}

}  // namespace
