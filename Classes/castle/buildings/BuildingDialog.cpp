/*
 * Runs the opening and closing that building dialogs share. initBuilding keeps the building's data
 * and loads its layout, onDialogShowed takes over the screen, and leave gives it back. m_isOpen
 * pairs the two, so that each status pushed is popped once.
 */
#include "castle/buildings/BuildingDialog.h"

#include <algorithm>
#include <utility>

#include "app/Messages.h"
#include "battle/view/ActionCreator.h"
#include "castle/Services.h"
#include "castle/town/HubWidgets.h"
#include "net/NetworkManager.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace services;

namespace {
// In a window 1563 wide the panel moves (1563 - 1363) / 2 = 100 to the right. At 1363 or less it
// stays.
constexpr float kLayoutWidth = 1363;
}  // namespace

bool BuildingDialog::initBuilding(const Building& building) {
    m_building = building;
    return BaseDialog::init(building.layout);
}

void BuildingDialog::initDialog() {
    hub::fitRoom(require("bg"));
    m_uiPanel = require<Widget>("ui_panel");
    m_uiPanel->setSwallowTouches(false);
    m_uiPanel->setScale(ui().getScaleFactor());
    // The side panels move right as the window widens, and would cover one that stayed at the left edge.
    m_uiPanel->setPositionX(m_uiPanel->getPositionX() + std::max(winSize().width - kLayoutWidth, 0.0f) / 2);
    m_tipController = TipController::create();
}

void BuildingDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    // Being shown again while open must not push a second status or replay the sound and lesson.
    if (std::exchange(m_isOpen, true)) return;
    calsButtonPosition();
    ui().setFButtonEnable(false);
    ui().pushUIStatus(m_building.status);
    playSound(m_building.sound);
    if (m_building.lesson != kNoLesson) TutorialManager::getInstance()->showTutorial(m_building.lesson);
    if (m_building.key) {
        profile().setClickedBuilding(m_building.key);
        notifications().post(msg::kClearNewIcon);
    }
    // Last, so that the hook runs with the status already pushed.
    onOpened();
}

// A dialog that is removed without being hidden gives the screen back too. When the whole screen goes, there is nothing
// to give back.
void BuildingDialog::onExit() {
    if (getParent() == ui().getMainScene()) leave();
    BaseDialog::onExit();
}

void BuildingDialog::leave() {
    // A second call does nothing. Popping twice could take away a status that belongs to another
    // screen.
    if (!std::exchange(m_isOpen, false)) return;
    TipController::hideTip();
    ui().setFButtonEnable(true);
    ui().popUIStatus();
    onClosed();
    notifications().post(msg::kTownCloseUpOver);
}

void BuildingDialog::blink(Node* prompt) {
    // Ends a blink already running, so that two never work on the same prompt.
    prompt->stopAllActions();
    prompt->setVisible(true);
    ActionCreator::runBlinkAction(prompt, 1, 160, 50);
}

void BuildingDialog::dismiss(Node* prompt) {
    prompt->stopAllActions();
    prompt->setVisible(false);
}

bool BuildingDialog::isLessonOpen() {
    return ui().getTutorialDialog() != nullptr;
}

void BuildingDialog::dressKeeperForReview(const char* picture) const {
    if (!NetworkManager::sharedInstance()->isReviewing()) return;
    // A picture that is not among the frames leaves the layout's own in place.
    if (SpriteFrame* frame = frames().find(picture)) require<Sprite>("spbg")->setSpriteFrame(frame);
}
