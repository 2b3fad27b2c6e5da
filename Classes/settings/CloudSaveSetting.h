#pragma once

#include "platform/ThirdAccDelegate.h"
#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// Copies the save to the server, or replaces it with the copy kept there.
class CloudSaveSetting : public BaseDialog, public ModalLayerAgent, public ThirdAccDelegate {
public:
    static CloudSaveSetting* create();

    void onEnter() override;
    void onExit() override;
    void onModalTouched() override;
    void onThirdLogin(bool success) override;
    void onThirdGetInfo(bool success, float value) override;

private:
    void initDialog() override;
    void addEvents() override;
    void onDialogHided() override;
    void refreshUI();
    void onSequelReward();
    void bindTransfer(const char* button, bool (*request)());
};
