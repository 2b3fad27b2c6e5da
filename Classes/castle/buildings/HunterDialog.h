/*
 * Declares the hunting dialog and the state it works on: a fixed set of three zones and the one
 * now selected. Each zone keeps its own rules, panel, team slots and waiting finds, so the hunts
 * do not share teams or loot. The helpers that load, clear or unpick within a zone are static and
 * work on the zone they are given, whichever one is selected.
 */
#pragma once

#include <array>
#include <vector>

#include "castle/buildings/HeroServiceDialog.h"
#include "castle/buildings/HeroSlots.h"
#include "castle/buildings/HuntZone.h"

// Sends teams of three to hunt in one of three zones, and hands over what they bring back.
class HunterDialog : public HeroServiceDialog {
public:
    enum HuntStatus { HuntIdle = 0, HuntGoing = 1, HuntComplete = 2 };
    static constexpr int c_hunt_need_count = 3;

    static HunterDialog* create();
    bool init() override;

    void onTouchEnded(const engine::Touch& touch) override;

protected:
    void initDialog() override;
    void addEvents() override;
    void onOpened() override;
    void onHeroTapped(HeroData& hero) override;

private:
    struct Zone {
        const HuntZone* rules = nullptr;
        engine::Sprite* panel = nullptr;
        HeroSlots team;
        std::vector<HuntZone::Find> waitingCatch;

        // Worked out on request, since the zone has no field for it.
        HuntStatus status() const;
    };

    void initUI();
    void dropDismissedTeams();
    static void loadHuntPanel(Zone& zone);
    static void clearHuntPanel(Zone& zone);
    static void unpick(Zone& zone, HeroData& hero);
    void pick(HeroData& hero);
    void selectZone(Zone& zone);
    void refreshDetailPanel();
    void showDetailPanel();
    void onZoneAction();
    void endHunt(Zone& zone);
    void afterZoneAction();
    void refreshActionButton();
    void refreshHeader();
    void getReward(Zone& zone);

    std::array<Zone, 3> m_zones;
    // Null at the start. The zones sit in a fixed array, so a pointer into it stays good while the
    // dialog lives.
    Zone* m_selectedZone = nullptr;
    engine::Node* m_detailPanel = nullptr;
    std::string m_pickPrompt;
};
