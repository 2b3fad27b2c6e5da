#pragma once

#include <string>

#include "model/ItemTypes.h"
#include "player/PlayerTypes.h"
#include "tests/play/Journeys.h"

class HeroData;

// Errands in the town and on the region map, and the short cuts that set a scene for them.
namespace play {

inline constexpr int kWholeTown = 24;  // the discovery level that opens the last building

// --- By touch

// From the title screen to wherever the save was left.
void resumeGame(Driver& driver, const std::string& screen);
// Scrolls the town when it has to. `dialog` is the class that opens.
void openBuilding(Driver& driver, const std::string& building, const std::string& dialog);
void leaveBuilding(Driver& driver, const std::string& dialog);
// One of the first five of the roster.
void tapHead(Driver& driver, int index);
void openRegionMap(Driver& driver);
// On the region map; leaves the level's panels open.
void chooseLevel(Driver& driver, int level);
// Drags every head that the last party left in the slots back out.
void clearTeam(Driver& driver);
void pickFirstFour(Driver& driver);
// From the castle, with the first four heroes.
void enterDungeon(Driver& driver, int level);
// From the settlement's last button to the castle, with the daily report still open.
void goHome(Driver& driver);

// --- Short cuts

HeroData& hero(int index);
void setGold(int gold);
void setResource(enumResourceType type, int amount);
void giveItem(int unitId, int count, EContainerType container = ContainerBag);
// With equipment, which nothing stacks on, until only `free` places are left.
void fillUp(EContainerType container, int free = 0);
// Moves a hero of the roster to the graveyard.
HeroData& bury(int index);
// Opens the settlement as if the first four heroes had explored the whole level and ended that way.
void settleRun(Driver& driver, enumMissionState ending, int level = 1);
// Lets the days pass as a won run would, and waits for the daily report.
void returnAfter(Driver& driver, int days);

}  // namespace play
