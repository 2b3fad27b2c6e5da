#include "app/Messages.h"
#include "tests/model/ModelFixture.h"

namespace {

using enum EnumBaseProperty;
using Equipment = ModelFixture;
using ItemIcon = ModelFixture;

TEST_F(Equipment, PricesAreCapped) {
    EXPECT_EQ(EquipmentObject::create(kSword, 2)->getPrice(true), 320);
    EXPECT_EQ(EquipmentObject::create(kSword, 2)->getSellPrice(), 96);

    const EquipmentObject* best = EquipmentObject::create(kGodlikeSword, 60);
    EXPECT_EQ(best->getLevel(), 50);
    EXPECT_EQ(best->getPrice(true), 36000000);
    EXPECT_GT(best->getPrice(false), 140000000);
    EXPECT_EQ(best->getSellPrice(), 160000);
    EXPECT_EQ(best->getDiamondPrice(), 868);
}

TEST_F(Equipment, ItemsCostTenfoldInADungeon) {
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

    forced->updateProperty(39);
    EXPECT_EQ(forced->getProperty(Attack), 88);
    EXPECT_EQ(forced->getProperty(Luck), 5);
    EXPECT_EQ(EquipmentObject::bornByProto(nullptr, 1, true), nullptr);
}

TEST_F(Equipment, StoredPropertiesOverrideOnlyWhatTheyName) {
    EquipmentObject* sword = EquipmentObject::create(kSword, 1);
    sword->setVariablePropertyByStr(":3_12.00:1_1_2:junk:5_240.50:");
    EXPECT_THAT(sword->getVariablePropertyStr(), testing::StartsWith("1_12.00:2_0.00:3_12.00:4_0.00:5_240.50:"));
}

TEST_F(Equipment, MayBeTwoLevelsAboveItsWearer) {
    EXPECT_TRUE(EquipmentObject::create(kSword, 12)->isValidUserLevel(10));
    EXPECT_FALSE(EquipmentObject::create(kSword, 13)->isValidUserLevel(10));
    EXPECT_TRUE(EquipmentObject::create(kSword, 50)->isValidUserLevel(30));
    EXPECT_TRUE(EquipmentObject::create(kAncientRing, 50)->isValidUserLevel(1));
}

TEST_F(ItemIcon, ADragEndsWithANoticeUnlessTheIconIsDying) {
    int drops = 0;
    engine::events().listen(scene(), event::kDragItem, [&](engine::Event& drag) {
        drops += drag.getObject<ItemGameObject>()->getDragAgent().eventParam == event_param::kStopDrag;
    });
    engine::RefPtr<ItemGameObject> held = icon(kNails, 3);
    screen()->addChild(held->getNode());
    held->setTopNode(screen());
    const auto lift = [&] {
        ASSERT_TRUE(held->onTouchBegan({0, 0}));
        held->updateLongPress(0.2f);
        EXPECT_FALSE(held->getDragMode());
        held->updateLongPress(0.2f);
        EXPECT_TRUE(held->getDragMode());
    };

    lift();
    held->onTouchEnded({300, 300});
    EXPECT_EQ(drops, 1);

    lift();
    held.reset();
    step();
    tap({0, 0});
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 1) << "the dragged copy is gone";
}

}  // namespace
