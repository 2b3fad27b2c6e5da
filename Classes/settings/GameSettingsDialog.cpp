/*
 * Builds the settings window from one of two layouts, fills it from the player, network and
 * platform managers, and wires its controls. The rest of the set-up looks up nodes by name in
 * whichever layout was loaded, so widgets that may be absent go through the IfPresent helpers.
 * onEnter() subscribes to messages and takes the account delegate; onExit() gives both back. A
 * cloud-save tap may first need the server day: it is then remembered in a flag, and refreshUID()
 * replays it when the next uid or cloud message arrives.
 */
#include "settings/GameSettingsDialog.h"

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "net/NetworkManager.h"
#include "platform/JavaToCppBridge.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "settings/SwitchLanguageDialog.h"
#include "storage/DBManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kLayoutName[] = "GameSettingsDialog";
constexpr const char* kCloudSaveProduct = product_id::kDiamond30;
// The counter lives as long as the dialog and is not reset. After three requests without a date,
// the fourth tap skips the request and goes on to the unlock check.
constexpr int kMostDateRequests = 3;
constexpr float kLabelGap = 20;

int subChannel() {
    return QuickSDKMgr::getInstance()->getSubChannel();
}

// The server's notice gives the group as "number|key".
void joinCommunityGroup() {
    // Only the exact two-part form counts: "123|abc" hands "abc" to the bridge, while a notice
    // with no bar or with two of them does nothing.
    const std::vector<std::string> parts = text::split(PlayerManager::sharedInstance()->getQQGroupStr(), "|");
    if (parts.size() == 2) JavaToCppBridge::sharedInstance()->joinQQGroupJNI(parts[1]);
}

void tellHowToUnlockCloudSave() {
    std::string condition = StringManager::sharedInstance()->getExtendLocalStr("tips_cloud_unlock_condition");
    // The price is filled in only when the product's data is known; otherwise the toast shows the
    // text as it was loaded.
    if (GameData::getInfoByProductId(kCloudSaveProduct)) {
        condition = formatText(condition, QuickSDKMgr::getInstance()->getProductPriceStr(kCloudSaveProduct));
    }
    kit::toast(condition);
}

}  // namespace

GameSettingsDialog* GameSettingsDialog::create() {
    auto* dialog = new GameSettingsDialog();
    // Read once, before init(), because it picks the layout file. Later branches test the stored
    // flag and not the server's current answer, so they keep matching the layout that was loaded.
    dialog->m_isUnderReview = NetworkManager::sharedInstance()->isReviewing();
    logLine(formatText("isr %d", dialog->m_isUnderReview));
    return adopt(dialog,
                 dialog->init(dialog->m_isUnderReview ? "GameSettingsDialogReview.csb" : "GameSettingsDialog.csb"));
}

void GameSettingsDialog::initDialog() {
    // The reduced layout takes its captions under the full layout's name, so both share one set of
    // texts.
    if (m_isUnderReview) StringManager::sharedInstance()->initLocationText(kLayoutName, getRoot());
    initDeprecatedUI();
    initCommonUI();
    m_isUnderReview ? initReviewSupport() : initDetailUI();
    initCloudSave();
    initServerPanel();
}

// Names that the layout lacks are skipped, so one list can serve both layouts.
void GameSettingsDialog::showIfPresent(std::initializer_list<const char*> names, bool visible) const {
    for (const char* name : names) {
        if (Node* node = getRoot()->find(name)) node->setVisible(visible);
    }
}

// Returns what kit::onClick() returns, so that a caller can style the button in the same
// expression, as addEvents() does with outlineTitle().
Button* GameSettingsDialog::bindIfPresent(const char* name, std::function<void()> handler) const {
    return kit::onClick(getRoot()->find<Button>(name), std::move(handler));
}

// The label stays put and the value moves. Nothing happens unless both nodes exist.
void GameSettingsDialog::placeAfter(const char* value, const char* label) const {
    Node* valueNode = getRoot()->find(value);
    const Node* labelNode = getRoot()->find(label);
    if (valueNode && labelNode) kit::placeRightOf(valueNode, labelNode, kLabelGap);
}

void GameSettingsDialog::initDeprecatedUI() {
    if (!m_isUnderReview) showIfPresent({"btn_share", "btn_share_facebook", "btn_share_qq"}, false);
}

void GameSettingsDialog::initCommonUI() {
    // The setter comes in as a member pointer, so one helper serves both switches. The box gets
    // its state before it gets a handler, so this first setSelected() cannot reach the setter.
    const auto bindSwitch = [this](const char* name, bool on, void (SoundPlayer::*turn)(bool)) {
        auto* box = require<CheckBox>(name);
        if (!box) return;
        box->setSelected(on);
        box->onToggle([turn](bool selected) { (SoundPlayer::getInstance()->*turn)(selected); });
    };
    bindSwitch("CheckBox_music", SoundPlayer::getInstance()->isMusicOn(), &SoundPlayer::setMusicOn);
    bindSwitch("CheckBox_sound", SoundPlayer::getInstance()->isSoundOn(), &SoundPlayer::setSoundOn);
    showIfPresent({"GM_title", "text_lgiht", "CheckBox_GM", "CheckBox_light"}, false);

    // Both panels are built once and held by RefPtr, which keeps them alive while they are not in
    // a scene. Each passes the typed text to its own handler.
    m_redeemPanel = createEditPanel([this](const std::string& code) { onRedeemPanelClicked(code); });
    m_namePanel = createEditPanel([this](const std::string& name) { onBtnNamePanelClicked(name); });
    placeAfter("User_text", "LC_User");
    refreshUserName();
}

void GameSettingsDialog::initReviewSupport() {
    // The address row belongs to one sub-channel. On the others it is hidden and its texts are not
    // touched.
    const bool showsAddress = subChannel() == SUB_CHANNEL_WITH_FUNCTION_BAR;
    showIfPresent({"LC_support", "support_text"}, showsAddress);
    if (!showsAddress) return;
    kit::setText(find("LC_support"), "客服邮箱");
    kit::setText(find("support_text"), build_settings::kSupportEmail);
}

void GameSettingsDialog::initDetailUI() {
    const std::string language = StringManager::sharedInstance()->getCurLanguageStr();
    kit::setText(find("LC_Text_familiar_language"), SwitchLanguageDialog::languageName(language));
    refreshCommentReward();

    // A caption with nothing after it, or a button that leads nowhere, would only puzzle.
    setText("support_text", build_settings::kSupportNumber);
    showIfPresent({"LC_support", "support_text"}, *build_settings::kSupportNumber != '\0');
    showIfPresent({"btn_privacy"}, *build_settings::kPrivacyLink != '\0');
    kit::setText(find("btn_privacy"), kit::uiText("privacy"));

    setShown("go_facebook_btn", !PlayerManager::sharedInstance()->getQQGroupStr().empty());
    setText("go_facebook_btn", kit::uiText("join_group"));

    const bool hasGroup = subChannel() == SUB_CHANNEL_COMMUNITY || subChannel() == SUB_CHANNEL_OFFICIAL;
    // The mail row is reused for the community group: the caption comes from the "LC_group" text
    // and the value is the group number.
    setText("LC_mail", ConfigManager::sharedInstance()->getTesselUIInfo("tesselUIText", kLayoutName, "LC_group"));
    setText("mail_value", build_settings::kGroupNumber);
    showIfPresent({"LC_mail", "mail_value"}, hasGroup && *build_settings::kGroupNumber != '\0');
}

void GameSettingsDialog::initCloudSave() {
    // When cloud save is not offered, the button gets no handler and the time stays as the layout
    // has it.
    if (!PlayerManager::isShowCloudSaveUI()) return;
    kit::setText(find("text_save_time"), NetworkManager::sharedInstance()->getCloudSaveTime());
    bindIfPresent("LC_btn_cloud_setting", [this] { onCloudSaveClicked(); });
}

void GameSettingsDialog::addEvents() {
    BaseDialog::addEvents();
    onClick("Button_modify_name", [this] { showNameEditPanel(); });
    bindIfPresent("good_comment_btn", [this] { onClickedGoodComment(); });
    bindIfPresent("go_facebook_btn", joinCommunityGroup);
    bindIfPresent("btn_privacy", [] { openUrl(build_settings::kPrivacyLink); });
    bindIfPresent("LC_btn_switchLanguage", [this] { switchLanguagePanel(); });
    kit::outlineTitle(bindIfPresent("LC_cdkey_btn", [this] { showRedeemPanel(); }));
    showIfPresent({"LC_cdkey_btn"}, PlayerManager::sharedInstance()->getIsOpenRedeem());
    Button* detail = kit::outlineTitle(bindIfPresent("LC_game_detail_btn", [this] { showGameDatail(); }));
    // On this sub-channel the button leads to account deletion. showGameDatail() makes the same
    // test, so caption and action have to be changed together.
    if (subChannel() == SUB_CHANNEL_WITH_DELETION) kit::setText(detail, "注销账号");
}

void GameSettingsDialog::onEnter() {
    // Most of these handlers capture the dialog, so onExit() has to remove them all.
    notifications().observe(this, msg::kCommentReward, [this] { onCommentReward(); });
    notifications().observe(this, msg::kFeedbackOk, [] { kit::toast(kit::uiText("feedback_ok"), kLowToast); });
    notifications().observe(this, msg::kFeedbackFail, [] { kit::toast(kit::uiText("feedback_fail"), kLowToast); });
    notifications().observe(this, msg::kRefreshUid, [this] { refreshUID(); });
    // Shares the handler of the uid message because refreshUID() also replays a waiting cloud-save
    // tap.
    notifications().observe(this, msg::kUpdateCloudDbUi, [this] { refreshUID(); });
    notifications().observe(this, msg::kPingMsgReceived, [this] { refreshServerInfo(); });
    BaseDialog::onEnter();

    // The layout's own places suit the short Chinese captions.
    const std::string language = StringManager::sharedInstance()->getCurLanguageStr();
    if (language != "cn" && language != "zh") {
        placeAfter("support_text", "LC_support");
        placeAfter("mail_value", "LC_mail");
        placeAfter("LC_Text_familiar_language", "LC_Text_curlanguage");
    }
    // The rating reward goes with gift codes, and without a store page there is nowhere to rate the game.
    if (!PlayerManager::sharedInstance()->getIsOpenRedeem() || QuickSDKMgr::getInstance()->getStorePage().empty())
        showIfPresent({"good_comment_btn", "Node_comment", "LC_comment_desc"}, false);
    if (m_isUnderReview)
        showIfPresent({"LC_btn_switchLanguage", "LC_Text_familiar_language", "LC_Text_curlanguage"}, false);
    // Called directly so that the account lines are filled before any message comes.
    refreshUID();
    QuickSDKMgr::getInstance()->setDelegate(this);
}

void GameSettingsDialog::onExit() {
    notifications().removeAll(this);
    BaseDialog::onExit();
    dropEditPanels();
    QuickSDKMgr* account = QuickSDKMgr::getInstance();
    // Cleared only while it still points here; a delegate that was set in the meantime keeps its
    // place.
    if (account->getDelegate() == this) account->setDelegate(nullptr);
    // Posted last, when the observers, the edit panels and the delegate have already been
    // released.
    notifications().post(msg::kGameSettingClose);
}

void GameSettingsDialog::onModalTouched() {
    hideDialog(true);
}

void GameSettingsDialog::onDialogHided() {
    agentClosed();
}

void GameSettingsDialog::onThirdLogin(bool success) {
    if (success) NetworkManager::sharedInstance()->requestAfterLogin();
}

// A successful account query is handled just like a login, and the number is ignored.
void GameSettingsDialog::onThirdGetInfo(bool success, float) {
    onThirdLogin(success);
}

// Each condition is tested only when those before it hold, so the player hears about one obstacle
// at a time. With no server day yet, the first tap sends a request, sets the flag and raises the
// count to 1. When refreshUID() calls this again with the day known, the tap goes on to the unlock
// check.
void GameSettingsDialog::onCloudSaveClicked() {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    NetworkManager* network = NetworkManager::sharedInstance();
    if (!QuickSDKMgr::getInstance()->getIsLogin()) {
        ui->showExtendLocalMsg("tips_please_login");
        QuickSDKMgr::getInstance()->login();
    } else if (ui->getUIStatus() == UIStatusDungeonMap) {
        ui->showExtendLocalMsg("tips_cloud_save_no_dungeon");
    } else if (!DBManager::getInstance()->isOpenDB()) {
        kit::toastMsg("reedem_need_in_castle");
    } else if (!PlayerManager::sharedInstance()->getIsRequestDate() && m_dateRequestCount < kMostDateRequests) {
        network->requestDateTime();
        m_isCloudClickPending = true;
        ++m_dateRequestCount;
    } else if (network->isUnlockCloudSave()) {
        ui->showCloudSettingDialog();
        hideDialog(true);
    } else {
        tellHowToUnlockCloudSave();
    }
}

// Allowed in the castle and on the title screen; anywhere else the player only gets a toast.
void GameSettingsDialog::switchLanguagePanel() {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    if (ui->getUIStatus() != UIStatusCastle && ui->getUIStatus() != UIStatusTitle)
        return kit::toastMsg("reedem_need_in_castle");
    ui->showSwitchLanguageDialog();
}

void GameSettingsDialog::showGameDatail() {
    if (subChannel() == SUB_CHANNEL_WITH_DELETION) return confirmAccountDeletion();
    agentClosed();
    CastleUIManager::sharedInstance()->showGameDetailMsg();
}
