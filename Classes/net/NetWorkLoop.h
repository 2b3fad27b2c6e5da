#pragma once

#include "engine/scene/Node.h"
#include "net/ServerRecords.h"

// Asks the server once a second whether an order has been paid, until it is stopped or runs out of time.
// It rides on the current screen, so it waits while the game is paused.
class NetWorkLoop : public engine::Node {
public:
    void requestVanishLoop(const OrderItem& order, int timeoutSeconds);
    void stopVanishLoop();

private:
    void startVanishLoop();
    void vanishUpdate(float dt);
    void sendCheck();

    OrderItem m_order;
    int m_ticksSinceCheck = 0;
    int m_ticksLeft = 0;
};
