#pragma once

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// Offers the languages that have a button in its layout, and reloads the game in the one that is chosen.
class SwitchLanguageDialog : public BaseDialog, public ModalLayerAgent {
public:
    static SwitchLanguageDialog* create();
    static SwitchLanguageDialog* createSwitchPanel();

    // The language's name for itself.
    static std::string languageName(const std::string& code);

    void onCloseClicked(engine::Object* sender) override;
    void onModalTouched() override {}

private:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void switchLanguage(const std::string& code);
};
