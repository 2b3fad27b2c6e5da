#pragma once

#include <functional>
#include <string>
#include <vector>

#include "castle/buildings/BuildingDialog.h"
#include "model/ItemTypes.h"

class HeroData;

// Lists the dead. For water a hero comes back, or gives up some of what it wore.
class GraveYardDialog : public BuildingDialog {
public:
    static GraveYardDialog* create();
    bool init() override;

    // In water, for pieces whose graveyard prices add up to `worth`.
    static int recoveryPrice(float worth);

protected:
    void initDialog() override;
    void addEvents() override;
    void onOpened() override;
    void onClosed() override;

private:
    void refreshUI();
    void fillRow(engine::Widget* row, HeroData* hero);
    void showHeroDetail(int row);
    void showFirstHint();

    void refreshEquipBox();
    void moveDown();
    void moveUp();
    engine::Node* equipBox(EnumEquipmentType slot) const;
    void loadEquipSelect(EnumEquipmentType slot);
    int getTotalRecoverEquipmentMoney() const;

    // The question stays open while the water is short.
    void ask(const std::string& text, int water, std::function<void()> onYes);
    void buyHeroEquips();
    void onYesButtonClickedForEquip();
    void buyDeadHero();
    void revive(HeroData* hero);
    void delDeadHero(HeroData* hero);
    void onYesDelClicked(HeroData* hero);
    void forgetCurrentHero();

    engine::ListView* m_list = nullptr;
    engine::Node* m_heroPanel = nullptr;
    bool m_isEquipPanelUp = true;
    engine::RefPtr<HeroData> m_currentHero;
    std::vector<EnumEquipmentType> m_selectedEquips;
};
