/*
 * Dims the screen and takes the touches that would reach what lies below, passing taps to an agent
 * or closing a guarded panel. Layer and agent hold plain pointers to each other, so whichever goes
 * first must clear the other's.
 */
#include "ui/ModalLayer.h"

#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr Color kDim{0, 0, 0, 128};
// The layer starts listening a moment late, so that the tap that opened the dialog cannot close it again.
constexpr float kDeafSeconds = 0.1f;

}  // namespace

ModalLayer* ModalLayer::create(ModalLayerAgent* agent) {
    return make<ModalLayer>(agent);
}

ModalLayer::~ModalLayer() {
    if (m_agent) m_agent->setModalLayer(nullptr);
}

bool ModalLayer::init(ModalLayerAgent* agent) {
    if (!initWithColor(kDim)) return false;
    m_agent = agent;
    if (agent) agent->setModalLayer(this);
    scheduleOnce("listen", kDeafSeconds, [this] { listenForTouches(true); });
    return true;
}

bool ModalLayer::setGuardTarget(Node* target) {
    m_guardTarget = target;
    m_isEnableTouch = true;
    return true;
}

void ModalLayer::releaseGuard(bool removeTarget) {
    if (!m_guardTarget) {
        kit::report("releaseGuard:: m_GuardTarget is null");
    } else if (removeTarget) {
        m_guardTarget->removeFromParent();
    }
    // Runs even when no target was set, so the layer goes in any case. Removal comes last because
    // it may destroy the layer.
    m_guardTarget.reset();
    removeFromParent();
}

bool ModalLayer::onTouchBegan(const Touch& /*touch*/) {
    // The agent hears of the start of a touch even while taps are disabled.
    if (m_agent) m_agent->onModalToucheBegin();
    return true;
}

void ModalLayer::onTouchEnded(const Touch& /*touch*/) {
    if (!m_isEnableTouch) return;
    if (m_agent) {
        // An agent takes precedence over a guard target. It may close itself here and take the
        // layer along, so nothing may use members afterwards.
        m_agent->onModalTouched();
    } else if (m_guardTarget) {
        releaseGuard(true);
    }
}
