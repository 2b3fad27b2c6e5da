#pragma once

#include <map>

#include "tests/play/Explorer.h"

namespace play {

// Plays one run as a careful player would: nearest errand first, traps disarmed, wounds fed, and home when it goes
// badly.
class Delver {
public:
    explicit Delver(Driver& driver) : m_driver(driver), m_walker(driver) {}

    // Until the dungeon is left, by a win, a retreat or the last death.
    void playRun();
    // All nine, repeating one that is failed, until the castle comes up.
    void playLessons();

private:
    using Errand = engine::RefPtr<ScrollMapNode>;

    void settle();
    void answerQuestion();
    void feedParty(float toShare);
    void feed(int slot, float toShare);
    void wearLessonLoot();
    void goHome();

    std::vector<Errand> openErrands();
    Errand nextErrand();
    // One leg of the way: a walk, or a touch on whatever comes first.
    void advance(ScrollMapNode& errand);
    ScrollMapNode* obstacleBefore(const ScrollMapNode& goal) const;
    bool isGivenUp(const ScrollMapNode* node) const;

    Driver& m_driver;
    Explorer m_walker;
    std::map<const ScrollMapNode*, int> m_touches;
    std::vector<Errand> m_touched;  // keeps the keys above from being reused
};

}  // namespace play
