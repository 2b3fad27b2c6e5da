#pragma once

#include <functional>
#include <vector>

#include "tests/play/Driver.h"

class HeroData;
class ItemObject;

namespace play {

// Looks after a company between runs, through the town's own screens and with nothing but what the runs have earned.
class Steward {
public:
    using Party = std::vector<HeroData*>;

    // One that is not `diligent` never equips or trains anyone.
    Steward(Driver& driver, bool diligent) : m_driver(driver), m_isDiligent(diligent) {}

    // Does a day's errands. Gives the party for the next run, front first; fewer than four if the company is ruined.
    Party spendDay();
    // From the castle into the level.
    void setOut(int level, const Party& party);
    // From the settlement back to the castle.
    void comeHome();

private:
    void claimQuests();
    void reviveTheDead();
    void hire();
    void restTheBench(const Party& party);
    void cureTheBench(const Party& party);
    void shop(const Party& party);
    void openCaskets(const Party& party);
    void equipAndSell(const Party& party);
    void train(const Party& party);

    // Does the errand inside a building, if the building is open yet.
    void visit(const char* building, const char* dialog, const std::function<void()>& errand);
    void inBag(const std::function<void()>& errand);
    // Turns the pages of the hero sheet.
    void showHero(const HeroData* hero);
    void tapHero(const HeroData* hero);
    void tapInList(const std::string& list, const engine::Node* node);

    Driver& m_driver;
    bool m_isDiligent;
};

}  // namespace play
