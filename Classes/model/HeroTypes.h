#pragma once

#include <map>

// Where a hero is at work. The values are stored in the hero's row.
enum AppointStatus : int {
    AppointStandby = 0,
    AppointGoInstance = 1,
    AppointHealing = 2,
    AppointInnWine = 3,
    AppointInnCasino = 4,
    AppointInnBed = 5,
    AppointHunting1 = 6,
    AppointHunting2 = 7,
    AppointHunting3 = 9,
    AppointOutdoor = 10,
    AppointInBar = 20,
};

// A property of a hero, a fighter or a piece of equipment. Ratios are fractions: 0.05 is 5 %.
enum class EnumBaseProperty : int {
    Attack = 1,
    Accuracy = 2,
    Speed = 3,
    Critical = 4,
    MaxHp = 5,
    Dodge = 6,
    Protection = 7,
    DeathRes = 8,
    CriticalRes = 9,
    Recovery = 10,
    HealPoint = 11,
    Trap = 16,
    Luck = 17,
    Runaway = 18,
    Penetration = 19,
    HitRate = 20,
    MissRate = 21,
};

using PropertyTable = std::map<EnumBaseProperty, float>;

// Where HeroData::getProperty reads.
enum class PropComeFrom : int {
    Fighter = 0,
    Current = 1,  // the fighter during a dungeon battle, otherwise the dungeon table
    Final = 2,
    Dungeon = 3,
};

// When a trait acts: the "trigger" column of the trait table.
enum class EnumCharactorType : int {
    Static = 0,
    Battle = 1,
    Room = 2,
    Passive = 6,  // granted by suits
};

// Suits that the rules single out; the others are plain rows 1 to 18 of the suit table.
enum EnumSuitEquipment : int {
    EnumNoSuit = 0,
    EnumAncient = 19,  // follows its wearer's level
    EnumVoidLegacy = 20,
};

inline constexpr int kMaxHeroLevel = 45;
inline constexpr int kPartySize = 4;
