#include "host/ChannelStandIn.h"

#include <random>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "host/PaymentSheet.h"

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
    const Answer answer = scripted(call);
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
    ++m_calls[Call::Pay];
    m_lastOrder = order;
    const Payment payment{newOrderId(), order.goodsID, role.gameRoleID, role.gameRoleName};
    if (!m_askBeforePaying) return charge(payment, order, scripted(Call::Pay));
    // With no screen to ask on, nobody agreed to pay.
    const auto asked = PaymentSheet::open(order, [this, payment, order](bool paid) {
        charge(payment, order, paid ? scripted(Call::Pay) : Answer::Cancel);
    });
    if (!asked) charge(payment, order, Answer::Cancel);
}

void ChannelStandIn::charge(const Payment& payment, const OrderInfo& order, Answer answer) {
    if (answer == Answer::Succeed && m_paidHandler && !m_paidHandler(payment)) answer = Answer::Fail;
    if (answer == Answer::Never) return;
    engine::scheduler().post([game = m_payNotifier, answer, id = payment.orderId, order] {
        if (answer == Answer::Succeed) return game->onPaySuccess(id, order.cpOrderID, order.extrasParams);
        answer == Answer::Cancel ? game->onPayCancel(id, order.cpOrderID) : game->onPayFailed(id, order.cpOrderID);
    });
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
