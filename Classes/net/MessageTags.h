#pragma once

// The kinds of request to the game server. A tag chooses the path on the way out and the parser on the way back.
namespace http_tag {
inline constexpr char kDateTime[] = "HTTP_MSG_DATE_TIME";
inline constexpr char kDownload[] = "HTTP_MSG_DOWNLOAD";
inline constexpr char kFeedback[] = "HTTP_MSG_FEEDBACK_INFO_POST";
inline constexpr char kGamble[] = "HTTP_REPORT_GAMBLE";
inline constexpr char kIpa[] = "HTTP_MSG_IPA";
inline constexpr char kIpaComplete[] = "HTTP_MSG_IPA_COMPLETE";
inline constexpr char kNotice[] = "HTTP_MSG_NOTICE";
inline constexpr char kOrder[] = "HTTP_MSG_ORDER_POST";
inline constexpr char kPing[] = "HTTP_MSG_PING";
inline constexpr char kQuickOrder[] = "HTTP_MSG_QUICK_ORDER_POST";
inline constexpr char kRankBattle[] = "HTTP_MSG_RANK_INFO";
inline constexpr char kRankDiscovery[] = "HTTP_MSG_RANK_TREASURE_INFO";
inline constexpr char kRankTower[] = "HTTP_MSG_RANK_TOWER";
inline constexpr char kRedeem[] = "HTTP_MSG_REEDEM";
inline constexpr char kRedeemComplete[] = "HTTP_MSG_REEDEM_COMPLETE";
inline constexpr char kReport[] = "HTTP_MSG_REPORT";
inline constexpr char kShareStatus[] = "HTTP_MSG_SHARE_STATUS_POST";
inline constexpr char kTestEncrypt[] = "HTTP_MSG_TEST_ENCRYPT";
inline constexpr char kUpload[] = "HTTP_MSG_UPLOAD";
inline constexpr char kUserInfo[] = "HTTP_MSG_USER_INFO_POST";
inline constexpr char kVanish[] = "HTTP_MSG_VANISH_POST";
}  // namespace http_tag
