#pragma once

#include "dungeon/Services.h"
#include "tests/play/Explorer.h"
#include "tests/support/GameFixture.h"

// The map model and the drops, with a party of four and no dungeon screen.
class DungeonFixture : public GameFixture {
protected:
    DungeonFixture() {
        startInCastle();
        dungeon::profile().gainGold(100000);
    }
    ~DungeonFixture() override { MapManager::destroy(); }

    // A new run, linked and spread out as the screen would have it.
    static MapManager& generate(int level, int heroLevel = 1) {
        MapManager::destroy();
        engine::Object::drainAutoreleasePool();
        play::chooseParty(level, heroLevel);
        MapManager& map = dungeon::mapModel();
        map.loadDungeonInfo();
        if (!map.isEndless()) map.complementMapNode();
        map.correctLocation();
        return map;
    }
};
