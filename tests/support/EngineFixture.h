#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TempFolder.h"

// The undrawn engine on the built content, an empty data folder and no network, with an empty scene running.
// A test fails on any reported problem that it has not taken.
class EngineFixture : public testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    static engine::Scene* scene() { return engine::director().getRunningScene(); }
    static void step(int count = 1);
    static void wait(float seconds);
    static void tap(engine::Vec2 point);
    static void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10);
    // The next draws of the die, as fractions; after them it repeats the last.
    static void scriptRandom(std::vector<double> fractions);
    std::vector<std::string> takeProblems() { return std::exchange(m_problems, {}); }

    TempFolder m_dataDir;

private:
    std::vector<std::string> m_problems;
};

// The game's services live as long as their process, so a test of a restart runs each life in a process of its own.
// Failures inside `life` fail the test. Call it before this process has started a game or opened a save.
void inOwnProcess(const std::function<void()>& life);
