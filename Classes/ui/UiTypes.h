#pragma once

// The screen, or the building dialog on it, that the player is in.
enum enumUIStatus : int {
    UIStatusTitle = 0,
    UIStatusCastle = 1,
    UIStatusHeroDetail = 2,
    UIStatusShop = 3,
    UIStatusHeroBar = 4,
    UIStatusInn = 5,
    UIStatusHospital = 6,
    UIStatusSkillTraining = 7,
    UIStatusGraveyard = 8,
    UIStatusHunting = 9,
    UIStatusStore = 10,
    UIStatusDungeonMap = 11,
    UIStatusDungeonSelect = 12,
    UIStatusSettlement = 13,
    UIStatusWarehouse = 14,
    UIStatusLoading = 15,
};

// How a dialog appears; it leaves the way it came.
enum enumDialogAniType : int {
    DialogAniNone = 0,
    DialogAniCentre = 1,
    DialogAniRight = 2,
    DialogAniLeft = 3,
    DialogAniScale = 4,
    DialogAniBottom = 5,
};

// The side of a point on which a bubble opens.
enum class EnumOritation : int { Above = 0, Below = 1, Left = 2, Right = 3 };

// The panel whose heroes the hero sheet pages through.
enum class HeroDetailType : int { HeadList = 1, HeroBar = 2, MapControl = 3 };

enum class HeroDetailStyle : int { BesideBag = 0, BesideHeadList = 1, WithHeroBar = 2, Centred = 3 };

// How far controls keep from an edge that has a notch.
inline constexpr float kNotchMargin = 80;

// The buttons of the item pop-up, as bits of a mask.
namespace item_button {
inline constexpr int kNone = -1;  // no buttons at all
inline constexpr int kAuto = 0;   // whatever suits the item on this screen
inline constexpr int kBuy = 0x1;
inline constexpr int kSell = 0x10;
inline constexpr int kRead = 0x100;
inline constexpr int kEquip = 0x1000;
inline constexpr int kPutDown = 0x10000;
inline constexpr int kOpen = 0x100000;
inline constexpr int kDelete = 0x1000000;
inline constexpr int kSave = 0x10000000;  // into the warehouse, or out of it
}  // namespace item_button
