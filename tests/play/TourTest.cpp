#include <gtest/gtest.h>

#include "tests/play/Tour.h"

class TourTest : public testing::TestWithParam<std::tuple<const play::Tour*, std::string>> {};

TEST_P(TourTest, MeetsNoProblem) {
    const auto& [tour, language] = GetParam();
    play::DriverOptions options;
    options.language = language;
    EXPECT_TRUE(tour->run(options));
}

INSTANTIATE_TEST_SUITE_P(Every, TourTest,
                         testing::Combine(testing::ValuesIn(play::Tour::all()), testing::Values("en", "cn")),
                         [](const auto& test) {
                             std::string name = std::get<0>(test.param)->name + '_' + std::get<1>(test.param);
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

// A hint is placed by shares of its target, and a narrow window shrinks some targets.
TEST(NarrowTour, HintsStillPointAtTheirWidgets) {
    play::DriverOptions options;
    options.frameSize = {1024, 768};
    for (const play::Tour* tour : play::Tour::all()) {
        if (!tour->name.ends_with("hints")) continue;
        EXPECT_TRUE(tour->run(options)) << tour->name;
    }
}
