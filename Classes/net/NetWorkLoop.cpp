/*
 * Watches one order's payment by counting timer ticks and handing each check to NetworkManager.
 * stopVanishLoop ends the watch early; otherwise the tick count runs out and QuickSDKMgr is told.
 */
#include "net/NetWorkLoop.h"

#include <algorithm>
#include <cmath>

#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "ui/CastleUIManager.h"

namespace {

constexpr char kTimer[] = "vanishUpdate";
constexpr float kTickSeconds = 0.1f;
constexpr int kTicksPerCheck = 10;  // a check a second

}  // namespace

void NetWorkLoop::requestVanishLoop(const OrderItem& order, int timeoutSeconds) {
    m_order = order;
    // A timeout of 30 seconds gives 300 ticks. The first check leaves at once.
    m_ticksLeft = timeoutSeconds * kTicksPerCheck;
    sendCheck();
    startVanishLoop();
}

void NetWorkLoop::startVanishLoop() {
    QuickSDKMgr::getInstance()->setIsFetchingGoods(true);
    // A node has one parent, so it leaves an earlier screen before joining the current one.
    removeFromParent(false);
    if (engine::Node* screen = CastleUIManager::sharedInstance()->getMainScene()) screen->addChild(this);
    schedule(kTimer, kTickSeconds, [this](float dt) { vanishUpdate(dt); });
}

void NetWorkLoop::stopVanishLoop() {
    QuickSDKMgr::getInstance()->setIsFetchingGoods(false);
    unschedule(kTimer);
    removeFromParent(false);
}

// Time is kept in whole ticks: tenths summed as floats fall short of a second, and would add a check.
void NetWorkLoop::vanishUpdate(float dt) {
    // A frame of 0.32 s counts as 3 ticks; a very short one still counts as 1, so the countdown
    // keeps moving.
    const int ticks = std::max(1, static_cast<int>(std::lround(dt / kTickSeconds)));
    m_ticksLeft -= ticks;
    m_ticksSinceCheck += ticks;
    if (m_ticksLeft <= 0) {
        stopVanishLoop();
        QuickSDKMgr::getInstance()->vanishTimeout();
    } else if (m_ticksSinceCheck >= kTicksPerCheck) {
        sendCheck();
    }
}

void NetWorkLoop::sendCheck() {
    m_ticksSinceCheck = 0;
    NetworkManager::sharedInstance()->requestIPAorVanish(m_order.orderId, m_order.productId);
}
