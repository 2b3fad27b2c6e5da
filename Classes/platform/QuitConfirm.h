#pragma once

namespace engine {
class Node;
}

// Asks whether to leave the game, in a modal child of `parent`, unless it has a child with that tag already.
void askToQuit(engine::Node* parent, int zOrder, int tag);
