#pragma once

#include <functional>

namespace host {

class Game;
class Window;

// Plays the game at 60 steps a second until it ends or its window is closed. Once the first picture is up, calls
// `afterFirstPicture` and lets the requests held meanwhile go.
void runMainLoop(Game& game, Window& window, const std::function<void()>& afterFirstPicture = {});

}  // namespace host
