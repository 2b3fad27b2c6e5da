/*
 * Numbers the nodes and actions that code looks up later, and ranks the main scene's children by
 * how far in front they are drawn. The two namespaces share many names with different values, such
 * as a bag tagged 202 but drawn at 1165, so a use has to name the namespace it means. The kit's
 * confirm, showCentred and hideCentred take their defaults and fixed values from here.
 */
#pragma once

// The tags under which the children of the main scene are found again.
namespace tag {
inline constexpr int kHeadList = 200;
inline constexpr int kBag = 202;
inline constexpr int kHeroDetail = 205;
inline constexpr int kShop = 206;
inline constexpr int kHeroBar = 209;
inline constexpr int kBottomBar = 212;
inline constexpr int kSkillBox = 213;
inline constexpr int kMessageLayer = 216;
inline constexpr int kInn = 220;
inline constexpr int kHospital = 221;
inline constexpr int kTutorialDialog = 224;
inline constexpr int kGraveyard = 225;
inline constexpr int kSkillTraining = 228;
inline constexpr int kBagButton = 229;
inline constexpr int kHeroButton = 231;
inline constexpr int kSettings = 232;
inline constexpr int kModalLayer = 234;
inline constexpr int kTutorialPointer = 235;
// The same number as kTutorialPointer, so a search for 235 under one parent cannot tell the two
// apart.
inline constexpr int kGameDetail = 235;
inline constexpr int kToast = 236;
inline constexpr int kEnemyDetail = 240;
inline constexpr int kConfirm = 241;
inline constexpr int kQuitUnsaved = 249;  // the question on quitting with play unsaved
inline constexpr int kWarehouse = 242;
inline constexpr int kSecondConfirm = 243;
inline constexpr int kConfirmFull = 244;
inline constexpr int kConfirmPage = 245;
inline constexpr int kGotoStore = 246;
inline constexpr int kTaskButton = 247;
inline constexpr int kStoreButton = 248;
inline constexpr int kHunting = 250;
inline constexpr int kBanner = 251;
inline constexpr int kHelpButton = 252;
inline constexpr int kQuestion = 253;
inline constexpr int kRating = 262;
// Shares 262 with kRating; a node found under it may be either of them.
inline constexpr int kTips = 262;
inline constexpr int kLanguage = 263;
inline constexpr int kItemBox = 300;
// showCentred passes it with the panel and hideCentred hides by it, so both have to use this one
// constant.
inline constexpr int kGuard = 305;
inline constexpr int kReadingPanel = 306;  // on the running scene
inline constexpr int kInformationBox = 316;
inline constexpr int kForging = 318;
inline constexpr int kStoreHelpGuard = 319;
inline constexpr int kReviveGuard = 320;
inline constexpr int kCloudSave = 322;
inline constexpr int kMapControl = 400;
inline constexpr int kTaskDialog = 402;
inline constexpr int kStore = 403;
inline constexpr int kSettingsButton = 405;
inline constexpr int kBubble = 10086;  // on any node
// Each panel that showCentred presents gets it, so it tells that a centred panel is there, not
// which one.
inline constexpr int kCentredPanel = 10087;

// Children of the bottom bar.
inline constexpr int kGoldLabel = 301;
inline constexpr int kGemLabel = 302;
inline constexpr int kWaterLabel = 304;
inline constexpr int kGoldIcon = 307;
inline constexpr int kGemIcon = 308;
inline constexpr int kWaterIcon = 309;

// Tags of actions.
inline constexpr int kSlideAction = 110;
inline constexpr int kPopAction = 120;
}  // namespace tag

// The order in which the children of the main scene are drawn.
namespace zorder {
// A larger number is drawn over a smaller one: a question at 1400 covers the bag at 1165, and a
// toast at 4000 covers both.
inline constexpr int kBuilding = 1100;
inline constexpr int kBottomBar = 1110;
inline constexpr int kCornerButton = 1150;
inline constexpr int kTaskDialog = 1158;
inline constexpr int kHeadList = 1160;
inline constexpr int kBag = 1165;
inline constexpr int kHeroDetail = 1166;
inline constexpr int kEnemyDetail = 1166;
inline constexpr int kSkillBox = 1300;
inline constexpr int kCloudSave = 1300;
inline constexpr int kFunctionButton = 1390;
inline constexpr int kConfirm = 1400;
inline constexpr int kStore = 1410;
inline constexpr int kItemBox = 1420;
inline constexpr int kSettings = 2000;
inline constexpr int kEditBox = 2001;
inline constexpr int kLanguage = 2002;
inline constexpr int kInformationBox = 2003;
inline constexpr int kGotoStore = 3000;
inline constexpr int kBanner = 3002;
// Stands 2000 above kStore, which lifts it over the settings and the banner but leaves it under
// the messages at 4000.
inline constexpr int kStoreInDungeon = 3410;
inline constexpr int kMessage = 4000;  // toasts, talk, questions and the daily report
inline constexpr int kTutorial = 5000;
inline constexpr int kNotice = 5000;  // tips, the rating request and the game's details
inline constexpr int kTopmost = 9999;
inline constexpr int kBackKey = 99999;
}  // namespace zorder
