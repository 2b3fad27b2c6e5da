#pragma once

#include <functional>
#include <string>
#include <vector>

#include "player/PlayerTypes.h"
#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// The stock confirmation. kit::confirm() builds and opens one in a single call.
class YesNoDialog : public BaseDialog, public ModalLayerAgent {
public:
    using Callback = std::function<void(engine::Object* sender)>;

    static YesNoDialog* create();

    // An empty title shows the default one.
    void setContent(const std::string& text, const std::string& title = {});
    void setContentQiut(const std::string& text, const std::string& title = {});
    void setOkMode(bool singleOk);
    void setPrice(enumResourceType resource, bool isCost, int amount);
    void setRichTitleEnabale(bool enabled);

    // A callback replaces the button's default of closing the dialog, so it must hide the dialog itself. It belongs to
    // `owner`, whom it may close: the owner is kept alive while it runs, and once the owner is gone the button only
    // closes the dialog, which also closes by itself. Null for a callback that needs nothing but the game's services.
    void setOnYesClick(const engine::Object* owner, Callback callback);
    void setOnNoClick(const engine::Object* owner, Callback callback);
    void setOnOkClick(const engine::Object* owner, Callback callback);
    void setYesButtonTitle(const std::string& title);
    void setNoButtonTitle(const std::string& title);
    void setOkButtonTitle(const std::string& title);

    engine::Button* getYesButton() const { return m_yesButton; }
    engine::Button* getNoButton() const { return m_noButton; }
    engine::Button* getOkButton() const { return m_okButton; }
    engine::Node* getMUI() const { return getRoot(); }
    // The check box and its caption are hidden until a caller shows them.
    engine::CheckBox* getcheckBox() const { return m_checkBox; }
    engine::Text* getIsPassDes() const { return m_checkBoxCaption; }

    void onModalTouched() override { hideDialog(true); }

protected:
    void addEvents() override;
    void onDialogHided() override { agentClosed(); }

private:
    engine::Button* bindClosingButton(const std::string& name);
    void replaceClick(engine::Button* button, const engine::Object* owner, Callback callback);
    void closeWithOwners();

    engine::Button* m_yesButton = nullptr;
    engine::Button* m_noButton = nullptr;
    engine::Button* m_okButton = nullptr;
    engine::CheckBox* m_checkBox = nullptr;
    engine::Text* m_checkBoxCaption = nullptr;
    engine::RichText* m_priceLine = nullptr;
    engine::RichText* m_richTitle = nullptr;
    std::vector<engine::WeakPtr<const engine::Object>> m_owners;
};
