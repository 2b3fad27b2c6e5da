#include <gtest/gtest.h>

#include "tests/play/Process.h"

// The game's services live as long as their process, so every test needs one of its own: run them through CTest,
// or one at a time with --gtest_filter.
int main(int argc, char** argv) {
    play::printBacktraceOnCrash();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
