#include "platform/QuickSDKMgr.h"

#include "app/Messages.h"
#include "config/StringManager.h"
#include "net/NetworkManager.h"
#include "platform/JavaToCppBridge.h"
#include "player/PlayerManager.h"
#include "storage/StorageKeys.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kMaxInitRetries = 30;

}  // namespace

QuickSDKMgr* QuickSDKMgr::getInstance() {
    static auto* const instance = new QuickSDKMgr();
    return instance;
}

QuickSDKMgr::QuickSDKMgr() : ThirdAccountInterface("quick") {
    setIsReceivedProducts(true);
}

// ---- Starting the service ----

void QuickSDKMgr::initSDK() {
    QuickSDK& sdk = QuickSDK::current();
    setSubChannel(sdk.getChannelType() != 0 ? sdk.getChannelType() : SUB_CHANNEL_OFFICIAL);
    logLine(formatText("QuickSDKMgr::initSDK() m_SubChannel [%d]", getSubChannel()));
    sdk.setInitNotifier(this);
    sdk.setLoginNotifier(this);
    sdk.setSwitchAccountNotifier(this);
    sdk.setLogoutNotifier(this);
    sdk.setPayNotifier(this);
    sdk.setExitNotifier(this);
    if (getSubChannel() == SUB_CHANNEL_WITH_FUNCTION_BAR) setFuncBarVisible(true);
    if (getSubChannel() == SUB_CHANNEL_WITHOUT_FUNCTION_BAR) setFuncBarVisible(false);
}

void QuickSDKMgr::initSDKLater() {
    if (!m_sdkInited) JavaToCppBridge::sharedInstance()->tryInitQuickSDK();
}

void QuickSDKMgr::onInitSuccess() {
    m_sdkInited = true;
    JavaToCppBridge::sharedInstance()->initQuickSuccesCB();
    if (std::exchange(m_loginAfterInit, false)) login();
}

void QuickSDKMgr::onInitFailed() {
    kit::report(formatText("QuickSDKMgr::onInitFailed() m_initTryTimes[%d]", m_initTryTimes));
    if (m_initTryTimes >= kMaxInitRetries) return;
    ++m_initTryTimes;
    initSDKLater();
}

// ---- Logging in and out ----

ThirdAccountInterface::LoginStart QuickSDKMgr::login() {
    if (JavaToCppBridge::sharedInstance()->requestPermissionIfNecessary()) return LoginStart::NotPossible;
    if (!m_sdkInited) {
        m_loginAfterInit = true;
        initSDKLater();
        return LoginStart::NotPossible;
    }
    if (m_isLogin) return LoginStart::AlreadyLoggedIn;
    QuickSDK::current().login();
    return LoginStart::Started;
}

void QuickSDKMgr::onLoginSuccess(const std::string& uid, const std::string& userName, const std::string& token) {
    releasePurchaseAwaitingLogin();
    if (!std::exchange(m_isLogin, true)) {
        m_chaUID = uid;
        m_chaNickName = userName.empty() ? "playerName" : userName;
        m_token = token;
        preferences::setString(preference::kQuickUid, uid);
        onGetUserInfoCB(0);
        checkRealName();
        NetworkManager::sharedInstance()->requestQuickOrder();
        CastleUIManager::sharedInstance()->showExtendLocalMsg("login_success");
    }
    updateUserInfo();
}

void QuickSDKMgr::onLoginFailed() {
    onLoginFailedCB();
    releasePurchaseAwaitingLogin();
}

void QuickSDKMgr::logout() {
    logLine("QuickSDKMgr::logout()");
    QuickSDK::current().logout();
}

void QuickSDKMgr::onLogoutSuccess() {
    logLine("QuickSDKMgr::onLogoutSuccess()");
    m_isLogin = false;
    m_chaUID.clear();
    m_chaNickName.clear();
    m_token.clear();
    notifications().post(msg::kThirdLogout);
}

// ---- What the channel is told about the player ----

void QuickSDKMgr::requestUserInfo() {
    kit::report("requestUserInfo no such function");
}

void QuickSDKMgr::updateUserInfo() {
    QuickSDK::current().updateRoleInfoWith(loadUserInfo(), false);
}

GameRoleInfo QuickSDKMgr::loadUserInfo() const {
    const PlayerManager* player = PlayerManager::sharedInstance();
    const std::string server = NetworkManager::sharedInstance()->getServerID();
    const std::string userId = player->GetDeviceID();
    return {.serverID = server,
            .serverName = server,
            .gameRoleName = userId.empty() ? "null" : userId,
            .gameRoleID = m_chaUID,
            .gameBalance = std::to_string(player->getResource(enumResourceType::Gem)),
            .vipLevel = "1",
            .gameUserLevel = std::to_string(player->getMaxDiscovery()),
            .partyName = "none",
            .roleCreateTime = player->getCreateRoleTime()};
}

// ---- The channel's own screens ----

bool QuickSDKMgr::checkRealName() {
    QuickSDK& sdk = QuickSDK::current();
    return sdk.isFunctionSupported(QuickSDK::kRealNameCheck) && sdk.callFunction(QuickSDK::kRealNameCheck);
}

void QuickSDKMgr::setFuncBarVisible(bool visible) {
    QuickSDK::current().callFunction(visible ? QuickSDK::kShowFunctionBar : QuickSDK::kHideFunctionBar);
}

void QuickSDKMgr::exit() {
    logLine("QuickSDKMgr::exit()");
    onQuitClicked();
}

void QuickSDKMgr::onQuitClicked() {
    QuickSDK::current().exit();
}

void QuickSDKMgr::onExitFailed() {
    kit::report("QuickSDKMgr::onExitFailed");
}
