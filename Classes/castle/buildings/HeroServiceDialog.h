#pragma once

#include "castle/buildings/BuildingDialog.h"
#include "model/DragAgent.h"
#include "model/HeroTypes.h"

class HeroData;

// A building that does something for a hero, whom the player picks in the head list beside it.
class HeroServiceDialog : public BuildingDialog, public DragAgent {
public:
    void onClickedItem(engine::Object* item) final;

protected:
    virtual void onHeroTapped(HeroData& hero) = 0;
    void onOpened() override;
    void onClosed() override;

    // Points at the head list now or, while a lesson is open, when that closes. Load the hints first.
    void startHints();
    static std::string busyText(const HeroData& hero);
    static void refreshHeadMarks();
    // Both save the hero.
    static void putToWork(HeroData& hero, AppointStatus status);
    static void setFree(HeroData& hero);
};
