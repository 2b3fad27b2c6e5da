#pragma once

#include <string>

#include "platform/ThirdAccDelegate.h"

// The channel numbers on which the game behaves differently.
enum enumSubChannel : int {
    SUB_CHANNEL_OFFICIAL = 1,            // also stands for "no channel"
    SUB_CHANNEL_WITH_FUNCTION_BAR = 23,  // shows its floating bar, and the support address under review
    SUB_CHANNEL_WITH_DELETION = 24,      // requires account deletion and published odds
    SUB_CHANNEL_COMMUNITY = 134,         // is never under review, and misreports some paid orders as failed
    SUB_CHANNEL_WITHOUT_FUNCTION_BAR = 8006,
};

// The player's account with an outside channel.
class ThirdAccountInterface {
public:
    enum class LoginStart { Started = 0, AlreadyLoggedIn = 1, NotPossible = 2 };

    virtual ~ThirdAccountInterface() = default;

    virtual void initSDK() = 0;
    virtual void initSDKLater() = 0;
    virtual LoginStart login() = 0;
    virtual void logout() = 0;
    virtual void requestUserInfo() = 0;
    virtual void updateUserInfo() = 0;
    virtual void exit() = 0;
    virtual void onQuitClicked() = 0;
    virtual bool OnlyThirdLogin() const = 0;
    virtual bool isNeedLogin() const;
    virtual bool isAvailable() const { return true; }
    virtual bool ThirdNoPwd() const { return false; }
    virtual bool IsShowUserCenter() const { return false; }
    virtual bool checkRealName() { return false; }
    virtual bool trySessionLogin() { return false; }
    virtual void setFuncBarVisible(bool visible) = 0;

    void setDelegate(ThirdAccDelegate* delegate) { m_delegate = delegate; }
    ThirdAccDelegate* getDelegate() const { return m_delegate; }

    // The id of the last account that logged in on this device; empty when none has.
    std::string getThirdUID() const;
    // For a channel that can resume a session: the account's id and token, kept in the enciphered save.
    void saveLastLogin() const;
    void loadLastLogin();
    // The game's page in this channel's store; empty where the build has none.
    std::string getStorePage() const;
    void gotoAppstore() const;
    void gotoSequelAppstore() const;

    bool getIsLogin() const { return m_isLogin; }
    const std::string& getChaUID() const { return m_chaUID; }
    const std::string& getChaNickName() const { return m_chaNickName; }
    const std::string& getShowUserName() const { return m_chaNickName; }
    const std::string& getToken() const { return m_token; }
    const std::string& getCurChannel() const { return m_curChannel; }
    int getSubChannel() const { return m_subChannel; }
    void setSubChannel(int subChannel) { m_subChannel = subChannel; }

protected:
    explicit ThirdAccountInterface(std::string channelName) : m_curChannel(std::move(channelName)) {}

    void onLoginFailedCB();
    void onGetUserInfoCB(float value);

    bool m_isLogin = false;
    std::string m_chaUID;
    std::string m_chaNickName;
    std::string m_token;
    bool m_sdkInited = false;
    bool m_loginAfterInit = false;

private:
    std::string m_curChannel;
    int m_subChannel = 0;
    ThirdAccDelegate* m_delegate = nullptr;
};
