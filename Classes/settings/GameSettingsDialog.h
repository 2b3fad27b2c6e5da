#pragma once

#include "platform/ThirdAccDelegate.h"
#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

// Music and sound, the player's name, and the ways to everything that concerns the account and the server.
// While the server says that the build is under a store's review it shows a reduced layout.
class GameSettingsDialog : public BaseDialog, public ModalLayerAgent, public ThirdAccDelegate {
public:
    static GameSettingsDialog* create();

    void onEnter() override;
    void onExit() override;
    void onModalTouched() override;
    void onThirdLogin(bool success) override;
    void onThirdGetInfo(bool success, float value) override;

private:
    struct ServerChoice;

    static const ServerChoice kServerChoices[2];
    static constexpr float kLowToast = 0.4f;  // of the window's height, clear of an edit panel

    // --- The frame
    void initDialog() override;
    void addEvents() override;
    void onDialogHided() override;
    void initDeprecatedUI();
    void initCommonUI();
    void initDetailUI();
    void initReviewSupport();
    void initCloudSave();
    void showIfPresent(std::initializer_list<const char*> names, bool visible) const;
    engine::Button* bindIfPresent(const char* name, std::function<void()> handler) const;
    void placeAfter(const char* value, const char* label) const;
    void onCloudSaveClicked();
    void switchLanguagePanel();
    void showGameDatail();

    // --- The name and gift codes
    engine::Node* createEditPanel(std::function<void(const std::string&)> onConfirm);
    void dropEditPanels();
    void refreshUserName();
    void showNameEditPanel();
    void onBtnNamePanelClicked(const std::string& name);
    void showRedeemPanel();
    void onRedeemPanelClicked(const std::string& code);

    // --- The rating reward
    void refreshCommentReward();
    void onGiftBoxClicked(engine::Widget* icon);
    void onClickedGoodComment();
    void onCommentReward();

    // --- The server and the account
    void initServerPanel();
    void onSelectServerClicked();
    void onServerToggled(const ServerChoice& choice, bool selected);
    void refreshServerInfo();
    void refreshUID();
    void confirmAccountDeletion();

    engine::RefPtr<engine::Node> m_redeemPanel;
    engine::RefPtr<engine::Node> m_namePanel;
    bool m_isUnderReview = false;
    bool m_isCloudClickPending = false;  // it waits for the server day
    int m_dateRequestCount = 0;
};
