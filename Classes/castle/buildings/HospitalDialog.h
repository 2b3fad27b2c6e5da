#pragma once

#include "castle/buildings/HeroServiceDialog.h"
#include "castle/buildings/HeroSlots.h"

class CharactorData;

// Cures one bad trait for gold and days. The cure itself is finished by the profile's daily settlement.
class HospitalDialog : public HeroServiceDialog {
public:
    static HospitalDialog* create();
    bool init() override;

    // The purse must hold the fraction too, though only the whole part is charged.
    static float curePrice(int heroLevel);

    void onCloseClicked(engine::Object* sender) override;
    void onTouchEnded(const engine::Touch& touch) override;

protected:
    void initDialog() override;
    void addEvents() override;
    void onOpened() override;
    void onHeroTapped(HeroData& hero) override;

private:
    void refreshUI();
    void loadHeroInfo2Slot(int slot);
    void loadCharaPanel(const HeroData& hero);
    void hideCharaPanel();
    engine::Vec2 charaPanelTravel() const;
    void select(HeroData& hero);
    void dropSelection();
    void pickTrait(int index);
    void pay();
    void discharge(int slot);

    HeroSlots m_slots;
    engine::Node* m_charaPanel = nullptr;
    engine::ListView* m_charaList = nullptr;
    engine::Button* m_payButton = nullptr;
    engine::RefPtr<HeroData> m_selectedHero;
    engine::RefVector<CharactorData> m_curableTraits;
    engine::RefPtr<CharactorData> m_selectedTrait;
};
