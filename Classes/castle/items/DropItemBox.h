#pragma once

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

class ItemObject;

// A loot chooser: a tap shows an item, a double tap takes it, and a button takes all that are left.
class DropItemBox : public BaseDialog, public ModalLayerAgent {
public:
    using Items = engine::RefVector<ItemObject>;

    static DropItemBox* create(const Items& items);
    bool initWithItems(const Items& items);

    void refreshBox();
    bool selectIsGetItems() const { return m_isGetItems; }
    void setIsGetItem(bool taken) { m_isGetItems = taken; }
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onModalTouched() override { hideDialog(true); }

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogHided() override { agentClosed(); }

private:
    void clearPageItems();
    void addPage(int index);
    engine::Node* slotOf(int itemIndex) const;
    void getClickedItem(const engine::Touch& touch);
    void turnPage(int step);
    void onForwardClicked() { turnPage(-1); }
    void onBackwardClicked() { turnPage(1); }
    // Keeps only the items whose slots still show them.
    void accountContainer(Items& items) const;
    void onGetItemClicked();
    void closeDialogWithoutItems();

    engine::PageView* m_pageView = nullptr;
    Items m_items;
    bool m_isGetItems = false;
    bool m_awaitsSecondTap = false;
    bool m_isDoubleTap = false;
};
