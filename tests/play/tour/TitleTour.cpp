#include "tests/play/Tour.h"

namespace {

const play::Tour kTitle("title", [](play::Driver& driver) {
    driver.waitFor("MenuScene");
    driver.wait(1);
    driver.picture("title");
});

}  // namespace
