/*
 * Shows one long text about the game in a scrolling panel, filled while the dialog is set up; the
 * buttons are placed only once it is shown.
 */
#include "settings/GameDetailDialog.h"

#include "config/ConfigManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

GameDetailDialog* GameDetailDialog::create() {
    return make<GameDetailDialog>("DevelopDialog.csb");
}

GameDetailDialog* GameDetailDialog::createGameDetail() {
    GameDetailDialog* dialog = create();
    // A failed create is passed on as null, so callers must check the result.
    if (dialog) dialog->setUIPos(winSize().center(), anchor::kCenter, 1);
    return dialog;
}

void GameDetailDialog::initDialog() {
    if (Node* panel = require("Panel_scale")) panel->setScale(CastleUIManager::sharedInstance()->getScaleFactor());
    if (auto* view = require<ScrollView>("ScrollView_1")) view->setBounceEnabled(true);
    setText("content_text", kit::dialogText("gameDetail"));
}

void GameDetailDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    calsButtonPosition();
}
