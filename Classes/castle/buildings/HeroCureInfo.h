#pragma once

#include <string>

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

struct HeroCureStatus;

// The daily report: how the run ended, what it unlocked, and what the days did for the heroes who stayed at home.
class HeroCureInfo : public BaseDialog, public ModalLayerAgent {
public:
    static HeroCureInfo* create();

    static std::string describe(const HeroCureStatus& record);
    void onModalTouched() override { hideDialog(true); }

protected:
    void initDialog() override { refreshCureInfo(); }
    void onDialogHided() override;

private:
    void refreshCureInfo();
    void writeDate();
    void addUnlockLines();
    void addTeamInfo();
    engine::Widget* addLine(const std::string& name, const std::string& text);

    engine::ListView* m_list = nullptr;
};
