#pragma once

#include <deque>

#include "engine/Engine.h"
#include "ui/MsgInfo.h"

// A dim layer that shows its messages one at a time, a tap apart, and leaves with the last.
class MsgInfoLayer : public engine::ColorLayer {
public:
    static MsgInfoLayer* create() { return engine::make<MsgInfoLayer>(); }
    bool init() override;

    void pushMsg(MsgInfo message);
    bool onTouchBegan(const engine::Touch& touch) override;

private:
    void showNext();

    std::deque<MsgInfo> m_waiting;
    engine::Node* m_current = nullptr;
};
