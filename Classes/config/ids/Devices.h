#pragma once

#include <array>

// Rows of the device table that the code places by itself.
namespace device {
inline constexpr int kWoodenChest = 201;
inline constexpr int kIronChest = 202;
inline constexpr int kSilverChest = 203;
inline constexpr int kGoldChest = 204;
inline constexpr int kHoardChest = 205;
inline constexpr int kRoyalChest = 207;

// Boxes and packs come in three grades with consecutive ids, the plainest first.
inline constexpr int kFirstBox = 401;
inline constexpr int kFirstPack = 501;

inline constexpr std::array kStatues{301, 302, 303, 304, 305, 306};
inline constexpr std::array kEndlessStatues{311, 312, 313, 314, 315, 316};
inline constexpr std::array kTraps{601, 602, 603};
inline constexpr std::array kLowDumps{701, 702, 703, 705};
inline constexpr std::array kHighDumps{701, 702, 703, 704, 705};
inline constexpr int kTutorialTrap = 601;
inline constexpr int kStatueLoot = 701;  // statues roll this dump's drop row
inline constexpr int kForge = 706;

// Layouts number their portals, controllers and doors from 1; the rows follow on from these ids.
inline constexpr int kFirstPortal = 801;
inline constexpr int kFirstController = 811;
inline constexpr int kFirstControlDoor = 821;
inline constexpr int kPortalKinds = 2;
inline constexpr int kControlDoorKinds = 3;
}  // namespace device
