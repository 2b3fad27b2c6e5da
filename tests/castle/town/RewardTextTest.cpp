/*
 * Checks how the short texts that describe gifts are split into items, equipment values and
 * heroes.
 */
#include <gtest/gtest.h>

#include "castle/town/RewardText.h"

using namespace reward_text;

namespace {

TEST(RewardText, ReadsItems) {
    // A missing count becomes 1 for 12001 but 0 for 20005. The first of two equal ids wins, an
    // entry with five fields is dropped, and junk between colons is passed over.
    const std::pair<const char*, RewardMap> cases[] = {
        {"20005", {{20005, 0}}},           {"12001", {{12001, 1}}}, {"20005_12_40_9", {{20005, 12}}},
        {"12001_3:12001_5", {{12001, 3}}}, {"1_2_3_4_5", {}},       {"::junk:12001_2:", {{12001, 2}}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(loadRewardMap(text), expected) << text;
    EXPECT_EQ(equipmentExtras("20005_12_40_9").penetration, 9);
    EXPECT_EQ(equipmentExtras("20005_12_40").luck, 40);
    EXPECT_EQ(equipmentExtras("20005_12_40").penetration, 0);
}

TEST(RewardText, ReadsHeroesWithOrWithoutLevelAndSuite) {
    const std::vector<HeroGift> expected{
        {10105, 30, SuitesIndex::Green}, {10105, 30, SuitesIndex::None}, {10105, 0, SuitesIndex::Orange}};
    EXPECT_EQ(heroGifts("10105_30_green:10105_30:10105_orange"), expected);
    EXPECT_TRUE(heroGifts("").empty());
}

}  // namespace
