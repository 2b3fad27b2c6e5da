/*
 * Runs the campaign with a plan of six levels and shows its report on failure.
 */
#include <sstream>

#include "tests/play/campaign/Campaign.h"
#include "tests/support/PlayFixture.h"

TEST(Campaign, ANewPlayerWinsTheLessonsAndTheFirstSixLevels) {
    playGame([](play::Driver& driver) {
        std::ostringstream report;
        EXPECT_TRUE(play::playCampaign(driver, {.levels = 6}, report)) << report.str();
    });
}
