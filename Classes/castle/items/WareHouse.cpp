/*
 * Runs the warehouse screen on top of ContainerDialog. create() builds the layout and loads the
 * stored items; once shown, the dialog brings up the bag, and hiding it hides the bag too. A tap
 * on an item either shows its details or, in batch mode, sends it straight to the bag. The batch
 * flag lives in ItemGOManager and outlasts the dialog, so it is cleared both on entering and on
 * leaving.
 */
#include "castle/items/WareHouse.h"

#include "app/Messages.h"
#include "castle/items/Bag.h"
#include "castle/town/HubWidgets.h"
#include "config/ConfigManager.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kPageCount = 6;
constexpr char kBatchButton[] = "LC_btn_batch";

}  // namespace

WareHouse* WareHouse::create() {
    WareHouse* dialog = make<WareHouse>("WareHouseDialog.csb");
    if (dialog) dialog->loadWarehouse();
    return dialog;
}

WareHouse::WareHouse() : ContainerDialog(ContainerWareHouse, kPageCount) {}

WareHouse::~WareHouse() = default;

void WareHouse::initDialog() {
    // A player who lacks page 1 is given it here, before the base class sets up the dialog.
    if (!isPageUnlocked(1)) PlayerManager::sharedInstance()->setIsUnlcokWareHouse(1, true);
    hub::fitRoom(require("bg"));
    require("ui_panel")->setScale(CastleUIManager::sharedInstance()->getScaleFactor());
    ContainerDialog::initDialog();
}

void WareHouse::addEvents() {
    ContainerDialog::addEvents();
    onClick(kBatchButton, [this] { onBatchButtonClicked(); });
}

void WareHouse::loadWarehouse() {
    ItemGOManager::getInstance()->loadContainer(ContainerWareHouse, false);
    refresh();
}

void WareHouse::onEnter() {
    ContainerDialog::onEnter();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    PlayerManager::sharedInstance()->setClickedBuilding(building::kWarehouse);
    // Paired with popUIStatus() in onExit(); a push without its pop would leave the warehouse as
    // the current screen status.
    ui->pushUIStatus(UIStatusWarehouse);
    ItemGOManager::getInstance()->setisBatchSaveMode(false);
    ui->hideHeadList(true);
    ui->setFButtonEnable(false);
}

void WareHouse::onExit() {
    ContainerDialog::onExit();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    ui->popUIStatus();
    ItemGOManager::getInstance()->setisBatchSaveMode(false);
    ui->setFButtonEnable(true);
}

void WareHouse::onDialogShowed() {
    calsButtonPosition();
    BaseDialog::onDialogShowed();
    CastleUIManager::sharedInstance()->showBagDialog(ContainerBag, {}, false);
    TutorialManager::getInstance()->showTutorial(tutorial::kWarehouse);
}

void WareHouse::onDialogHided() {
    notifications().post(msg::kTownCloseUpOver);
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    ui->hideItemGODetail();
    if (Bag* bag = ui->getBagDialog()) bag->hideDialog(true);
}

bool WareHouse::isPageUnlocked(int page) const {
    return PlayerManager::sharedInstance()->isUnlockWareHouse(page);
}

void WareHouse::onSortClicked() {
    // Sorting can move items to other slots, so a selection made before could end up on a
    // different item.
    unselectItem();
    ItemGOManager::getInstance()->sort(ContainerWareHouse);
    refresh();
}

void WareHouse::onBatchButtonClicked() {
    ItemGOManager* items = ItemGOManager::getInstance();
    const bool turnsOn = !items->getisBatchSaveMode();
    if (Bag* bag = CastleUIManager::sharedInstance()->getBagDialog()) {
        bag->cancelBatchDeleModel();
        bag->setCBTouchEnabled(!turnsOn);
    }
    // The flag, the button's highlight and its caption are set from the same value, which keeps
    // them in step.
    items->setisBatchSaveMode(turnsOn);
    require<Button>(kBatchButton)->setHighlighted(turnsOn);
    setText(kBatchButton,
            ConfigManager::sharedInstance()->getBagInfo(turnsOn ? "warehouse_close_batch" : "warehouse_open_batch"));
}

void WareHouse::putItemGOInWareHouse(ItemGameObject* icon, GridSlot slot) {
    const int posId = posIdOrFree(slot);
    // Storing a stored item would top its stack up from itself.
    if (icon->getItem()->getContainerType() != ContainerWareHouse) {
        ItemGOManager::getInstance()->exchangeContainer(icon, ContainerWareHouse, posId, nullptr);
    }
    unselectItem();
    selectItem(getSlotByPosID(posId));
}

bool WareHouse::onTouchBegan(const Touch& touch) {
    unselectItem();
    const GridSlot slot = getSlot(touch.location);
    m_touchedItem = getItemGO(slot);
    if (!slot.isValid()) return BaseDialog::onTouchBegan(touch);
    if (m_touchedItem) m_touchedItem->setDragEnabled(true);
    // An empty slot is selected too; only a touch outside the slots goes to the base class.
    selectItem(slot);
    return true;
}

void WareHouse::onTouchEnded(const Touch& touch) {
    // Clears the field but keeps a reference, so the icon lives through the exchange below. The
    // touch counts as a tap only if it ends on the same item and the icon is not being dragged;
    // otherwise nothing happens.
    const RefPtr<ItemGameObject> icon = std::exchange(m_touchedItem, nullptr);
    if (!icon || icon != getItemGO(getSlot(touch.location)) || icon->getDragMode()) return;
    ItemGOManager* items = ItemGOManager::getInstance();
    if (!items->getisBatchSaveMode()) {
        CastleUIManager::sharedInstance()->showItemGODetail(icon, touch.location);
    } else if (items->hasEnoughSpace(ContainerBag, icon)) {
        items->exchangeContainer(icon, ContainerBag, -1, nullptr);
    } else {
        kit::toastMsg("notEnoughSpace", 0.7f);
    }
}
