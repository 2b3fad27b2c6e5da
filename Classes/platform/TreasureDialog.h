#pragma once

#include "platform/ProductConfig.h"
#include "platform/VideoDelegate.h"
#include "ui/BaseDialog.h"

class YesNoDialog;
struct productInfo;

// The store: gems and treasure equipment for money; gold, water and two packs for gems.
class TreasureDialog : public BaseDialog, public VideoDelegate {
public:
    // Centred, with the store's UI status pushed. The caller adds it to a scene and shows it.
    static TreasureDialog* createTreasure();
    static TreasureDialog* create();
    TreasureDialog();
    ~TreasureDialog() override;

    void refreshList();
    void setListItemEnabled(bool enabled);
    YesNoDialog* getConfirmBuy() const;
    void onCloseClicked(engine::Object* sender) override;

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;

private:
    static constexpr float kToastHeight = 0.4f;

    // ---- The frame (TreasureDialog.cpp) ----
    void fitToWindow();
    void updateResource();
    void showDiscount();
    void offerFirstPurchase();
    void requestPingLoop();
    void addRow(const productInfo& product);

    // ---- Buying (TreasureDialogBuying.cpp) ----
    void onProductClick(const productInfo& product);
    void payWithMoney(const productInfo& product);
    void showConfirmBuy(const productInfo& product);
    void onBuyYesClick(const productInfo& product);
    void onPayEventCancel();

    engine::ListView* m_listView = nullptr;
    engine::Widget* m_firstConsumePanel = nullptr;
};
