#pragma once

#include <functional>

namespace host {

// How the game ends when it is not the player who closes it. SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, a
// closed terminal) ask it to end as soon as it can, after the steps that wait are stored, whatever it shows; a second
// one ends it at once. The loss of the display ends it at once, once they are stored. Neither ever waits on what the
// libraries do at exit: the GL driver's handlers there can wait for ever on a lock.
// Call it first in main(), before any thread starts. From then on the display's loss ends the game as said above,
// with a line that says so, and never through exit().
void installEndings();
// Again once the window system is open, for a window library that loads the display's library only then.
void watchDisplay();
// Stores what waits when the display is lost; nothing is stored before one is given.
void setStoreOnLoss(std::function<void()> store);
// Whether a signal, or the display's loss on a thread other than the main one, asks the game to end.
bool isEndAsked();

// While one lives, a box is up in a child that the window library forks for it. That child ends when the game does,
// when it is asked to end or its display goes, and never through exit(); a signal to the game ends the box too. It
// writes its words in UTF-8 whatever the environment's locale.
class BoxInChild {
public:
    BoxInChild();
    ~BoxInChild();
    BoxInChild(const BoxInChild&) = delete;
    BoxInChild& operator=(const BoxInChild&) = delete;
};

}  // namespace host
