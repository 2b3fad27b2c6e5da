/*
 * Feeds each fuzz target 150 damaged copies of its own seeds, taken in turn. The dice start from
 * 1, so each run deals the same sequence of damage. Whatever a target reports is taken away at the
 * end, since refusing bad input is allowed.
 */
#include <random>

#include "tests/fuzz/Targets.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"

namespace {

std::string mutated(std::string input, std::mt19937& dice) {
    const char* const kSplinters[] = {"",  "-1", "2147483647", "99999999999", "0", "|",
                                      ":", "(",  "\xff",       "\"",          "[", "null"};
    for (unsigned changes = 1 + dice() % 3; changes > 0 && !input.empty(); --changes) {
        // The last cut may find fewer characters than the 0 to 3 drawn, and an empty splinter only
        // deletes. The text can thus run empty, which the loop checks before the next remainder.
        input.replace(dice() % input.size(), dice() % 4, kSplinters[dice() % std::size(kSplinters)]);
    }
    return dice() % 8 == 0 ? input.substr(0, dice() % (input.size() + 1)) : input;
}

// A short, blind round of each fuzz target. The long, guided ones are brannoch-fuzz's.
class Fuzz : public testing::TestWithParam<fuzz::Target> {};

TEST_P(Fuzz, SurvivesDamagedInput) {
    playGame([](play::Driver& driver) {
        play::enterCastle(driver, 10);
        const fuzz::Inputs seeds = GetParam().prepare(driver);
        std::mt19937 dice(1);
        for (std::size_t round = 0; round < 150; ++round)
            GetParam().feed(driver, mutated(seeds[round % seeds.size()], dice));
        driver.takeProblems();
    });
}

INSTANTIATE_TEST_SUITE_P(Every, Fuzz, testing::ValuesIn(fuzz::targets()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
