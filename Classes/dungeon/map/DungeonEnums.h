#pragma once

// The numbers of these enumerations are stored in the tables and in saves: never renumber them.

// How a level's map comes about: the "refresh" column of the level table.
enum class enumMapMode : int { Fixed = 0, Random = 1, Tower = 2, Tutorial = 3, Endless = 4, Battle = 5 };

// The theme of a level's walls and monsters: the "dungeonid" of a level and the "camp" of a monster.
enum class enumDungeonType : int {
    Laboratory = 0,
    Temple = 1,
    Dock = 2,
    Castle = 3,
    Jail = 4,  // also the tower; admits the monsters of every theme
    Tutorial = 6,
    HiddenRoom = 7,
};

// What the party must do to finish a level: the "type" column of the level table.
enum class enumLevelCompleteType : int { ClearAll = 0, KillBoss = 1, FindExit = 2, Discovery = 3 };

enum class enumDifficultMode : int { Normal = 0, Nightmare = 1, Hell = 2 };

// A third of a room.
enum class enumRoomLocation : int { Left = 0, Middle = 1, Right = 2 };

// The kinds of map object, spelt like the keywords of the room layouts.
enum class enumMapNodeType : int {
    group = 0,  // one monster of a group
    chest = 1,
    box = 2,
    pack = 3,
    statue = 4,
    tutorial = 5,
    up_door = 6,
    down_door = 7,
    main_door = 8,
    exit_door = 9,
    barrier = 10,
    item = 11,
    control_door = 12,
    controller = 13,
    trap = 14,
    dump = 15,
    portal = 16,
    hide_door_in = 17,
    hide_door_out = 18,
    left_wall = 19,
    right_wall = 20,
    black_market = 21,
    slot = 22,
    guide_point = 23,
};

// Where a piece of equipment is rolled. Chests, monsters and bounties pass their id or grade along with it.
enum class enumDropFrom : int {
    DFDevice = 0,
    DFEvent = 1,  // also reward bundles and the store's treasure
    DFBlackMarket = 2,
    DFChest = 3,
    DFMonster = 4,
    DFUnlimitedChest = 5,
    DFWantedTask = 6,
    DFSettlement = 7,
    DFGamble = 8,
};

// Where a hero stands in the row that the hero sheet pages through.
enum class enumLocationType : int { Front = 0, Middle = 1, Back = 2, None = 3 };

// True when `value` is one of `candidates`.
template <typename T, typename... Candidates>
constexpr bool isAnyOf(T value, Candidates... candidates) {
    return ((value == candidates) || ...);
}
