#pragma once

// Keys of the key-value store that more than one file uses.
namespace key {
inline constexpr char kBuyGemCount[] = "buy_gem_count";
inline constexpr char kDbVersion[] = "DB_Version";
inline constexpr char kDeliveredOrders[] = "delivered_orders";  // the latest, so that none is delivered twice
inline constexpr char kHasComment[] = "constant_has_comment";
inline constexpr char kLeftAdToday[] = "constant_left_ad_today";
inline constexpr char kNewestNotice[] = "info_newest_ver";
inline constexpr char kNewestNoticeText[] = "info_newest_content";
inline constexpr char kSelectedLanguage[] = "user_selected_Language";
inline constexpr char kServerDay[] = "date_time";
inline constexpr char kShownNotice[] = "info_has_showed_ver";
inline constexpr char kOwedEquipment[] = "owedEquipStr";  // paid for, and waiting for room in the bag
inline constexpr char kSelectedServer[] = "SELECTED_SERVER";
inline constexpr char kServerUid[] = "SERVER_UID";
// What proves the user id to the server, which handed it out with the id. It stays on the device: an upload leaves
// it out, and a download is given this device's own.
inline constexpr char kServerUidSecret[] = "SERVER_UID_SECRET";
inline constexpr char kUserName[] = "username";
inline constexpr char kLastTeam[] = "last_team";  // global ids of the party that last set out, in slot order
inline constexpr char kWatchedAdToday[] = "constant_watched_ad_today";
inline constexpr char kDay[] = "day";
inline constexpr char kGold[] = "Gold";
inline constexpr char kHeroRefreshDay[] = "hero_refresh_day";
inline constexpr char kShopRefreshDay[] = "shop_refresh_day";
inline constexpr char kVideoRefreshDay[] = "video_refresh_day";
inline constexpr char kMaxDiscovery[] = "max_discovery";
inline constexpr char kMinCostDay[] = "min_cost_day";
inline constexpr char kMaxTowerFloor[] = "max_tower_floor";
inline constexpr char kMaxRank[] = "max_rank";
inline constexpr char kRewardWatchedAdToday[] = "constant_RewardWatched_ad_today";
inline constexpr char kRestoreBegin[] = "restore_begin";
inline constexpr char kMapMode[] = "map_mode";
inline constexpr char kRunUnreadable[] = "run_unreadable";  // 1 while the settlement of a run whose file was lost waits
}  // namespace key

// The saved run of an ordinary level, beside the save in the writable directory.
inline constexpr char kRunFile[] = "scroll_map_info";

// Keys of the device's preferences, which outlive an exchange of saves.
namespace preference {
inline constexpr char kLaunchCounter[] = "CloudSave";
inline constexpr char kOriginDeviceId[] = "OriginDeviceId";
inline constexpr char kQuickUid[] = "quick_uid";
inline constexpr char kSelectedServer[] = "SelectedServer";
inline constexpr char kUserName[] = "UserName";
}  // namespace preference
