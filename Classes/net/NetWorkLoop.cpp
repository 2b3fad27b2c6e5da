#include "net/NetWorkLoop.h"

#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "ui/CastleUIManager.h"

namespace {

constexpr char kTimer[] = "vanishUpdate";
constexpr float kTickSeconds = 0.1f;
constexpr float kCheckSeconds = 1;

}  // namespace

void NetWorkLoop::requestVanishLoop(const OrderItem& order, int timeoutSeconds) {
    m_order = order;
    m_timeLeft = static_cast<float>(timeoutSeconds);
    sendCheck();
    startVanishLoop();
}

void NetWorkLoop::startVanishLoop() {
    QuickSDKMgr::getInstance()->setIsFetchingGoods(true);
    removeFromParent(false);
    if (engine::Node* screen = CastleUIManager::sharedInstance()->getMainScene()) screen->addChild(this);
    schedule(kTimer, kTickSeconds, [this](float dt) { vanishUpdate(dt); });
}

void NetWorkLoop::stopVanishLoop() {
    QuickSDKMgr::getInstance()->setIsFetchingGoods(false);
    unschedule(kTimer);
    removeFromParent(false);
}

void NetWorkLoop::vanishUpdate(float dt) {
    m_timeLeft -= dt;
    m_sinceCheck += dt;
    if (m_timeLeft <= 0) {
        stopVanishLoop();
        QuickSDKMgr::getInstance()->vanishTimeout();
    } else if (m_sinceCheck >= kCheckSeconds) {
        sendCheck();
    }
}

void NetWorkLoop::sendCheck() {
    m_sinceCheck = 0;
    NetworkManager::sharedInstance()->requestIPAorVanish(m_order.orderId, m_order.productId);
}
