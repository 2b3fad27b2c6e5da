#pragma once

#include <optional>

#include "platform/PurchaseInterface.h"
#include "platform/QuickSDK.h"
#include "platform/ThirdAccountInterface.h"

// The game's account and purchase channel, on top of the publisher's service.
class QuickSDKMgr final : public InitNotifier,
                          public LoginNotifier,
                          public SwitchAccountNotifier,
                          public LogoutNotifier,
                          public PayNotifier,
                          public ExitNotifier,
                          public PurchaseInterface,
                          public ThirdAccountInterface {
public:
    static QuickSDKMgr* getInstance();

    // ---- The account ----
    void initSDK() override;
    void initSDKLater() override;
    LoginStart login() override;
    void logout() override;
    void requestUserInfo() override;
    void updateUserInfo() override;
    void exit() override;
    void onQuitClicked() override;
    bool OnlyThirdLogin() const override { return false; }
    bool isNeedLogin() const override { return true; }
    bool checkRealName() override;
    void setFuncBarVisible(bool visible) override;

    // ---- Payment ----
    void anySdkPay(const ProductConfig& product) override;
    void resetData() override;
    void vanishTimeout() override;
    bool IsProductFromNetwork() const override { return false; }

    // ---- What the service reports ----
    void onInitSuccess() override;
    void onInitFailed() override;
    void onLoginSuccess(const std::string& uid, const std::string& userName, const std::string& token) override;
    void onLoginCancel() override { onLoginFailed(); }
    void onLoginFailed() override;
    void onLogoutSuccess() override;
    void onPaySuccess(const std::string& orderId, const std::string& cpOrderId, const std::string& extras) override;
    void onPayCancel(const std::string& orderId, const std::string& cpOrderId) override;
    void onPayFailed(const std::string& orderId, const std::string& cpOrderId) override;
    void onExitFailed() override;

private:
    struct PayReport {
        std::string orderId;
        std::string cpOrderId;
    };

    QuickSDKMgr();

    GameRoleInfo loadUserInfo() const;
    void releasePurchaseAwaitingLogin();
    void commonCheckOrder(const PayReport& report);
    void onAPPResume() override;

    int m_initTryTimes = 0;
    bool m_payAfterLogin = false;
    std::optional<PayReport> m_pendingPay;  // arrived while the game was in the background
};
