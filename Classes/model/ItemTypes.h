#pragma once

#include <array>
#include <string>

// The values of these enumerations are stored in item rows and used by the data tables.

enum class EnumItemType : int {
    Ordinary = 1,
    Equipment = 2,
    Food = 3,
    Book = 4,
    Resource = 5,
    RandomEquipment = 6,
    Supply = 7,
    Honour = 8,
    DungeonOnly = 9,
    Blessing = 10,
};

enum EnumItemQuality : int {
    IQAny = -1,  // for look-ups: the first weaponry row of any quality
    IQNormal = 0,
    IQCommon = 1,
    IQUncommon = 2,
    IQEpic = 3,
    IQLegend = 4,
    IQGodlike = 5,
    IQAncient = 6,  // for draws: an epic piece of the ancient suit
};

enum class EnumEquipmentType : int {
    None = 0,
    Weapon = 1,
    Assistant = 2,
    Breast = 3,
    Head = 4,
    Shoes = 5,
    Ring = 6,
};

inline constexpr std::array kEquipmentSlots = {EnumEquipmentType::Weapon, EnumEquipmentType::Assistant,
                                               EnumEquipmentType::Breast, EnumEquipmentType::Head,
                                               EnumEquipmentType::Shoes,  EnumEquipmentType::Ring};

enum EContainerType : int {
    ContainerNone = 0,
    ContainerBag = 1,
    ContainerHero = 2,
    ContainerWareHouse = 3,
    ContainerShop = 4,
};

// Which careers may wear a piece.
enum class enumUserLimited : int {
    Anyone = 0,
    Light = 1,
    Robe = 2,
    Heavy = 3,
};

// One line of a cost that is paid in items.
struct SItemPair {
    std::string text;
    int unitId = 0;
    int count = 0;
};

inline constexpr int kMaxEquipmentLevel = 50;
