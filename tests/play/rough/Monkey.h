#pragma once

#include <map>
#include <optional>
#include <random>

#include "tests/play/Driver.h"

namespace play {

// Plays without sense but with curiosity: it goes mostly for what can be touched, and of that for what it has tried
// least. It has a die of its own, so that the game's draws stay the game's.
class Monkey {
public:
    Monkey(Driver& driver, std::uint32_t seed) : m_driver(driver), m_die(seed) {}

    // Until the game has run that many steps, or shows a screen that cannot be left, which is a problem.
    // A request to quit is passed over.
    void playUntil(std::uint64_t step);

private:
    struct Target {
        engine::Vec2 point;
        std::string name;
    };

    void act();
    bool actInDungeon();
    bool actOnRegionMap();
    void tapSomething();
    void tapDecisively(engine::Vec2 point);
    void tapTwice();
    void holdSomething();
    void dragSomething();
    void wheelSomething();
    void typeSomething();
    void leaveAndReturn();
    void tryToLeave();
    void watchProgress();

    Target pickTarget();
    std::optional<engine::Vec2> anyDecisive();
    engine::Vec2 anywhere();
    bool tapIfSeen(const std::string& selector);
    // As short as a tap can be, and followed by anything from no pause to a long one.
    void tap(engine::Vec2 point);
    int below(std::size_t count) { return static_cast<int>(m_die() % count); }
    bool chance(int percent) { return below(100) < percent; }

    Driver& m_driver;
    std::mt19937 m_die;
    std::map<std::string, int> m_tries;
    std::string m_place;
    int m_actsInPlace = 0;
    bool m_isStuck = false;
};

}  // namespace play
