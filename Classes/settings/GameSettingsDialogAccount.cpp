/*
 * Handles the edit panels for name and gift code, the rating reward, the server choice and the
 * account lines. The edit panels are built during set-up and shown on request; their confirm
 * handlers check the text and close the panel only when it is accepted. The server boxes are
 * redrawn from the network manager after each tap and each ping message, so the manager holds the
 * real selection and the widgets merely mirror it. The rating reward is paid when its message
 * arrives, not when the button is tapped.
 */
#include "app/BuildSettings.h"
#include "app/Loading.h"
#include "app/Messages.h"
#include "castle/items/ItemBox.h"
#include "config/CWordFilter.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "model/ItemGameObject.h"
#include "model/ItemObject.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "player/PlayerManager.h"
#include "settings/GameSettingsDialog.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "storage/TableText.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

// One route of the server panel. The address is the key for the network queries, the next two
// names find the route's widgets, and the last text is the toast for tapping the route already in
// use.
struct GameSettingsDialog::ServerChoice {
    const char* address;
    const char* checkBox;
    const char* lagText;
    const char* alreadySelected;
};

// The toggle handlers keep references to these entries, so the table must outlive the dialog, as a
// static does.
const GameSettingsDialog::ServerChoice GameSettingsDialog::kServerChoices[2] = {
    {build_settings::kServerChina, "CheckBox_CN", "text_lag_CN", "Already selected CN server"},
    {build_settings::kServerInternational, "CheckBox_US", "text_lag_US", "Already selected US server"},
};

namespace {

constexpr int kNameWidth = 340;
constexpr float kNameFontSize = 24;
constexpr int kRatingRewardLevelBonus = 5;
constexpr float kRewardBoxSeconds = 3;

// Tells the player when it is not.
bool ensureInCastle() {
    const bool inCastle = CastleUIManager::sharedInstance()->getUIStatus() == UIStatusCastle;
    if (!inCastle) kit::toastMsg("reedem_need_in_castle");
    return inCastle;
}

// Focus is set in the callback given to showEditBox(), not before the panel is handed over.
void showEditPanel(Node* panel, const char* titleKey) {
    CastleUIManager::sharedInstance()->showEditBox(panel, kit::uiText(titleKey), "", [panel] {
        if (auto* box = panel->require<EditBox>("editbox")) box->focus();
    });
}

}  // namespace

// --- The name and gift codes

Node* GameSettingsDialog::createEditPanel(std::function<void(const std::string&)> onConfirm) {
    Node* panel = CastleUIManager::createEditBox("", "");
    EditBox* box = panel ? panel->require<EditBox>("editbox") : nullptr;
    // Without an edit box there is nothing to confirm, so the caller gets null. dropEditPanels()
    // allows for that.
    if (!box) return nullptr;
    // The return key and the confirm button share this closure. It reads the text at the moment of
    // confirming and leaves closing to the handler, so refused input stays on screen for
    // correction.
    const auto confirm = [box, onConfirm = std::move(onConfirm)] { onConfirm(box->getText()); };
    box->onReturn(confirm);
    kit::outlineTitle(kit::onClick(panel->require<Button>("LC_btn_confirm"), confirm));
    kit::outlineTitle(kit::onClick(panel->require<Button>("LC_btn_no"),
                                   [panel] { CastleUIManager::sharedInstance()->hideEditBox(panel); }));
    return panel;
}

// Once shown, the panels are children of the main scene, and their buttons point at this dialog.
void GameSettingsDialog::dropEditPanels() {
    for (Node* panel : {m_redeemPanel.get(), m_namePanel.get()}) {
        // A panel that was never shown has no parent and needs no more than the release of its
        // RefPtr.
        if (!panel || !panel->getParent()) continue;
        CastleUIManager::sharedInstance()->hideEditBox(panel);
        panel->removeFromParent();
    }
}

void GameSettingsDialog::refreshUserName() {
    auto* line = require<Text>("User_text");
    if (!line) return;
    const std::string& name = PlayerManager::sharedInstance()->getUserName();
    kit::setFittedName(line, name.empty() ? kit::uiText("no_username") : name, kNameWidth, kNameFontSize);
}

void GameSettingsDialog::showNameEditPanel() {
    // Tested before the castle check, so a player still in the tutorial gets this message wherever
    // they are.
    if (!TutorialManager::getInstance()->getIsCompleteTutorial()) return kit::toastMsg("can_not_edit_name");
    if (ensureInCastle()) showEditPanel(m_namePanel, "input_username");
}

void GameSettingsDialog::onBtnNamePanelClicked(const std::string& name) {
    if (name.empty()) return kit::toast(kit::uiText("input_name_no_empty"), kLowToast);
    // A name has to pass both the word filter and the test of the table text format, since it is
    // saved further down. A refusal returns early and leaves the panel open.
    if (util::CWordFilter::Instance()->Filter(name) != util::CWordFilter::kClean || !table_text::canCarry(name)) {
        return kit::toast(kit::uiText("input_name_refused"), kLowToast);
    }
    PlayerManager* player = PlayerManager::sharedInstance();
    // An unchanged name is not saved again, but the panel still closes as after a success.
    if (name != player->getUserName()) {
        player->setUserName(name);
        // The name is kept in the player manager, the preferences and the key-value table; a
        // change has to reach all three or they disagree.
        preferences::setString(preference::kUserName, name);
        KeyValueDAO::saveValue(key::kUserName, name);
        refreshUserName();
    }
    CastleUIManager::sharedInstance()->hideEditBox(m_namePanel);
}

void GameSettingsDialog::showRedeemPanel() {
    if (ensureInCastle()) showEditPanel(m_redeemPanel, "input_redeem");
}

void GameSettingsDialog::onRedeemPanelClicked(const std::string& code) {
    if (code.empty()) return kit::toast(kit::uiText("redeem_no_empty"), kLowToast);
    NetworkManager::sharedInstance()->requestReedem(code);
    // Closes as soon as the request is sent, without waiting for the server's verdict on the code.
    CastleUIManager::sharedInstance()->hideEditBox(m_redeemPanel);
}

// --- The rating reward

void GameSettingsDialog::refreshCommentReward() {
    Node* place = find("Node_comment");
    Node* rateButton = find("good_comment_btn");
    if (!place || !rateButton) return;
    // This runs at set-up and again after the reward is paid, so the old icon has to go first.
    place->removeAllChildren();
    kit::setText(rateButton, kit::uiText("rate_game"));
    // Once the reward is taken, the button moves into the place where the icon was.
    if (PlayerManager::sharedInstance()->getHasComment()) return rateButton->setPosition(place->getPosition());

    ItemObject* reward = ItemObject::create(item::kLuckyBox, 1);
    if (!reward) return;
    Button* icon = Button::create(reward->getTextureFile());
    // The item travels with its icon, and onGiftBoxClicked() reads it back from there.
    icon->setUserObject(ItemGameObject::create(reward));
    icon->onClick([this](Widget* sender) { onGiftBoxClicked(sender); });
    place->addChild(icon, 1, "reward");
}

void GameSettingsDialog::onGiftBoxClicked(Widget* icon) {
    ItemBox* box = CastleUIManager::sharedInstance()->showItemGODetail(icon->getUserObject<ItemGameObject>(),
                                                                       icon->getWorldPosition(), 0);
    if (!box) return;
    box->setAutoRemove(kRewardBoxSeconds);
    // One above the dialog's own order, so that the dialog does not cover the box.
    box->setLocalZOrder(getLocalZOrder() + 1);
}

void GameSettingsDialog::onClickedGoodComment() {
    if (!ensureInCastle()) return;
    QuickSDKMgr::getInstance()->gotoAppstore();
    PlayerManager* player = PlayerManager::sharedInstance();
    // Marks a reward as due only if none was given yet. Someone who has already rated can still
    // open the store page, but the mark is then set to false.
    player->setprepareCommentReward(!player->getHasComment());
}

void GameSettingsDialog::onCommentReward() {
    PlayerManager* player = PlayerManager::sharedInstance();
    // The bonus is added before the level is looked up: discovery level 10 asks for the centre
    // level of 15. The result becomes the second half of the unit id, after the item's number.
    const int level = DropsManager::getCenterEquipmentLevel(player->getDiscoveryLv() + kRatingRewardLevelBonus);
    NetworkManager::sharedInstance()->addPendingRewards({{.unitId = formatText("%d_%d", item::kLuckyBox, level)}});
    // Must come before the refresh, which tests this flag to decide between icon and button.
    player->setHasComment(true);
    refreshCommentReward();
}

// --- The server and the account

void GameSettingsDialog::initServerPanel() {
    showIfPresent({"ServerBg"}, false);
    showIfPresent({"LC_btn_switchServer"}, NetworkManager::sharedInstance()->getIsCanPingGoogle());
    // The handlers are bound only past this point. onSelectServerClicked() relies on that and uses
    // the panel without a null test.
    if (!find("ServerBg")) return;
    bindIfPresent("button_select_server", [this] { onSelectServerClicked(); });
    bindIfPresent("LC_btn_switchServer", [this] { onSelectServerClicked(); });
    for (const ServerChoice& choice : kServerChoices) {
        if (auto* box = require<CheckBox>(choice.checkBox))
            box->onToggle([this, &choice](bool selected) { onServerToggled(choice, selected); });
    }
}

void GameSettingsDialog::onSelectServerClicked() {
    Node* panel = find("ServerBg");
    if (panel->isVisible()) return panel->setVisible(false);
    NetworkManager* network = NetworkManager::sharedInstance();
    if (network->isSelectingServer() || network->isCheckingServer()) return kit::toast("is ping server... try later");
    panel->setVisible(true);
    // Starts a new measurement, while the next call shows the values known so far. Later ping
    // messages refresh the rows again.
    network->RefreshPing();
    refreshServerInfo();
}

void GameSettingsDialog::refreshServerInfo() {
    const NetworkManager* network = NetworkManager::sharedInstance();
    for (const ServerChoice& choice : kServerChoices) {
        auto* box = find<CheckBox>(choice.checkBox);
        auto* lag = find<Text>(choice.lagText);
        if (!box || !lag) continue;
        box->setSelected(network->IsRouteSelected(choice.address));
        box->setVisible(network->IsRouteOK(choice.address));
        // The lag is written only for a route that is OK; for the others just the box is hidden.
        if (!box->isVisible()) continue;
        lag->setString(formatText("%d ms", network->GetRouteLag(choice.address)));
        lag->setTextColor(colors::kGreen);
    }
}

// Unticking the current route arrives with selected false and counts as choosing it again.
void GameSettingsDialog::onServerToggled(const ServerChoice& choice, bool selected) {
    NetworkManager* network = NetworkManager::sharedInstance();
    if (!selected || network->IsRouteSelected(choice.address)) {
        kit::toast(choice.alreadySelected);
    } else if (!network->IsRouteOK(choice.address)) {
        kit::toast("Sorry, There is something wrong with selected server.");
    } else {
        network->selectIPAddress(choice.address);
    }
    // The tap has already changed the box, so the boxes are set back to the network's selection
    // whatever the outcome. Ticking a route that is not OK therefore ends with it unticked.
    refreshServerInfo();
}

void GameSettingsDialog::refreshUID() {
    const std::string server = NetworkManager::sharedInstance()->getServerID();
    const std::string account = QuickSDKMgr::getInstance()->getThirdUID();
    kit::setText(find("button_select_server"), formatText("svr: %s", server));
    // The line names the player as the title does, and like the title says nothing before the server has named
    // the player; the publisher's account shows in the cloud-save dialog.
    if (Node* line = find("text_uid")) {
        const std::string player = PlayerManager::sharedInstance()->GetDeviceID();
        kit::setText(line, formatText("uid: %s", player));
        line->setVisible(!player.empty());
    } else {
        setText("UID_label",
                formatText("svr: %s  uid: %s", server, PlayerManager::sharedInstance()->GetDeviceID()) + "|" + account);
    }
    // The flag is cleared before the call because onCloudSaveClicked() may set it again for a new
    // request; clearing it afterwards would lose that.
    if (std::exchange(m_isCloudClickPending, false)) onCloudSaveClicked();
}

void GameSettingsDialog::confirmAccountDeletion() {
    kit::confirm(this, {
                           .text = "您确定要彻底删除账号吗？所有游戏数据将丢失，并回到初始状态？",
                           .title = "警告",
                           .onYes =
                               [] {
                                   // The reset mark is set before the logout and the jump to the
                                   // title. The handler captures nothing, so it does not depend on
                                   // the dialog.
                                   PlayerManager::sharedInstance()->setIsReset(true);
                                   QuickSDKMgr::getInstance()->logout();
                                   Loading::gotoLoadingScene(JUMP_TITLE);
                               },
                           .zOrder = zorder::kNotice,
                           .tag = tag::kConfirm,
                           .closesOnOutsideTap = false,
                       });
}
