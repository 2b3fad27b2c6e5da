/*
 * Drives one played game through the gambler, the training ground, the store and the bag, and
 * fails when any visible text has four digits in a row. Each of the first three screens is closed
 * before the next opens, and the purse set at the start carries over. An empty result would also
 * come from a screen with only small figures, so the training and bag stops first assert that the
 * sum due there reaches 1000.
 */
#include <regex>

#include "battle/skill/SkillData.h"
#include "castle/buildings/SkillTrian.h"
#include "config/ids/Items.h"
#include "model/ItemGameObject.h"
#include "model/ItemObject.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Belongings.h"
#include "tests/play/Screen.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace play;
using namespace services;

namespace {

// The words on the screen that hold a figure of four digits or more without the thousands mark: a sum that the purse
// above writes as "12,345" must not stand as "12345" in a price, a total or a question.
std::vector<std::string> bareSums() {
    // Commas break a number into runs of at most three digits, so "12,345" has no match while
    // "12345" does.
    static const std::regex bare("\\d{4,}");
    std::vector<std::string> found;
    for (const Node* node : screen::visibleNodes()) {
        const std::string words = screen::textOf(*node);
        if (std::regex_search(words, bare)) found.push_back(words);
    }
    return found;
}

TEST(Amounts, EverySumOnAScreenCarriesTheThousandsMark) {
    playGame([](Driver& driver) {
        enterCastle(driver, kWholeTown);
        setGold(123456);
        EXPECT_EQ(kit::grouped(1200), "1,200");
        EXPECT_EQ(kit::grouped(999), "999");

        profile().refreshGambleItem(40);  // bundles of five digits
        openBuilding(driver, building::kGamble, "ShopDialog");
        driver.tap("goods_1");
        ASSERT_TRUE(Driver::sees("LC_yes_btn"));
        EXPECT_THAT(bareSums(), testing::IsEmpty()) << "the gambler and its question";
        driver.tap("LC_no_btn");
        leaveBuilding(driver, "ShopDialog");

        // The price depends on the skill's level, so both levels are raised before the screen
        // opens, and the assertion stops the test if the price would have no thousands to mark.
        SkillData& skill = *hero(0).getSkills().at(0);
        hero(0).setLevel(40);
        skill.setLevel(9);
        ASSERT_GE(SkillTrian::getUpdateSkillGold(skill.upgradeNeedHeroLevel()), 1000);
        openBuilding(driver, building::kTraining, "SkillTrian");
        tapHead(driver, 0);
        driver.tap("Sprite_3_1");
        EXPECT_THAT(bareSums(), testing::IsEmpty()) << "the training ground";
        leaveBuilding(driver, "SkillTrian");

        driver.tap("btn_shangdian");
        driver.tap("first_consume_panel/btnClose");
        EXPECT_THAT(bareSums(), testing::IsEmpty()) << "the store's cards";
        driver.tap("TreasureDialog/btnClose");
        driver.waitGone("TreasureDialog");

        give(item::kOre, 99);
        ASSERT_GE(99 * ItemObject::create(item::kOre, 1)->getSellPrice(), 1000);
        openFromHud(driver, "btn_beibao");
        driver.tap("btn_batch_sell");
        tapItem(driver, item::kOre);
        EXPECT_THAT(bareSums(), testing::IsEmpty()) << "the bag's batch total";

        // Older toasts must go first, because the loop below expects the sum in every pending one.
        ui().stopAndRemoveMsgInfo();
        ui().showResItemMsginfo(item::kGold, 4510, {});
        ASSERT_FALSE(ui().getPendingToasts().empty());
        for (const MsgInfoBox* toast : ui().getPendingToasts()) {
            // Title and text are joined, so the sum may stand in either.
            const std::string words = toast->getMessage().title + toast->getMessage().text;
            EXPECT_THAT(words, testing::HasSubstr("4,510")) << "a toast of gold found";
        }
    });
}

// A level's reward strip shows its gold as an icon with its count on it.
TEST(Amounts, AnIconsCountCarriesTheThousandsMark) {
    playGame([](Driver& driver) {
        enterCastle(driver);
        const RefPtr<ItemGameObject> gold = ItemGameObject::create(ItemObject::create(item::kGold, 3400));
        ui().getMainScene()->addChild(gold->getNode());
        gold->getNode()->setPosition(winSize().at({0.5f, 0.5f}));
        EXPECT_THAT(bareSums(), testing::IsEmpty());
    });
}

}  // namespace
