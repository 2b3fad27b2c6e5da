#pragma once

#include "engine/Engine.h"

// The region map's developer panel: levels and dresses the whole roster, completes levels and starts the battle test.
class levelTestPanel : public engine::Layer {
public:
    bool init() override;

    void show() { slide(true); }
    void hide() { slide(false); }
    bool getIsShow() const { return m_isShow; }

private:
    void addHeroButtons();
    void addProgressButtons();
    void slide(bool shown);

    bool m_isShow = false;
    int m_suitLevel = 10;
};
