#pragma once

#include "platform/ProductConfig.h"
#include "ui/BaseDialog.h"

class YesNoDialog;
struct productInfo;

// The store: gems and treasure equipment for money, gold, water and two packs for gems.
class TreasureDialog : public BaseDialog {
public:
    // Centred, with the store's UI status pushed. The caller adds it to a scene and shows it.
    static TreasureDialog* createTreasure();

    void refreshList();
    void setListItemEnabled(bool enabled);
};
