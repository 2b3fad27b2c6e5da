#pragma once

#include <utility>

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

class DragAgent;
class HeroData;

// The strip of hero heads at the right edge of the castle's screens. A tap hands the hero to the agent or, without
// one, shows the hero on the sheet. Hiding removes the list; CastleUIManager makes a new one when it is asked for.
class HeadListLayer : public BaseDialog, public ModalLayerAgent {
public:
    static HeadListLayer* create();

    void refresh();
    // Redraws only the marks on the heads, and takes the focus frame off.
    void refreshHeroStatus();

    // --- The selection ---
    // Wraps round at both ends.
    void selectHero(int index);
    void showNextHeroInfo() { selectHero(m_selectedIndex + 1); }
    void showPrevHeroInfo() { selectHero(m_selectedIndex - 1); }
    HeroData* getFocusHero() const;
    void eraseFocusHero();
    void addFrameOnFocused();
    void clearFocusFrame();
    int getSelectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    DragAgent* getAgent() const { return m_agent; }
    void setAgent(DragAgent* agent) { m_agent = agent; }

    // --- Places ---
    // Where hints point.
    engine::Node* getTipNode() const { return find("Node_tip"); }
    // The x at which the list rests once it has slid in.
    float getMoveDistance() const;
    engine::Vec2 getItemPosByIndex(int index) const;
    bool getIsUseDrag() const { return m_isUseDrag; }
    void setIsUseDrag(bool useDrag) { m_isUseDrag = useDrag; }
    engine::Vec2 getDragEndPos() const { return m_dragEndPos; }
    void setDragEndPos(engine::Vec2 point) { m_dragEndPos = point; }

    // --- Showing and hiding ---
    void showDialog(enumDialogAniType type = DialogAniNone, int dx = 0, int dy = 0) override;
    void hideDialog(bool remove = true) override;
    // Slides that leave the list in the scene.
    void moveIn(bool animated);
    void moveOut(bool animated);
    void hideBackground();
    bool getIsMoveIn() const { return m_isMoveIn; }
    void setIsMoveIn(bool movedIn) { m_isMoveIn = movedIn; }

    void onEnter() override;
    void onExit() override;
    void onModalTouched() override;

protected:
    void initDialog() override;
    void addEvents() override;
    engine::Vec2 slideRest() const override;
    // The list has arrows of its own in its layout.
    bool cuesItsLists() const override { return false; }

private:
    engine::RefVector<HeroData>& heroSource() const;
    static void fillHead(engine::Widget& item, HeroData& hero);
    static void markHead(engine::Node& head, const HeroData& hero);
    void releaseHeroes();
    std::pair<float, float> roomUnderCornerButtons(float left) const;
    void fitUnderCornerButtons();
    void slideTo(engine::Vec2 position, bool animated);
    void onListTapped();
    void selectedItemEventScrollView(engine::ScrollEvent event);
    void showArrowsForTheListsPlace();
    void sortHeroes(bool byLevel);
    void onDragAgentCallback(const engine::Event& event);

    DragAgent* m_agent = nullptr;
    int m_selectedIndex = 0;
    bool m_showsParty = false;
    bool m_isMoveIn = false;
    bool m_isUseDrag = false;
    engine::Vec2 m_dragEndPos;
    engine::ListView* m_heroList = nullptr;
    engine::RefPtr<engine::Sprite> m_focusFrame;
};
