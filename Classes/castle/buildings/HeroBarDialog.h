#pragma once

#include "castle/buildings/BuildingDialog.h"

class DragAgent;
class HeroData;

// The tavern, where heroes are hired. Its rows stand index for index with the profile's candidates.
class HeroBarDialog : public BuildingDialog {
public:
    static HeroBarDialog* create();
    bool init() override;

    // In gold, for new candidates after that many paid batches.
    static int getRefreshPrice(int paidRefreshes);

    // The hero sheet, while it shows a candidate.
    DragAgent* getAgent() const { return m_agent; }
    void setAgent(DragAgent* agent) { m_agent = agent; }
    // Inside the list of candidates, unless that is empty.
    int getSelectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    void showNextHeroInfo() { stepSelection(1); }
    void showPrevHeroInfo() { stepSelection(-1); }

    void onCloseClicked(engine::Object* sender) override;

protected:
    void initDialog() override;
    void addEvents() override;
    void onOpened() override;
    void onClosed() override;

private:
    void refreshHeroBarUI();
    void fillRow(engine::Widget* row, HeroData* hero);
    void checkIsHeroSellout();
    void updateRefreshBtn();
    void buyNewCandidates();
    static void showInformation();
    void showHeroDetail(engine::ListEvent event);
    void addSelectedFrameOver(engine::Widget* row);
    void stepSelection(int step);
    void showSelectedCandidate();
    void onBuyButtonClick(HeroData* hero);

    DragAgent* m_agent = nullptr;
    int m_selectedIndex = 0;
    engine::ListView* m_list = nullptr;
    engine::Button* m_refreshButton = nullptr;
    engine::RefPtr<engine::Sprite> m_selectionFrame;
};
