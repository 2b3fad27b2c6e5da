/*
 * Checks a hint in the running game by its text, its place on the screen and the widget it points
 * at, noting each mismatch on the driver rather than stopping the test.
 */
#include "tests/play/Hints.h"

#include "config/ConfigManager.h"

using namespace engine;

namespace play {
namespace {

constexpr float kFingerWidth = 12;

bool isOnScreen(const Rect& box) {
    return box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= winSize().width && box.maxY() <= winSize().height;
}

}  // namespace

void expectHint(Driver& driver, const std::string& hint, const std::string& widget, const std::string& section) {
    driver.picture(hint);
    const Node* words = Driver::find("tip_text");
    // The later checks dereference words, so a missing or wrong text ends here with a single
    // problem.
    if (!words || driver.textOf("tip_text") != ConfigManager::sharedInstance()->getTextInfo(section, hint)) {
        return driver.noteProblem(hint + " is not shown");
    }
    if (!isOnScreen(words->getWorldBox())) driver.noteProblem(hint + " runs off the screen");

    const Vec2 fingertip = words->getParent()->getWorldPosition();
    // With the parent at (100, 50) the square spans 88 to 112 across and 38 to 62 up, and the
    // widget need only overlap it.
    const Rect touched{fingertip - Vec2(kFingerWidth, kFingerWidth), {2 * kFingerWidth, 2 * kFingerWidth}};
    if (!Driver::sees(widget) || !Driver::find(widget)->getWorldBox().intersects(touched)) {
        driver.noteProblem(hint + " does not point at " + widget);
    }
}

}  // namespace play
