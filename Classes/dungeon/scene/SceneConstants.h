#pragma once

// Shared by the source files of ScrollMapScene.
namespace dungeon {

namespace z {
inline constexpr int kFloorShown = 0;
inline constexpr int kBottomArea = 1;
inline constexpr int kFloorBehind = 9;
inline constexpr int kFloor = 10;
inline constexpr int kFloorInFront = 11;
inline constexpr int kFog = 14;
inline constexpr int kHalo = 14;  // drawn only into the fog
inline constexpr int kHud = 18;
inline constexpr int kTaskPanel = 23;
inline constexpr int kButtons = 24;
inline constexpr int kRevivePanel = 24;  // under the level-complete panel
inline constexpr int kLevelComplete = 25;
inline constexpr int kTitle = 30;
inline constexpr int kDeviceDialog = 31;
inline constexpr int kResources = 35;
inline constexpr int kBanner = 100;
}  // namespace z

namespace timer {
inline constexpr char kSavePoint[] = "savePoint";
inline constexpr char kArrival[] = "arrival";
inline constexpr char kLevelComplete[] = "levelComplete";
inline constexpr char kBattleStart[] = "battleStart";
inline constexpr char kLesson[] = "lesson";
}  // namespace timer

// A near object's halo is the screen's child under this tag plus the object's id.
inline constexpr int kHaloTagBase = 10000;

// The revival offers and the forge's question; only one of them is ever open.
inline constexpr int kPopupTag = 310;
inline constexpr char kLessonBoxName[] = "taskTip";

// From which side the party walked into its last battle.
inline constexpr char kApproachKey[] = "relative_pos_before_battle";
enum class Approach { OnTop = 0, FromLeft = 1, FromRight = 2 };

}  // namespace dungeon
