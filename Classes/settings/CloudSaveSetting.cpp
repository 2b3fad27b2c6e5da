/*
 * Runs the dialog that uploads the save database to the cloud or fetches it back. A tap checks the
 * login and the transfers left, and a download also needs an existing cloud save; then the request
 * goes to NetworkManager. The answer arrives later as a notification, which exchanges the
 * database, redraws the texts or shows an error. While on screen the dialog is also the account's
 * delegate, so a successful login leads on to requestAfterLogin.
 */
#include "settings/CloudSaveSetting.h"

#include "app/Messages.h"
#include "config/StringManager.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr float kRefusedCooldown = 3;
constexpr float kSentCooldown = 10;
constexpr int kAccountWidth = 1200;
constexpr float kAccountFontSize = 24;

// The result is always false, so a request can show its reason and report that nothing was sent in
// one return.
bool refuse(const char* reasonKey) {
    CastleUIManager::sharedInstance()->showExtendLocalMsg(reasonKey);
    return false;
}

// Both tell whether a request went out.
bool requestDownload() {
    NetworkManager* network = NetworkManager::sharedInstance();
    if (!QuickSDKMgr::getInstance()->getIsLogin()) {
        // The login runs on its own and does not resume the download; the player has to tap again
        // afterwards.
        QuickSDKMgr::getInstance()->login();
        return refuse("tips_please_login");
    }
    if (network->getCloudLeftLoadCount() < 1) return refuse("tips_left_time_not_engouh");
    // An empty save time is taken to mean that the cloud holds nothing to fetch.
    if (network->getPrevSaveTime().empty()) return refuse("tips_cloud_save_null");
    network->loadDBFileCloud();
    // True says only that the request was sent. Success or failure comes through the observers set
    // in addEvents.
    return true;
}

bool requestUpload() {
    NetworkManager* network = NetworkManager::sharedInstance();
    if (!QuickSDKMgr::getInstance()->getIsLogin()) return refuse("tips_please_login");
    if (network->getCloudLeftSaveCount() < 1) return refuse("tips_left_time_not_engouh");
    network->saveDBFileCloud(DBManager::getInstance()->getDBFilePath());
    return true;
}

void onBtnSequelClicked() {
    // The flag is set before the store opens, because the game may lose the foreground as soon as
    // it does.
    PlayerManager::sharedInstance()->setPrepare_Sequel_Reward(true);
    QuickSDKMgr::getInstance()->gotoSequelAppstore();
}

}  // namespace

CloudSaveSetting* CloudSaveSetting::create() {
    return make<CloudSaveSetting>("CloudSaveSetting.csb");
}

void CloudSaveSetting::initDialog() {
    refreshUI();
}

void CloudSaveSetting::addEvents() {
    // The observers are registered under this dialog, so the single removeAll in onExit drops them
    // together. They capture the dialog and must not outlive it.
    notifications().observe(this, msg::kUiSequelReresh, [this] { onSequelReward(); });
    // The exchange waits for this message because the file is not there yet when requestDownload
    // returns.
    notifications().observe(this, msg::kDbIsDownload, [] { DBManager::getInstance()->exchangeDBToCloud(); });
    notifications().observe(this, msg::kUpdateCloudDbUi, [this] { refreshUI(); });
    notifications().observe(this, msg::kDbDownloadFailed, [] { refuse("tips_cloud_load_failed"); });

    kit::setText(kit::onClick(find<Button>("Button_sequel"), onBtnSequelClicked), kit::uiText("visit_sequel"));
    // Called once by hand so that the button is right from the start, before any message arrives.
    onSequelReward();
    bindTransfer("LC_btn_cloudload", requestDownload);
    bindTransfer("LC_btn_cloudsave", requestUpload);
    BaseDialog::addEvents();
}

void CloudSaveSetting::bindTransfer(const char* name, bool (*request)()) {
    auto* button = require<Button>(name);
    // The request runs first and its result picks the pause: 10 after one that was sent, 3 after a
    // refusal, so the player can soon try again.
    kit::onClick(button, [button, request] { button->startCooldown(request() ? kSentCooldown : kRefusedCooldown); });
}

void CloudSaveSetting::onEnter() {
    BaseDialog::onEnter();
    QuickSDKMgr::getInstance()->setDelegate(this);
}

void CloudSaveSetting::onExit() {
    notifications().removeAll(this);
    QuickSDKMgr* account = QuickSDKMgr::getInstance();
    // Cleared only if this dialog still holds the place, so that a delegate set in the meantime is
    // not cut off. Left in place, the pointer would outlast the dialog.
    if (account->getDelegate() == this) account->setDelegate(nullptr);
    BaseDialog::onExit();
    // The title screen takes its place as the account's delegate back on this.
    notifications().post(msg::kGameSettingClose);
}

void CloudSaveSetting::refreshUI() {
    StringManager* strings = StringManager::sharedInstance();
    const NetworkManager* network = NetworkManager::sharedInstance();
    const QuickSDKMgr* account = QuickSDKMgr::getInstance();
    const bool loggedIn = account->getIsLogin();

    setText("text_save_time_0", network->getCloudSaveTime());
    if (Node* logout = find("LC_btn_logout")) logout->setVisible(false);
    if (auto* line = require<Text>("text_uid_value")) {
        // The account id is fitted to 1200 pixels, measured with the font and size passed here;
        // the text in the layout should match them.
        line->setString(loggedIn ? strings->getContentByPixel(account->getChaUID(), kAccountWidth,
                                                              StringManager::kSystemFont, kAccountFontSize)
                                 : strings->getExtendLocalStr("tips_please_login"));
        line->setTextColor(loggedIn ? colors::kWhite : colors::kGray);
    }
    for (const auto& [name, left] : {std::pair("text_load_left", network->getCloudLeftLoadCount()),
                                     std::pair("text_save_left", network->getCloudLeftSaveCount())}) {
        // The counts mean something only for a logged-in account, so both lines are hidden
        // otherwise, though their text is still filled in.
        setShown(name, loggedIn);
        setText(name, formatText(strings->getExtendLocalStr("tips_left_time"), left));
    }
}

void CloudSaveSetting::onSequelReward() {
    if (Node* button = find("Button_sequel")) button->setVisible(PlayerManager::sharedInstance()->IsShowBanner());
}

void CloudSaveSetting::onModalTouched() {
    hideDialog(true);
}

void CloudSaveSetting::onDialogHided() {
    agentClosed();
}

void CloudSaveSetting::onThirdLogin(bool success) {
    // A failed login is ignored here and the texts stay as they were.
    if (success) NetworkManager::sharedInstance()->requestAfterLogin();
}

void CloudSaveSetting::onThirdGetInfo(bool success, float) {
    onThirdLogin(success);
}
