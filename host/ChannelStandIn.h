#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/QuickSDK.h"

namespace host {

// The desktop's publisher channel: one local account, and payments that move no money. As a phone does, it asks the
// player to confirm each payment, over the game, before it charges; a refusal reaches the game as a cancelled payment.
class ChannelStandIn final : public QuickSDK {
public:
    enum class Call { Init, Login, Logout, Pay, Exit };
    enum class Answer { Succeed, Fail, Cancel, Never };

    struct Payment {
        std::string orderId;
        std::string productId;
        std::string accountId;
        std::string gameUserId;
    };

    static constexpr char kAccountId[] = "local-player";

    // What the Java side does when the game asks it to start the service.
    void start();

    // Every call succeeds until it is told otherwise.
    void script(Call call, Answer answer) { m_script[call] = answer; }
    void setChannelType(int channel) { m_channel = channel; }
    // Off, every payment is taken as confirmed at once: for programs that play the game without a player.
    void setAskBeforePaying(bool asking) { m_askBeforePaying = asking; }
    // A channel tells the game server of each payment before it tells the game. One that the server could not be told
    // of fails, and takes no money.
    void onPaid(std::function<bool(const Payment&)> handler) { m_paidHandler = std::move(handler); }
    // And of each login, with the token that it hands to the game, by which the server knows the account.
    void onLoggedIn(std::function<void(const std::string& account, const std::string& token)> handler) {
        m_loginHandler = std::move(handler);
    }

    int getCallCount(Call call) const { return m_calls.contains(call) ? m_calls.at(call) : 0; }
    const OrderInfo& getLastOrder() const { return m_lastOrder; }

    int getChannelType() const override { return m_channel; }
    void login() override;
    void logout() override;
    void pay(const OrderInfo& order, const GameRoleInfo& role) override;
    void exit() override;
    void updateRoleInfoWith(const GameRoleInfo&, bool) override {}
    bool isFunctionSupported(int) const override { return false; }
    bool callFunction(int) override { return false; }

private:
    // Counts the call and, unless it is never to be answered, runs `reply` on a later frame.
    Answer answerLater(Call call, std::function<void(Answer)> reply);
    Answer scripted(Call call) const { return m_script.contains(call) ? m_script.at(call) : Answer::Succeed; }
    // Takes the money, if the answer says so, and tells the game on a later frame.
    void charge(const Payment& payment, const OrderInfo& order, Answer answer);

    std::map<Call, Answer> m_script;
    std::map<Call, int> m_calls;
    std::function<bool(const Payment&)> m_paidHandler;
    std::function<void(const std::string&, const std::string&)> m_loginHandler;
    OrderInfo m_lastOrder;
    int m_channel = 0;
    bool m_askBeforePaying = true;
};

}  // namespace host
