#pragma once

#include <string>

#include "model/ItemTypes.h"
#include "ui/BaseDialog.h"

class ItemGameObject;
class ItemGOModel;
class PageExpander;

// A cell of a container's grid. Rows count from the top of the first page on through all pages.
struct GridSlot {
    int row = -1;
    int column = -1;

    bool isValid() const { return row >= 0; }
    bool operator==(const GridSlot&) const = default;
};

// What the bag and the warehouse share: a paged grid of icons with page tabs, a selection frame and drops.
// It only lays out what the item manager holds.
class ContainerDialog : public BaseDialog {
public:
    // Rebuilds the pages and places every icon.
    void refresh();
    // Whether that position lies on the page in view.
    bool IsInContainerZone(int posId) const;

    ItemGameObject* getItemGO(int posId) const;
    ItemGameObject* getItemGO(GridSlot slot) const;
    GridSlot getSlot(engine::Vec2 worldPoint) const;
    GridSlot getSlotByPosID(int posId) const;
    // The slot's centre in the world.
    engine::Vec2 getPosBySlot(GridSlot slot) const;
    GridSlot getSelectedSlot() const { return m_selectedSlot; }

    virtual void selectItem(GridSlot slot);
    virtual void unselectItem();
    void setSortButtonVisible(bool visible) { setShown("LC_btn_sort", visible); }

    // For a layout that counts its pages in "pageNumber".
    void refreshPageLabel();

    void onExit() override;

protected:
    ContainerDialog(EContainerType container, int tabCount);
    ~ContainerDialog() override;

    void initDialog() override;
    void addEvents() override;

    virtual bool isPageUnlocked(int page) const = 0;
    // Offers to sell the first locked page, whose tab this is.
    virtual void offerPage(engine::Button* tab);
    virtual void onSortClicked() = 0;
    virtual void onIconDropped(ItemGameObject* icon, GridSlot slot) = 0;
    // When true the icons are shown from the first slot on, without gaps, and cannot be dragged.
    virtual bool isPacked() const { return false; }

    ItemGOModel& model() const;
    int shownPage() const { return m_pageView->getCurrentPageIndex(); }
    // The slot's position, or for no slot the first free one.
    int posIdOrFree(GridSlot slot) const;
    // Selects the slot and marks it with that picture.
    void markSlot(GridSlot slot, const std::string& frame);
    void clearMark();

    EContainerType m_containerType;

private:
    void removeAllPages() { m_pageView->removeAllPages(); }
    void addPage();
    void placeIcon(ItemGameObject& icon, GridSlot slot);
    engine::Vec2 centreOnPage(GridSlot slot) const;
    engine::Panel* pageOf(GridSlot slot) const;

    void createPageExpander();
    void loadPageButtons();
    engine::Button* pageButton(int page) const;
    void highlightSelectPageBtn(const engine::Button* selected);
    void onPageClicked(int page);
    void dragAgentCallback(engine::Event& event);

    int m_tabCount;
    engine::PageView* m_pageView = nullptr;
    engine::RefPtr<PageExpander> m_pageExpander;
    GridSlot m_selectedSlot;
    engine::RefPtr<engine::Sprite> m_selectFrame;
};
