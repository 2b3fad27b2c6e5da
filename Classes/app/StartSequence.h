#pragma once

// The title screen's work on the save: opening it, and emptying it for a new game.
namespace start_sequence {

enum class Outcome {
    Ready,
    OwnSaveRestored,  // a downloaded save failed to start too often, and the device's own is back
    Unreadable,       // the file is untouched, and nothing can be saved
};

// Opens or creates the save and brings up the services that read it. Does nothing while the save is open.
Outcome openDBAndLoadManager();

// Empties the save but for what was paid for, and replaces the profile and the item manager. When that fails, the
// player is told and nothing has changed.
bool wipeSave();
// Tells the player that no new game can be made while the disk refuses the save.
void refuseNewGame();

// wipeSave(), leaving the tutorial marked as over.
bool resetGameInfo();

// After resetGameInfo(): a new game that begins in the castle.
void skipTutorial();

}  // namespace start_sequence
