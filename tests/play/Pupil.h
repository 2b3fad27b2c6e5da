#pragma once

#include <functional>

#include "tests/play/Driver.h"

namespace play {

// Plays the nine lessons the way their pages say, by touches alone and with the heroes as they are given.
class Pupil {
public:
    explicit Pupil(Driver& driver) : m_driver(driver) {}

    // From the title screen, or from wherever it last stopped, until that lesson has been passed.
    bool passLesson(int lesson);

    // Called for each page before it is put away.
    std::function<void()> onPage;
    // Called before each move of its own, in battle or out of it.
    std::function<void()> onMove;

private:
    void takeOneStep();
    void explore();
    void walkTowards(float x);
    void eat();
    void putOnEquipment();
    void fight();

    Driver& m_driver;
};

}  // namespace play
