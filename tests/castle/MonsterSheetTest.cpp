/*
 * Opens the sheet of an enemy during a battle and checks its marks, its figure, the item in its
 * slot and the spacing of its captions. Both tests reach an enemy the same way: the party sets out
 * into a small test level, walks to the group that waits there, and the first living enemy is
 * handed to the sheet.
 */
#include "battle/actor/RoundActor.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using namespace play;

namespace {

TEST(MonsterSheet, MarksOnlyChangedValuesAndShowsADropWhileItIsHeld) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addTestLevel({{"<|main_door|", "|group(20300)|>"}}, enumLevelCompleteType::ClearAll));
        // There is no living enemy to pick before the party has walked up to the group.
        party.walkTowards(nodesOfType(enumMapNodeType::group).front()->getPositionX());
        RoundActor* doctor = Explorer::scene().livingOf(EnumCampMask::EnemyMask).front();
        // Changes one value by hand, so that speed must carry a mark while attack and healing must
        // not.
        doctor->setSpeed(doctor->getSpeed() + 1);
        const auto holders = doctor->getReferenceCount();
        CastleUIManager::sharedInstance()->showEnemyDetail(doctor);
        EXPECT_GT(doctor->getReferenceCount(), holders) << "the fighter may die under its sheet";
        EXPECT_TRUE(Driver::sees("speed_count_icon"));
        EXPECT_FALSE(Driver::sees("attack_count_icon") || Driver::sees("heal_count_icon"));

        // The figure is no child of its stand but stands beside it, so it is looked up through
        // their common parent.
        const Node* figure = Driver::find("node_armature_stand")->getParent()->getChildByTag(1000);
        ASSERT_NE(figure, nullptr);
        EXPECT_NEAR(figure->getBoundingBox().size.height, 207, 0.5);

        driver.tap("Button_tap");
        const Node* slot = Driver::find("equipslot_1");
        struct Part {
            int tag;
            int zOrder;
        };
        // The three parts lie on top of each other in this order, with the level highest so that
        // the item cannot cover it.
        for (const Part part : {Part{99, 10}, {100, 11}, {98, 12}}) {
            ASSERT_NE(slot->getChildByTag(part.tag), nullptr) << part.tag;
            EXPECT_EQ(slot->getChildByTag(part.tag)->getLocalZOrder(), part.zOrder) << part.tag;
        }
        const Node* level = slot->getChildByTag(98);
        // The level hangs by its lower right corner, so this offset fixes where the text ends
        // however long it is.
        EXPECT_EQ(level->getPosition(), slot->getChildByTag(100)->getPosition() + Vec2(31, -69));
        EXPECT_EQ(level->getAnchorPoint(), anchor::kBottomRight);
        EXPECT_THAT(screen::textOf(*level), testing::StartsWith("Lv."));
        // Holds the press without letting go, because the box may be seen only as long as the
        // finger is down.
        driver.press(driver.locate("equipslot_1").value());
        EXPECT_TRUE(Driver::sees("ItemBox"));
        driver.release();
        EXPECT_FALSE(Driver::sees("ItemBox"));
    });
}

// The reach's caption stands left of its row of dots and the stance's right of its own: in every language each keeps
// a little of its size clear of the dots, so that neither reads as run into them.
TEST(MonsterSheet, TheReachAndStanceCaptionsKeepClearOfTheirDots) {
    for (const char* language : {"en", "de", "ru", "fr", "es", "pt", "idn", "kr", "jp", "cn", "zh"}) {
        DriverOptions options;
        options.language = language;
        // The language is an option of the start, so each one needs a game of its own.
        playGame(
            [language](Driver& driver) {
                enterCastle(driver);
                Explorer party(driver);
                party.setOut(addTestLevel({{"<|main_door|", "|group(20300)|>"}}, enumLevelCompleteType::ClearAll));
                party.walkTowards(nodesOfType(enumMapNodeType::group).front()->getPositionX());
                CastleUIManager::sharedInstance()->showEnemyDetail(
                    Explorer::scene().livingOf(EnumCampMask::EnemyMask).front());
                // Returns the drawn part of a caption on the screen and its font size at that
                // scale. Ink 20 high that shows as 10 turns a font of 24 into 12, which asks for a
                // gap of 0.15 * 12 = 1.8.
                const auto inkOf = [](const char* name) {
                    const auto* words = dynamic_cast<const Text*>(Driver::find(name));
                    EXPECT_NE(words, nullptr) << name;
                    // The expectation above has already failed here; the empty pair only avoids
                    // reading through null.
                    if (!words) return std::pair(Rect{}, 0.0f);
                    const Label& label = *words->getLabel();
                    const Rect ink = label.getWorldTransform().apply(label.getInkBox());
                    return std::pair(ink, label.getFontSize() * ink.size.height / label.getInkBox().size.height);
                };
                const auto [reach, reachSize] = inkOf("LC_range");
                EXPECT_GE(Driver::find("mubiao_3")->getWorldBox().minX() - reach.maxX(), 0.15f * reachSize) << language;
                const auto [stance, stanceSize] = inkOf("LC_stance");
                EXPECT_GE(stance.minX() - Driver::find("zhanwei_3")->getWorldBox().maxX(), 0.15f * stanceSize)
                    << language;
            },
            options);
    }
}

}  // namespace
