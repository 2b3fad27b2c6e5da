#pragma once

#include "castle/items/ContainerDialog.h"
#include "ui/ModalLayerAgent.h"
#include "ui/TapGuard.h"

// The bag's dialog. Besides showing items it sells or discards them in batches, lets the forge pick a piece and, when
// it shows only food, feeds the selected hero.
class Bag : public ContainerDialog, public ModalLayerAgent {
public:
    static Bag* create(EContainerType container, bool foodOnly);
    Bag();
    ~Bag() override;

    // --- Browsing (Bag.cpp) ---
    void loadBag(EContainerType container, bool foodOnly);
    // The button loses its highlight when the bag closes.
    void setOpenerButton(engine::Widget* button) { m_openerButton = button; }
    ItemGameObject* getItemGOByTouchPos(engine::Vec2 worldPoint) const;
    void selectItem(GridSlot slot) override;
    void unselectItem() override;
    void putItemGOInBag(ItemGameObject* icon, GridSlot slot);

    void onExit() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;
    void onModalTouched() override;
    void onCloseClicked(engine::Object*) override { onModalTouched(); }

    // --- Batches, the forge and food (BagPicks.cpp) ---
    void setCheckBoxEnabled();
    void setCheckBoxDisEnabled();
    void setCBTouchEnabled(bool enabled);
    bool isBatchMode() const { return m_isBatchMode; }
    // What the picked items would sell for now.
    int getBatchTotal() const;
    // Leaves batch mode without selling or discarding anything.
    void cancelBatchDeleModel();
    void selectItemForForging(GridSlot slot);
    void unselectItemForForging() { clearMark(); }
    void eatFood(ItemGameObject* icon);

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;
    engine::Vec2 slideRest() const override;

    bool isPageUnlocked(int page) const override;
    void offerPage(engine::Button* tab) override;
    void onSortClicked() override;
    void onIconDropped(ItemGameObject* icon, GridSlot slot) override { putItemGOInBag(icon, slot); }
    bool isPacked() const override { return m_isFoodOnly; }

private:
    void startCheckLongPress();
    // True when the touch had opened a food's details.
    bool endLongPress();
    void onIconTapped(ItemGameObject* icon, engine::Vec2 point);

    void loadBatchOperationCKBox();
    void onBatchSellClicked();
    void enterBatchMode();
    void leaveBatchMode();
    void applyBatch();
    void selectItemForDelete(ItemGameObject* icon);
    engine::RefVector<ItemGameObject> picksInBag() const;
    void showBatchTotal();
    void hideBatchHint();
    void pickForForging(ItemGameObject* icon, GridSlot slot);

    bool m_isFoodOnly = false;
    TapGuard m_foodGuard;
    engine::RefPtr<engine::Widget> m_openerButton;
    engine::RefPtr<ItemGameObject> m_touchedIcon;
    bool m_isLongPressShown = false;

    bool m_isBatchMode = false;
    engine::RefVector<ItemGameObject> m_batchIcons;
    engine::Button* m_batchButton = nullptr;
    engine::Button* m_sortButton = nullptr;
    engine::Node* m_batchHint = nullptr;
    engine::Node* m_batchPrice = nullptr;
};
