#pragma once

#include "castle/buildings/HeroServiceDialog.h"
#include "castle/buildings/HeroSlots.h"

// Rests wounded heroes: three seats at the wine, three at the dice and three beds, each dearer and quicker than the
// last. A hero can be dragged between them until the stay is paid.
class InnDialog : public HeroServiceDialog {
public:
    static constexpr int c_maxSlot = 9;

    static InnDialog* create();
    bool init() override;

    // 0 for a status that is no kind of rest.
    static int getTreatmentPrice(AppointStatus kind, int heroLevel);
    static int restDays(AppointStatus kind, float hp, float maxHp);
    static bool needsRest(float hp, float maxHp);

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

protected:
    void initDialog() override;
    void onOpened() override;
    void onHeroTapped(HeroData& hero) override;

private:
    struct Drag {
        engine::RefPtr<HeroData> hero;
        engine::RefPtr<engine::Node> icon;
        int sourceSlot = HeroSlots::kNone;
    };

    void refreshUI();
    void loadHeroInfo2Slot(int slot);
    void bindHeroData2Slot(int slot, HeroData& hero);
    void clearUnConfirmHeroIcon();
    void refuse(const std::string& reason, float height);
    void confirmStay(int slot);
    void cancelStay(int slot);
    bool tryTouchPreparedHero(engine::Vec2 point);
    int tryGetNearValidSlot(engine::Vec2 worldPoint) const;
    void drop(int slot);

    HeroSlots m_slots;
    Drag m_drag;
};
