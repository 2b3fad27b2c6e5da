#include "host/ChannelStandIn.h"

#include <random>

#include <fmt/format.h>

#include "engine/Engine.h"

namespace host {
namespace {

// Not from the game's die or clock: two runs with one seed must not give two payments one id.
std::string newOrderId() {
    std::random_device source;
    return fmt::format("L{:08x}{:08x}", source(), source());
}

std::string newLoginToken() {
    std::random_device source;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", source(), source(), source(), source());
}

}  // namespace

ChannelStandIn::Answer ChannelStandIn::answerLater(Call call, std::function<void(Answer)> reply) {
    ++m_calls[call];
    const Answer answer = m_script.contains(call) ? m_script.at(call) : Answer::Succeed;
    if (answer != Answer::Never) engine::scheduler().post([answer, reply = std::move(reply)] { reply(answer); });
    return answer;
}

void ChannelStandIn::start() {
    if (!m_initNotifier) return;
    answerLater(Call::Init, [game = m_initNotifier](Answer answer) {
        answer == Answer::Succeed ? game->onInitSuccess() : game->onInitFailed();
    });
}

void ChannelStandIn::login() {
    if (!m_loginNotifier) return;
    const std::string token = newLoginToken();
    const Answer outcome = answerLater(Call::Login, [game = m_loginNotifier, token](Answer answer) {
        if (answer == Answer::Succeed) return game->onLoginSuccess(kAccountId, "Local player", token);
        answer == Answer::Cancel ? game->onLoginCancel() : game->onLoginFailed();
    });
    if (outcome == Answer::Succeed && m_loginHandler) m_loginHandler(kAccountId, token);
}

void ChannelStandIn::logout() {
    if (!m_logoutNotifier) return;
    answerLater(Call::Logout, [game = m_logoutNotifier](Answer answer) {
        answer == Answer::Succeed ? game->onLogoutSuccess() : game->onLogoutFailed();
    });
}

void ChannelStandIn::pay(const OrderInfo& order, const GameRoleInfo& role) {
    if (!m_payNotifier) return;
    m_lastOrder = order;
    const std::string id = newOrderId();
    const Answer outcome = answerLater(Call::Pay, [game = m_payNotifier, id, order](Answer answer) {
        if (answer == Answer::Succeed) return game->onPaySuccess(id, order.cpOrderID, order.extrasParams);
        answer == Answer::Cancel ? game->onPayCancel(id, order.cpOrderID) : game->onPayFailed(id, order.cpOrderID);
    });
    if (outcome == Answer::Succeed && m_paidHandler)
        m_paidHandler({id, order.goodsID, role.gameRoleID, role.gameRoleName});
}

void ChannelStandIn::exit() {
    if (!m_exitNotifier) return;
    answerLater(Call::Exit, [game = m_exitNotifier](Answer answer) {
        if (answer != Answer::Succeed) return game->onExitFailed();
        game->onExitSuccess();
        engine::director().end();
    });
}

}  // namespace host
