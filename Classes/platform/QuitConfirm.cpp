#include "platform/QuitConfirm.h"

#include <ctime>

#include "config/ConfigManager.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "storage/DBManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace {

// A lesson is never stored: one left halfway starts again from its beginning, so the question may not promise
// otherwise. The map stays in its lesson mode after the lesson's screen has gone, so the screen is asked too.
bool inLesson() {
    return MapManager::getInstance()->isTutorial() &&
           dynamic_cast<ScrollMapScene*>(CastleUIManager::sharedInstance()->getMainScene()) != nullptr;
}

}  // namespace

void askToQuit(Node* parent, int zOrder, int tag) {
    if (isUnsaved()) return quitGame();
    YesNoDialog* dialog = parent->getChildByTag(tag) ? nullptr : YesNoDialog::create();
    if (!dialog) return;
    dialog->setUIPos(winSize().center(), anchor::kCenter, 1);
    dialog->setOkMode(false);
    dialog->setOnYesClick(nullptr, [](Object*) { quitGame(); });
    parent->addChild(dialog, zOrder, tag);
    dialog->setContentQiut(kit::dialogText(inLesson() ? "quitConfirmLesson" : "quitConfirm"));
    CastleUIManager::showModalLayer(dialog, true);
}

namespace {

// The local time of day at which the disk first refused, as the player's clock shows it.
std::string refusedAt() {
    const std::time_t seconds = DBManager::getInstance()->waitingSince() / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return formatText("%02d:%02d", local.tm_hour, local.tm_min);
}

}  // namespace

bool isUnsaved() {
    DBManager* save = DBManager::getInstance();
    return save->hasWaitingSteps() && !save->storeWaitingSteps();
}

void quitGame() {
    DBManager* save = DBManager::getInstance();
    if (save->storeWaitingSteps()) return director().end();
    YesNoDialog* question = kit::confirm(
        nullptr, {
                     .text = formatText(kit::msgText("quitUnsaved"), CastleUIManager::unsavedReason(), refusedAt()),
                     .onYes = [] { quitGame(); },
                     .onNo = [] { director().end(); },
                     .zOrder = zorder::kTopmost,
                     .tag = tag::kQuitUnsaved,
                     .closesOnOutsideTap = false,
                 });
    // Without a screen to ask on, as between two, the window stays open, and the player may close it again.
    if (!question) return;
    question->setYesButtonTitle(kit::msgText("quitRetry"));
    question->setNoButtonTitle(kit::msgText("quitUnsavedAnyway"));
}
