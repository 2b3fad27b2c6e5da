#pragma once

namespace engine {
class Node;
}

// Asks whether to leave the game, in a modal child of `parent`, unless it has a child with that tag already.
void askToQuit(engine::Node* parent, int zOrder, int tag);

// True while steps wait for the disk and it still refuses them.
bool isUnsaved();

// Ends the game; but while steps wait for the disk it first tries to store them, and failing that asks the player to
// free some space and try again, or to quit and lose all that was played since the disk refused.
void quitGame();
