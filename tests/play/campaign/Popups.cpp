/*
 * Looks for known dialogs by name and taps away the first one found, one per call; dismissPopups
 * repeats this until a look finds none.
 */
#include "tests/play/campaign/Popups.h"

namespace play {

bool dismissPopup(Driver& driver) {
    for (const char* button : {"GameIntroduceDialog", "closeHelp", "TutorialDialog/LC_Button_confirm",
                               "YesNoDialog/LC_no_btn", "HeroCureInfo/btnClose", "TreasureDialog/btnClose"}) {
        if (const engine::Node* node = Driver::find(button)) {
            driver.tap(node);
            driver.wait(0.3f);
            return true;
        }
    }
    return false;
}

void dismissPopups(Driver& driver) {
    constexpr int kMostPopups = 40;
    for (int popups = 0; popups < kMostPopups; ++popups) {
        // Each round waits first, because closing one dialog may bring up the next.
        driver.wait(popups == 0 ? 0.5f : 1);
        if (!dismissPopup(driver)) return;
    }
    driver.noteProblem("a dialog cannot be put away");
}

}  // namespace play
