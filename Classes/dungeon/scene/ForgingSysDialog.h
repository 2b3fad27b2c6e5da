#pragma once

#include <vector>

#include "dungeon/scene/ForgeRules.h"
#include "engine/Engine.h"
#include "model/HeroTypes.h"
#include "ui/BaseDialog.h"
#include "ui/TapGuard.h"

class EquipmentObject;
class ItemGameObject;

// The forge found in deep dungeons: it raises a piece from the bag by one level, three times a run.
class ForgingSysDialog : public BaseDialog {
public:
    static ForgingSysDialog* create();
    ForgingSysDialog();
    ~ForgingSysDialog() override;

    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;

    // The forge's cell, by which its uses are counted. Cell 0 is never used up.
    int getCellid() const { return m_Cellid; }
    void setCellid(int cell) { m_Cellid = cell; }

private:
    EquipmentObject* equipment() const;
    void showForgingEquip(ItemGameObject* icon);
    void showPicture(const EquipmentObject& piece);
    void hideProperties();
    void showProperties(const EquipmentObject& piece, const EquipmentObject& preview);
    void showPrice(const EquipmentObject& piece);
    void refreshConditionList();
    void onForgingButtonClicked();
    bool hasMaterials() const;
    void askForDiamonds();
    void onPayDiamondYes(int price);
    void forge();

    engine::RefPtr<ItemGameObject> m_selectedIcon;
    std::vector<SItemPair> m_conditions;
    int m_Cellid = 0;
    TapGuard m_forgeGuard;
    engine::Color m_priceColor;  // the layout's, while the water lasts
};
