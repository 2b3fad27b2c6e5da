#pragma once

#include <string>

// What the game asks of the publisher's login-and-payment service, and what it hears back. The host fills it in.

struct OrderInfo {
    std::string goodsID;
    std::string goodsName;
    std::string goodsDesc;
    std::string cpOrderID;  // the game's own order id, which the pay callbacks hand back
    std::string callbackUrl;
    std::string extrasParams;
    double price = 0;
    double amount = 0;
    int count = 0;
};

struct GameRoleInfo {
    std::string serverID;
    std::string serverName;
    std::string gameRoleName;
    std::string gameRoleID;
    std::string gameBalance;
    std::string vipLevel;
    std::string gameUserLevel;
    std::string partyName;
    std::string roleCreateTime;
};

class InitNotifier {
public:
    virtual ~InitNotifier() = default;
    virtual void onInitSuccess() = 0;
    virtual void onInitFailed() = 0;
};

class LoginNotifier {
public:
    virtual ~LoginNotifier() = default;
    virtual void onLoginSuccess(const std::string& uid, const std::string& userName, const std::string& token) = 0;
    virtual void onLoginCancel() = 0;
    virtual void onLoginFailed() = 0;
};

// The game takes no notice of a switch of account: the channel logs out and in around it.
class SwitchAccountNotifier {
public:
    virtual ~SwitchAccountNotifier() = default;
    virtual void onSwitchAccountSuccess(const std::string& /*uid*/, const std::string& /*userName*/,
                                        const std::string& /*token*/) {}
    virtual void onSwitchAccountCancel() {}
    virtual void onSwitchAccountFailed() {}
};

class LogoutNotifier {
public:
    virtual ~LogoutNotifier() = default;
    virtual void onLogoutSuccess() = 0;
    virtual void onLogoutFailed() {}
};

class PayNotifier {
public:
    virtual ~PayNotifier() = default;
    virtual void onPaySuccess(const std::string& orderId, const std::string& cpOrderId, const std::string& extras) = 0;
    virtual void onPayCancel(const std::string& orderId, const std::string& cpOrderId) = 0;
    virtual void onPayFailed(const std::string& orderId, const std::string& cpOrderId) = 0;
};

class ExitNotifier {
public:
    virtual ~ExitNotifier() = default;
    virtual void onExitSuccess() {}  // the channel ends the app itself
    virtual void onExitFailed() = 0;
};

// Results arrive only through the notifiers, on the main thread, and never from inside the call that asked for them.
class QuickSDK {
public:
    static constexpr int kShowFunctionBar = 103;
    static constexpr int kHideFunctionBar = 104;
    static constexpr int kRealNameCheck = 105;

    // The host installs its channel before the application starts, and keeps it alive. Without one, no call is
    // answered.
    static void install(QuickSDK* channel);
    static QuickSDK& current();

    virtual ~QuickSDK() = default;

    virtual int getChannelType() const = 0;  // 0: no channel
    virtual void login() = 0;
    virtual void logout() = 0;
    virtual void pay(const OrderInfo& order, const GameRoleInfo& role) = 0;
    virtual void exit() = 0;
    virtual void updateRoleInfoWith(const GameRoleInfo& role, bool isNewRole) = 0;
    virtual bool isFunctionSupported(int function) const = 0;
    virtual bool callFunction(int function) = 0;

    void setInitNotifier(InitNotifier* notifier) { m_initNotifier = notifier; }
    void setLoginNotifier(LoginNotifier* notifier) { m_loginNotifier = notifier; }
    void setSwitchAccountNotifier(SwitchAccountNotifier* notifier) { m_switchAccountNotifier = notifier; }
    void setLogoutNotifier(LogoutNotifier* notifier) { m_logoutNotifier = notifier; }
    void setPayNotifier(PayNotifier* notifier) { m_payNotifier = notifier; }
    void setExitNotifier(ExitNotifier* notifier) { m_exitNotifier = notifier; }

protected:
    InitNotifier* m_initNotifier = nullptr;
    LoginNotifier* m_loginNotifier = nullptr;
    SwitchAccountNotifier* m_switchAccountNotifier = nullptr;
    LogoutNotifier* m_logoutNotifier = nullptr;
    PayNotifier* m_payNotifier = nullptr;
    ExitNotifier* m_exitNotifier = nullptr;
};
