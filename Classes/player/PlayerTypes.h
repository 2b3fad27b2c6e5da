#pragma once

#include "model/HeroTypes.h"

enum class enumResourceType : int {
    Gem = 7,
    Water = 8,
    Gold = 9,
};

// How the game was left.
enum class enumQuitStatus : int {
    None = 0,
    Exploring = 1,
    InBattle = 2,
    Settling = 3,
};

// The state of the level being played.
enum class enumMissionState : int {
    None = 0,
    Playing = 1,
    Won = 2,
    GaveUp = 3,
    Retreated = 4,
    Lost = 5,
};

enum class enumShopType : int {
    Town = 0,
    BlackMarket = 1,
    Gamble = 2,
    Treasure = 3,
};

// The set of equipment that comes with a gift hero.
enum class SuitesIndex : int {
    None = 0,
    White = 1,
    Green = 2,
    Yellow = 3,
    Orange = 4,
    Newbie = 5,
};

// One line of the daily report: what the settlement did with a hero.
struct HeroCureStatus {
    AppointStatus fromStatus = AppointStandby;
    AppointStatus toStatus = AppointStandby;
    float hp = 0;
    int charId = 0;  // the trait cured, lost or gained; -1 for the inn
    int heroGlobalId = 0;
};

// The castle's buildings, by the names of their nodes.
namespace building {
inline constexpr char kTavern[] = "zhuc_zhucheng";
inline constexpr char kInn[] = "zhuc_jiuguan";
inline constexpr char kShop[] = "zhuc_shangdian";
inline constexpr char kHospital[] = "zhuc_yiyuan";
inline constexpr char kTraining[] = "zhuc_jinengxly";
inline constexpr char kGraveyard[] = "zhuc_mudi";
inline constexpr char kWarehouse[] = "zhuc_cangku";
inline constexpr char kHunting[] = "zhuc_liechang";
inline constexpr char kGamble[] = "zhuc_dubo";
}  // namespace building

// The flags under which the store offers a pack that can be bought once (the packs are in product_id).
namespace pack {
inline constexpr char kOfferNewbie[] = "isShowNewbie";
inline constexpr char kOfferProphet[] = "isShowProphet";
}  // namespace pack

inline constexpr int kMaxDiscoveryLevel = 108;
inline constexpr int kMaxRosterSize = 30;
inline constexpr int kShopCapacity = 9;
inline constexpr int kDaysPerMonth = 30;
