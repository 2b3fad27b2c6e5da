#include <gtest/gtest.h>

#include "tests/play/Tour.h"

namespace {

const std::string kLanguages[] = {"cn", "zh", "en", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"};
// The usual window, the narrowest and the widest that the layouts are made for. A narrow window shrinks some of the
// widgets that a hint points at by shares of their size.
const engine::Size kSizes[] = {{1363, 768}, {1024, 768}, {1792, 768}};

}  // namespace

// Undrawn, every leg still finds a text too big for its box wherever it would take a picture.
class TourTest : public testing::TestWithParam<std::tuple<const play::Tour*, std::string, engine::Size>> {};

TEST_P(TourTest, MeetsNoProblem) {
    const auto& [tour, language, size] = GetParam();
    play::DriverOptions options;
    options.language = language;
    options.frameSize = size;
    EXPECT_TRUE(tour->run(options));
}

INSTANTIATE_TEST_SUITE_P(Every, TourTest,
                         testing::Combine(testing::ValuesIn(play::Tour::all()), testing::ValuesIn(kLanguages),
                                          testing::ValuesIn(kSizes)),
                         [](const auto& test) {
                             std::string name = std::get<0>(test.param)->name + '_' + std::get<1>(test.param) + '_' +
                                                std::to_string(static_cast<int>(std::get<2>(test.param).width));
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });
