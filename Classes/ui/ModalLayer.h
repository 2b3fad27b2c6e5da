#pragma once

#include "engine/Engine.h"
#include "ui/ModalLayerAgent.h"

// The dim layer that swallows every touch below a dialog (its agent) or below a single panel (its guard target).
class ModalLayer : public engine::ColorLayer {
public:
    static ModalLayer* create(ModalLayerAgent* agent = nullptr);
    ~ModalLayer() override;
    bool init(ModalLayerAgent* agent);

    // A tap then removes the panel together with the layer.
    bool setGuardTarget(engine::Node* target);
    void releaseGuard(bool removeTarget);
    void forgetAgent() { m_agent = nullptr; }

    // Whether a tap is acted on; it is swallowed either way.
    bool getIsEnableTouch() const { return m_isEnableTouch; }
    void setIsEnableTouch(bool react) { m_isEnableTouch = react; }
    int getAgentRefId() const { return m_agentRefId; }
    void setAgentRefId(int id) { m_agentRefId = id; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

private:
    ModalLayerAgent* m_agent = nullptr;
    engine::RefPtr<engine::Node> m_guardTarget;
    bool m_isEnableTouch = true;
    int m_agentRefId = 0;
};
