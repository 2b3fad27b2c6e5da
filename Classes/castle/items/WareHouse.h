/*
 * Declares a paged container dialog that remembers the touched item from press to release, and in
 * which a dropped icon takes the same path as a call to putItemGOInWareHouse().
 */
#pragma once

#include "castle/items/ContainerDialog.h"

// The warehouse's dialog. It opens the bag beside itself, and items move between the two.
class WareHouse : public ContainerDialog {
public:
    static WareHouse* create();
    WareHouse();
    ~WareHouse() override;

    void loadWarehouse();
    void putItemGOInWareHouse(ItemGameObject* icon, GridSlot slot);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;

    bool isPageUnlocked(int page) const override;
    void onSortClicked() override;
    void onIconDropped(ItemGameObject* icon, GridSlot slot) override { putItemGOInWareHouse(icon, slot); }

private:
    void onBatchButtonClicked();

    // Set in onTouchBegan(), null when no item was hit, and emptied in onTouchEnded() so that no
    // touch sees the item of the one before.
    engine::RefPtr<ItemGameObject> m_touchedItem;
};
