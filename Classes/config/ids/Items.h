#pragma once

// Rows of the item table that the rules refer to by id.
namespace item {
inline constexpr int kIronKey = 50;
inline constexpr int kBrassKey = 51;
inline constexpr int kSilverKey = 52;
inline constexpr int kGoldKey = 53;
inline constexpr int kTowerKey = 54;

inline constexpr int kGems = 9999;
inline constexpr int kGold = 10000;
inline constexpr int kWater = 10001;

inline constexpr int kFirstHonourPack = 10011;
inline constexpr int kLastHonourPack = 10014;

inline constexpr int kLuckCharm = 11200;
inline constexpr int kDamageCharm = 11201;
inline constexpr int kHealthCharm = 11202;
inline constexpr int kWishCharm = 11203;
inline constexpr int kCloakCharm = 11204;

inline constexpr int kFirstSkillBook = 12001;
inline constexpr int kLastSkillBook = 12009;
inline constexpr int kExpBook100 = 12010;
inline constexpr int kExpBook1000 = 12011;
inline constexpr int kExpBook10000 = 12012;
inline constexpr int kExpBook100000 = 12013;

inline constexpr int kEmber = 13004;
inline constexpr int kHide = 13011;
inline constexpr int kTimber = 13012;
inline constexpr int kOre = 13013;
inline constexpr int kSmokeBomb = 13014;
inline constexpr int kRetreatScroll = 13015;
inline constexpr int kGiftPack = 13016;
inline constexpr int kAnyFood = 80000;  // in the cost of an answer, whatever food the bag holds

inline constexpr int kTutorialFood = 11008;
inline constexpr int kLuckyBox = 10020;
inline constexpr int kFirstStone = 13001;
inline constexpr int kLastStone = 13003;
inline constexpr int kFirstNewbiePiece = 27046;
inline constexpr int kLastNewbiePiece = 27051;

// Weaponry ids lie in this range, and no row of the item table does.
inline constexpr int kFirstEquipment = 20000;
inline constexpr int kLastEquipment = 29999;
}  // namespace item
