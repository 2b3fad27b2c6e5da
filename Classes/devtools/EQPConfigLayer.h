#pragma once

#include "engine/Engine.h"

// The castle's cheat panel. It starts hidden below the window and, once shown, takes every touch.
class EQPConfigLayer : public engine::ColorLayer {
public:
    static EQPConfigLayer* create();
    bool init() override;

    void show();
    void hide();
    bool getIsShow() const { return m_isShow; }
    bool onTouchBegan(const engine::Touch&) override { return m_isShow; }

private:
    void addProfileButtons();
    void addItemButtons();
    void addTaskButtons();
    void addServerButtons();
    void addItemRow();
    void addLevelRow();
    void addTypedItem();
    void addArtFontList();
    void updateIpAddress();

    bool m_isShow = false;
    engine::EditBox* m_itemIdBox = nullptr;
    engine::EditBox* m_hueBox = nullptr;
    int m_itemLevel = 10;
};
