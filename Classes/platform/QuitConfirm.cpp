#include "platform/QuitConfirm.h"

#include "config/ConfigManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

using namespace engine;

void askToQuit(Node* parent, int zOrder, int tag) {
    YesNoDialog* dialog = parent->getChildByTag(tag) ? nullptr : YesNoDialog::create();
    if (!dialog) return;
    dialog->setUIPos(winSize().center(), anchor::kCenter, 1);
    dialog->setOkMode(false);
    dialog->setOnYesClick(nullptr, [](Object*) { director().end(); });
    parent->addChild(dialog, zOrder, tag);
    dialog->setContentQiut(kit::dialogText("quitConfirm"));
    CastleUIManager::showModalLayer(dialog, true);
}
