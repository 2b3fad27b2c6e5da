#include "ui/ModalLayerAgent.h"

#include "ui/ModalLayer.h"

// A dialog that was removed without being hidden would leave its layer swallowing every touch. The layer goes in the
// next step, because its parent may be half destroyed right now.
ModalLayerAgent::~ModalLayerAgent() {
    if (!m_modalLayer) return;
    m_modalLayer->forgetAgent();
    m_modalLayer->scheduleOnce("orphaned", 0, [layer = m_modalLayer] { layer->removeFromParent(); });
}

void ModalLayerAgent::agentClosed() {
    if (!m_modalLayer) return;
    m_modalLayer->forgetAgent();
    std::exchange(m_modalLayer, nullptr)->removeFromParent();
}
