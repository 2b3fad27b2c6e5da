#include "battle/actor/RoundActor.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tests/play/Explorer.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"

using namespace play;

namespace {

TEST(MonsterSheet, MarksOnlyChangedValuesAndShowsADropWhileItIsHeld) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        Explorer party(driver);
        party.setOut(addTestLevel({{"<|main_door|", "|group(20300)|>"}}, enumLevelCompleteType::ClearAll));
        party.walkTowards(nodesOfType(enumMapNodeType::group).front()->getPositionX());
        RoundActor* doctor = Explorer::scene().livingOf(EnumCampMask::EnemyMask).front();
        doctor->setSpeed(doctor->getSpeed() + 1);
        const auto holders = doctor->getReferenceCount();
        CastleUIManager::sharedInstance()->showEnemyDetail(doctor);
        EXPECT_GT(doctor->getReferenceCount(), holders) << "the fighter may die under its sheet";
        EXPECT_TRUE(Driver::sees("speed_count_icon"));
        EXPECT_FALSE(Driver::sees("attack_count_icon") || Driver::sees("heal_count_icon"));

        driver.tap("Button_tap");
        driver.press(driver.locate("equipslot_1").value());
        EXPECT_TRUE(Driver::sees("ItemBox"));
        driver.release();
        EXPECT_FALSE(Driver::sees("ItemBox"));
    });
}

}  // namespace
