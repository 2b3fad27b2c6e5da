#pragma once

#include "engine/Engine.h"

class ItemGameObject;

// The castle's cheat panel. It starts hidden below the window and, once shown, takes every touch.
class EQPConfigLayer : public engine::ColorLayer {
public:
    static EQPConfigLayer* create();
    EQPConfigLayer();
    ~EQPConfigLayer() override;
    bool init() override;

    void show();
    void hide();
    bool getIsShow() const { return m_isShow; }
    void setIsShow(bool shown) { m_isShow = shown; }
    // Describes the item in a box of the panel's own, without buttons.
    void showEquipmentBox(ItemGameObject* icon);
    bool onTouchBegan(const engine::Touch&) override { return m_isShow; }

private:
    void initListView();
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
    engine::RefVector<ItemGameObject> m_itemIcons;  // behind the item list's rows
    int m_itemLevel = 10;
};
