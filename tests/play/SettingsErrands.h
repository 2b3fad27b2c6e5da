#pragma once

#include "tests/play/Driver.h"

namespace play {

// From the castle.
void openSettings(Driver& driver);
void openLeaderboards(Driver& driver);
// From the settings: types into the edit panel that `button` opens, and confirms.
void answerEditPanel(Driver& driver, const std::string& button, const std::string& text);

// Before the game starts: lets the server open the cloud save, as a purchase does.
void unlockCloudSave(const host::GameOptions& options);

}  // namespace play
