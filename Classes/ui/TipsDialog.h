#pragma once

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// The age-rating note. Its words are those of its layout.
class TipsDialog : public BaseDialog, public ModalLayerAgent {
public:
    static TipsDialog* create() { return engine::make<TipsDialog>("TipsDialog.csb"); }

    void onModalTouched() override { hideDialog(true); }

protected:
    void onDialogHided() override { agentClosed(); }
};
