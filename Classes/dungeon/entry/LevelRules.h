#pragma once

#include <span>
#include <string_view>

#include "dungeon/map/DungeonEnums.h"

struct baseLevelInfo;

// Which levels the region map offers, and what it takes to enter them.
namespace level_rules {

enum class Ladder { Story, Jail, Tower };

// A place on the region map. Its name is that of its widget and the key of its title.
struct Site {
    const char* name = "";
    enumDungeonType dungeon = enumDungeonType::Laboratory;
    Ladder ladder = Ladder::Story;
};

std::span<const Site> sites();
const Site* siteNamed(std::string_view name);
// Null for a level that no site lists, such as a lesson.
const Site* siteOf(const baseLevelInfo& level);
bool isOnLadder(int levelId, Ladder ladder, enumDifficultMode difficulty);

enum class Access { Locked, EndlessFinished, OtherEndlessRunning, EndlessRunning, New, Played };

struct Progress {
    int discoveryLevel = 0;
    bool isCompleted = false;
    int runningEndlessLevel = 0;  // 0 for none
    bool isEndlessFinished = false;
};

Access accessTo(const baseLevelInfo& level, const Progress& progress);
// False for a locked level that no discovery level will ever open.
bool canBeUnlocked(const baseLevelInfo& level);

struct KeyCost {
    int unitId = 0;  // 0 when no key is needed
    int count = 0;

    bool operator==(const KeyCost&) const = default;
};

KeyCost getKeyIdAndCount(const baseLevelInfo& level, enumDifficultMode difficulty);

}  // namespace level_rules
