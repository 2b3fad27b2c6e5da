#pragma once

namespace host {

class Game;
class Window;

// Plays the game at 60 steps a second until it ends or its window is closed.
void runMainLoop(Game& game, Window& window);

}  // namespace host
