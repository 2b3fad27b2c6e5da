#pragma once

#include <string>

// A store product as it is handed to payment, its texts already in the player's language.
struct ProductConfig {
    std::string productName;
    std::string productType;
    std::string productID;
    std::string productDes;
    std::string productPrice;
    int productReward = 0;
};

// How many video adverts a player may watch for a reward.
inline constexpr int kAdvertsPerDay = 8;

// The values of a product's "productType".
namespace product_kind {
inline constexpr char kEquipment[] = "equipment";
inline constexpr char kGems[] = "iap";
inline constexpr char kGold[] = "gold";
inline constexpr char kPackage[] = "package";
inline constexpr char kVideo[] = "video";
inline constexpr char kWater[] = "water";
}  // namespace product_kind

// The values of "productID" that the code knows by name.
namespace product_id {
inline constexpr char kDiamond06[] = "diamond_06";
inline constexpr char kDiamond30[] = "diamond_30";
inline constexpr char kDiamond90[] = "diamond_90";
inline constexpr char kDiamond198[] = "diamond_198";
inline constexpr char kNewbiePack[] = "package_newbie";
inline constexpr char kProphetPack[] = "package_Prophet";
inline constexpr char kVideo[] = "video";
}  // namespace product_id
