/*
 * Keeps the names by which senders and listeners find each other without knowing one another. A
 * listener observes a name, and whoever sends the same name reaches it, so both sides take the
 * constant from here instead of typing the text again. The compiler catches a misspelt constant,
 * but not a misspelt text or two constants that share one. Being inline, each constant is a single
 * object throughout the program, however many files include it.
 */
#pragma once

// Names of the notifications that the subsystems broadcast.
namespace msg {
// Sorted by constant, not by text. The texts mix capitals and small letters, so one cannot be
// derived from its constant: compare MSG_Check_Role with MSG_CHECK_VANISH_SUCCESS below.
inline constexpr char kCharactorTalkComplete[] = "MSG_Charactor_Talk_Complete";
inline constexpr char kCheckRole[] = "MSG_Check_Role";
inline constexpr char kCheckRound[] = "MSG_Check_Round";
inline constexpr char kCheckVanishSuccess[] = "MSG_CHECK_VANISH_SUCCESS";
inline constexpr char kClearNewIcon[] = "MSG_Clear_New_Icon";
inline constexpr char kCommentReward[] = "MSG_COMMENT_REWARD";
inline constexpr char kDbDownloadFailed[] = "MSG_DB_DOWNLOAD_FAILED";
// The title view answers by loading the title anew, which opens the save again.
inline constexpr char kDbIsChanged[] = "MSG_DB_IS_CHANGED";
inline constexpr char kDbIsDownload[] = "MSG_DB_IS_DOWNLOAD";
inline constexpr char kDbWriteFailed[] = "MSG_DB_WRITE_FAILED";
inline constexpr char kDbWriteResumed[] = "MSG_DB_WRITE_RESUMED";  // the steps that waited are stored
inline constexpr char kDigComplete[] = "MSG_Dig_Complete";
inline constexpr char kFeedbackFail[] = "MSG_FEEDBACK_FAIL";
inline constexpr char kFeedbackOk[] = "MSG_FEEDBACK_OK";
inline constexpr char kFreeHeroRefresh[] = "MSG_FreeHeroRefresh";
// On this the title scene takes the login results back from the settings dialog. Without it they
// would not return there while the title stays on stage.
inline constexpr char kGameSettingClose[] = "MSG_GAME_SETTING_CLOSE";
inline constexpr char kHeroDataChanged[] = "MSG_HeroDataChanged";
inline constexpr char kHeroUpgrade[] = "MSG_HeroUpgrade";
// The title view compares no versions here: the message alone puts up a notice that leads to the
// store or out of the game.
inline constexpr char kNoticeForceUpdateVersion[] = "MSG_Notice_ForceUpdate_Version";
// The handler asks PlayerManager for the newest version, so that has to be stored before this is
// sent.
inline constexpr char kNoticeUpdateVersion[] = "MSG_Notice_Update_Version";
inline constexpr char kOnCachedAd[] = "MSG_ON_CACHED_AD";
inline constexpr char kOnCancelShowAd[] = "MSG_ON_CANCEL_SHOW_AD";
inline constexpr char kOnFinishShowAd[] = "MSG_ON_FINISH_SHOW_AD";
inline constexpr char kOnReportClosed[] = "MSG_ON_REPORT_CLOSED";
inline constexpr char kOnStartShowAd[] = "MSG_ON_START_SHOW_AD";
inline constexpr char kPayEventCancel[] = "MSG_PAY_EVENT_CANCEL";
inline constexpr char kPayFailed[] = "MSG_PAY_FAILED";
inline constexpr char kPbErrorMsg[] = "MSG_PB_ERROR_MSG";
inline constexpr char kPingMsgReceived[] = "MSG_PING_MSG_Received";
inline constexpr char kRankBattleSucceed[] = "MSG_Rank_Battle_Succeed";
inline constexpr char kRankDiscoveryFailure[] = "MSG_Rank_Discovery_Failure";
inline constexpr char kRankDiscoverySucceed[] = "MSG_Rank_Discovery_Succeed";
inline constexpr char kRankEmpty[] = "MSG_RANK_EMPTY";
inline constexpr char kRankTowerSucceed[] = "MSG_Rank_Tower_Succeed";
inline constexpr char kRedeemSucceed[] = "MSG_Redeem_Succeed";
// Carries no id to the title view, which reads it from PlayerManager again, so the new one must be
// in place first.
inline constexpr char kRefreshUid[] = "MSG_REFRESH_UID";
inline constexpr char kResourceChanged[] = "MSG_ResourceChanged";
inline constexpr char kResumeApp[] = "MSG_RESUME_APP";
inline constexpr char kRoleDead[] = "MSG_Role_Dead";
inline constexpr char kSelectAnswer[] = "MSG_SELECT_ANSWER";
inline constexpr char kSelectForgingEquip[] = "MSG_SELECT_FORGING_EQUIP";
// The title view rebuilds its version line from the server id held by NetworkManager, so this
// belongs after the change of server.
inline constexpr char kSelectedServerUrl[] = "MSG_SELECTED_SERVER_URL";
inline constexpr char kShareFailed[] = "MSG_SHARE_FAILED";
inline constexpr char kShareSuccess[] = "MSG_SHARE_SUCCESS";
inline constexpr char kShareWechatFailed[] = "MSG_SHARE_Wechat_FAILED";
inline constexpr char kShopDialogItemInfoChanged[] = "MSG_ShopDialog_ItemInfoChanged";
inline constexpr char kStartSyncHpBar[] = "MSG_StartSyncHpBar";
inline constexpr char kTestAndroidBack[] = "MSG_TEST_ANDROID_BACK";
inline constexpr char kThirdLogout[] = "MSG_THIRD_LOGOUT";
inline constexpr char kTownCloseUpOver[] = "MSG_town_closeUp_over";
inline constexpr char kTreasureUiChanged[] = "MSG_Treasure_UI_Changed";
inline constexpr char kTutorialDialogHided[] = "MSG_TutorialDialog_hided";
inline constexpr char kUiSequelReresh[] = "MSG_UI_SEQUEL_RERESH";
inline constexpr char kUpdateCloudDbUi[] = "MSG_UPDATE_CLOUD_DB_UI";
inline constexpr char kVideoWatched[] = "MSG_VIDEO_WATCHED";
}  // namespace msg

// Names of the custom events.
namespace event {
// Sorted by text, which puts the names with the prefix e_ before those with event_. Both kinds are
// event names.
inline constexpr char kFocusItem[] = "e_focusItem";
inline constexpr char kOnClickedCancel[] = "e_onClickedCancel";
inline constexpr char kOnClickedSelect[] = "e_onClickedSelect";
inline constexpr char kTaskContentChange[] = "e_taskContentChange";
inline constexpr char kClearFocus[] = "event_clear_focus";
inline constexpr char kClickedHeadItem[] = "event_clickedHeadItem";
inline constexpr char kCloseup[] = "event_closeup";
inline constexpr char kDragItem[] = "event_dragItem";
inline constexpr char kMove[] = "event_move";
}  // namespace event

// Texts that custom events carry as their data.
namespace event_param {
// The prefix e_param_ keeps these texts distinct from the event names above. Comparing two such
// arrays with == compares addresses, so a receiver has to compare the contents, for example
// through std::string.
inline constexpr char kBeginResume[] = "e_param_begin_resume";
inline constexpr char kCloseupOnhit[] = "e_param_closeup_onhit";
inline constexpr char kCloseupOver[] = "e_param_closeup_over";
inline constexpr char kEquip[] = "e_param_equip";
inline constexpr char kHideItem[] = "e_param_hide_item";
inline constexpr char kReshowItem[] = "e_param_reshow_item";
inline constexpr char kStartDrag[] = "e_param_start_drag";
inline constexpr char kStopDrag[] = "e_param_stop_drag";
inline constexpr char kTakeoverItem[] = "e_param_takeover_item";
}  // namespace event_param
