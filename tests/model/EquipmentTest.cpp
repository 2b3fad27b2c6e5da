/*
 * Pins down the rules of equipment and of the icon that shows it: prices, rolled extras, stored
 * properties, the wearer's level, dragging and the level label. Both suite names are aliases of
 * ModelFixture, so all the tests share one set-up. Where properties are rolled, the random numbers
 * are scripted first, which makes the expected figures exact.
 */
#include <fmt/format.h>

#include "app/Messages.h"
#include "config/StringManager.h"
#include "tests/model/ModelFixture.h"

namespace {

using enum EnumBaseProperty;
using Equipment = ModelFixture;
using ItemIcon = ModelFixture;

TEST_F(Equipment, PricesAreCapped) {
    EXPECT_EQ(EquipmentObject::create(kSword, 2)->getPrice(true), 320);
    // 96 is three tenths of 320. By that share the sword below would fetch 10,800,000, so its
    // 160,000 is the cap at work.
    EXPECT_EQ(EquipmentObject::create(kSword, 2)->getSellPrice(), 96);

    const EquipmentObject* best = EquipmentObject::create(kGodlikeSword, 60);
    // A level beyond the last is brought down to it: 60 was asked for.
    EXPECT_EQ(best->getLevel(), 50);
    EXPECT_EQ(best->getPrice(true), 36000000);
    EXPECT_GT(best->getPrice(false), 140000000);
    EXPECT_EQ(best->getSellPrice(), 160000);
    EXPECT_EQ(best->getDiamondPrice(), 868);
}

TEST_F(Equipment, ItemsCostTenfoldInADungeon) {
    // The price depends on where the player is when it is asked, so the status comes first. 1000
    // is ten times 100.
    ui().pushUIStatus(UIStatusDungeonMap);
    EXPECT_EQ(ItemObject::create(kNails, 1)->getPrice(true), 1000);
    EXPECT_EQ(ItemObject::create(kNails, 1)->getSellPrice(), 40);
}

TEST_F(Equipment, ExtrasLeaveTheScoreAloneAndSurviveForging) {
    const baseWeaponryInfo* proto = GameData::getWeaponryInfoFromMapByID(kSword, IQNormal);
    scriptRandom({0.999999});
    const EquipmentObject* plain = EquipmentObject::bornByProto(proto, 38, false);
    scriptRandom({0.9, 0.999999, 0.9, 0});  // the least luck and the most penetration
    EquipmentObject* forced = EquipmentObject::bornByProto(proto, 38, true);

    EXPECT_EQ(plain->getProperty(Luck), 0);
    EXPECT_EQ(forced->getProperty(Luck), 5);
    EXPECT_EQ(forced->getProperty(Penetration), 45);
    EXPECT_EQ(forced->getScore(), plain->getScore());

    // Forging from 38 to 39 works out the level's values anew, and the rolled luck has to come
    // through unchanged.
    forced->updateProperty(39);
    EXPECT_EQ(forced->getProperty(Attack), 88);
    EXPECT_EQ(forced->getProperty(Luck), 5);
    EXPECT_EQ(EquipmentObject::bornByProto(nullptr, 1, true), nullptr);
}

TEST_F(Equipment, StoredPropertiesOverrideOnlyWhatTheyName) {
    EquipmentObject* sword = EquipmentObject::create(kSword, 1);
    // Only 3 and 5 are taken from this text. "1_1_2" has a part too many and "junk" has no value,
    // so property 1 keeps the sword's own 12.
    sword->setVariablePropertyByStr(":3_12.00:1_1_2:junk:5_240.50:");
    EXPECT_THAT(sword->getVariablePropertyStr(), testing::StartsWith("1_12.00:2_0.00:3_12.00:4_0.00:5_240.50:"));
}

TEST_F(Equipment, MayBeTwoLevelsAboveItsWearer) {
    EXPECT_TRUE(EquipmentObject::create(kSword, 12)->isValidUserLevel(10));
    EXPECT_FALSE(EquipmentObject::create(kSword, 13)->isValidUserLevel(10));
    // Twenty levels above its wearer and still allowed, so the limit of two does not hold here.
    // The ancient ring passes even at level 1.
    EXPECT_TRUE(EquipmentObject::create(kSword, 50)->isValidUserLevel(30));
    EXPECT_TRUE(EquipmentObject::create(kAncientRing, 50)->isValidUserLevel(1));
}

TEST_F(ItemIcon, ADragEndsWithANoticeUnlessTheIconIsDying) {
    int drops = 0;
    engine::events().listen(scene(), event::kDragItem, [&](engine::Event& drag) {
        // Adds 1 only for the event that ends a drag; other drag events add 0.
        drops += drag.getObject<ItemGameObject>()->getDragAgent().eventParam == event_param::kStopDrag;
    });
    engine::RefPtr<ItemGameObject> held = icon(kNails, 3);
    screen()->addChild(held->getNode());
    held->setTopNode(screen());
    const auto lift = [&] {
        ASSERT_TRUE(held->onTouchBegan({0, 0}));
        // One touch of 0.2 seconds is too short to lift the icon, and 0.4 in all is enough.
        held->updateLongPress(0.2f);
        EXPECT_FALSE(held->getDragMode());
        held->updateLongPress(0.2f);
        EXPECT_TRUE(held->getDragMode());
    };

    lift();
    held->onTouchEnded({300, 300});
    EXPECT_EQ(drops, 1);

    lift();
    // The test gives up its handle in the middle of a drag. The tap afterwards would raise the
    // count to 2 if the touch still ended in a notice.
    held.reset();
    step();
    tap({0, 0});
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 1) << "the dragged copy is gone";
}

// The level is a mark in the lower right corner of the frame, in every language and at every level up to the last: the
// picture's left part stays clear and the figures stay readable.
TEST_F(ItemIcon, ItsLevelKeepsToACornerOfThePictureInEveryLanguage) {
    for (const char* language : {"cn", "zh", "en", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"}) {
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        for (const int level : {5, kMaxEquipmentLevel}) {
            for (const bool onPicture : {false, true}) {
                engine::RefPtr<ItemGameObject> sword = icon(kSword);
                sword->setLabelOnPicture(onPicture);
                sword->resetLevelLabel(level);
                // The test relies on the order of the children: the frame is the first and the
                // level label the last.
                const engine::Rect frame = sword->getNode()->getChildren().front()->getBoundingBox();
                const auto* label = dynamic_cast<const engine::Label*>(sword->getNode()->getChildren().back().get());
                ASSERT_NE(label, nullptr);
                const engine::Rect box = label->getBoundingBox();
                const std::string where = fmt::format("{} {} on picture {}", language, label->getString(), onPicture);
                // For a frame 100 wide that begins at 0, the label may begin at 30 at the earliest
                // and must end by 100.
                EXPECT_GE(box.minX(), frame.minX() + 0.3f * frame.size.width) << where;
                EXPECT_LE(box.maxX(), frame.maxX()) << where;
                EXPECT_GE(label->getFontSize(), 14) << where;
            }
        }
    }
    // The language belongs to a shared manager, so it is put back, and the last check needs the
    // English text.
    StringManager::sharedInstance()->switchPack("en");
    EXPECT_EQ(dynamic_cast<const engine::Label*>(icon(kSword)->getNode()->getChildren().back().get())->getString(),
              "Lv.1");
}

}  // namespace
