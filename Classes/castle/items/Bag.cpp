/*
 * Shows the player's items as a dialog of pages and turns touches on them into selection, eating,
 * forging, batch picking or a move to the warehouse. loadBag loads the chosen container, perhaps
 * with food alone, into the shared ItemGOManager, and onExit undoes a food-only load. A touch
 * starts in onTouchBegan, which remembers the icon and may start the long-press timer; its end or
 * cancelling stops that timer. Only a release over the same icon, with no long press shown,
 * reaches onIconTapped.
 */
#include "castle/items/Bag.h"

#include <algorithm>
#include <cmath>

#include "castle/heroes/HeroDetailDialog.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kPageCount = 4;
constexpr int kFreePages = 2;
constexpr char kLongPressTimer[] = "foodDetails";
constexpr float kLongPressSeconds = 0.3f;
constexpr float kClearance = 8;

bool isInTutorial() {
    return MapManager::getInstance()->getMapMode() == enumMapMode::Tutorial;
}

}  // namespace

Bag* Bag::create(EContainerType container, bool foodOnly) {
    Bag* bag = make<Bag>("BagDialog.csb");
    if (bag) bag->loadBag(container, foodOnly);
    return bag;
}

Bag::Bag() : ContainerDialog(ContainerBag, kPageCount) {}

Bag::~Bag() = default;

// The free pages are unlocked before the base set-up runs, so that it already finds them open.
void Bag::initDialog() {
    PlayerManager* player = PlayerManager::sharedInstance();
    for (int page = 1; page <= kFreePages; ++page) {
        if (!player->isUnlock(page)) player->setIsUnlcok(page, true);
    }
    ContainerDialog::initDialog();
}

void Bag::addEvents() {
    ContainerDialog::addEvents();
    loadBatchOperationCKBox();
}

void Bag::loadBag(EContainerType container, bool foodOnly) {
    m_containerType = container;
    m_isFoodOnly = foodOnly;
    ItemGOManager::getInstance()->loadContainer(container, foodOnly);
    refresh();
}

void Bag::onExit() {
    ContainerDialog::onExit();
    // The item manager is shared, so without this reload it would still hold the food-only list
    // after the dialog is gone.
    if (m_isFoodOnly) ItemGOManager::getInstance()->loadContainer(ContainerBag, false);
}

void Bag::onDialogShowed() {
    BaseDialog::onDialogShowed();
    // Beside a shop, the warehouse or the forge, the bag closes with them.
    setCloseButtonVisible(getModalLayer() && !CastleUIManager::sharedInstance()->getHeroDetailDialog());
    // The lesson moves on only if the bag has something in it and the equipment lesson is the one
    // running.
    if (!isInTutorial() || model().getTotalCount() == 0) return;
    TutorialManager* tutorials = TutorialManager::getInstance();
    if (tutorials->getRunningLessonId() != tutorial::kEquipmentLesson) return;
    tutorials->showTutorial(tutorial::kBagOpened, false, 1);
    tutorials->resetTutorial(tutorial::kBagReminder, true);
}

void Bag::onDialogHided() {
    agentClosed();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    ui->hideItemGODetail();
    if (m_openerButton) m_openerButton->setHighlighted(false);
    ui->onFocusDialogClosed(tag::kBagButton);
}

void Bag::onModalTouched() {
    hideDialog(true);
    if (HeroDetailDialog* sheet = CastleUIManager::sharedInstance()->getHeroDetailDialog()) sheet->hideDialog(true);
}

// Above the bottom bar and under the corner buttons, so that neither the frame nor its close button hides one of them.
// In the dungeon, whose panel at the bottom leaves no room for it there, it stands over the right of that panel, whose
// controls wait while the bag is open.
Vec2 Bag::slideRest() const {
    const Vec2 rest = ContainerDialog::slideRest();
    const CastleUIManager* ui = CastleUIManager::sharedInstance();
    float ceiling = winSize().height;
    for (const int corner : {tag::kHelpButton, tag::kSettingsButton}) {
        const Node* button = ui->findOnScene(corner);
        if (button && button->isVisible()) ceiling = std::min(ceiling, button->getWorldBox().minY() - kClearance);
    }
    // An untouched ceiling means that no visible corner button limits the height, and the base
    // position stands.
    if (ceiling == winSize().height) return rest;
    const Node* bar = ui->getBottomInfo();
    const float floor = (bar && bar->isVisible() ? bar->getWorldBox().maxY() : 0) + kClearance;
    // How far the frame and the close button, which shows once the bag is in place, reach from the dialog's position,
    // which stands on the screen's own origin.
    Rect frame = frameBox();
    if (const Node* close = find("btnClose")) frame = frame.united(close->getWorldBox());
    const float height = getPositionY();
    // Centres the frame between floor and ceiling, with its edges taken relative to the dialog's
    // position. With floor 100, ceiling 600, position 50 and a frame from 30 to 430, the edges lie
    // at -20 and 380, which gives (700 + 20 - 380) / 2 = 170. The frame then spans 150 to 550,
    // with 50 free on either side.
    return {rest.x, std::trunc((floor + ceiling - (frame.minY() - height) - (frame.maxY() - height)) / 2)};
}

bool Bag::isPageUnlocked(int page) const {
    return PlayerManager::sharedInstance()->isUnlock(page);
}

void Bag::offerPage(Button* tab) {
    if (isInTutorial()) return kit::toastMsg("tempinvalid");
    ContainerDialog::offerPage(tab);
}

void Bag::onSortClicked() {
    if (m_isFoodOnly) return;
    // Sorting can put another item in the selected slot, so the selection is dropped first, except
    // in batch mode.
    if (!m_isBatchMode) unselectItem();
    ItemGOManager::getInstance()->sort(ContainerBag);
    refresh();
}

void Bag::selectItem(GridSlot slot) {
    // Choosing the current slot again does nothing, which is why putItemGOInBag and onTouchBegan
    // unselect first. An empty slot can be selected too, but brings up no hero check.
    if (slot == getSelectedSlot()) return;
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    ui->removeCheckData();
    ContainerDialog::selectItem(slot);
    if (ItemGameObject* icon = getItemGO(slot)) ui->checkHeroData(icon, m_isBatchMode);
}

void Bag::unselectItem() {
    ContainerDialog::unselectItem();
    CastleUIManager::sharedInstance()->removeCheckData();
}

void Bag::putItemGOInBag(ItemGameObject* icon, GridSlot slot) {
    // A piece taken off onto an occupied slot goes to the first free one.
    const bool isTaken = getItemGO(slot) && icon->getItem()->getContainerType() == ContainerHero;
    const int posId = posIdOrFree(isTaken ? GridSlot() : slot);
    // An icon that is already in the bag is not moved here; outside batch mode it still gets its
    // slot selected.
    if (icon->getItem()->getContainerType() != ContainerBag) {
        ItemGOManager::getInstance()->exchangeContainer(icon, ContainerBag, posId, nullptr);
    }
    if (m_isBatchMode) return;
    unselectItem();
    selectItem(getSlotByPosID(posId));
}

ItemGameObject* Bag::getItemGOByTouchPos(Vec2 worldPoint) const {
    for (ItemGameObject* icon : model().getItemGOs()) {
        // Icons whose node is not running are passed over, so that one not on the scene cannot
        // catch the touch.
        if (icon->getNode()->isRunning() && icon->hitTest(worldPoint)) return icon;
    }
    return nullptr;
}

bool Bag::onTouchBegan(const Touch& touch) {
    CastleUIManager::sharedInstance()->hideSkillDetail();
    const GridSlot slot = getSlot(touch.location);
    m_touchedIcon = slot.isValid() ? getItemGOByTouchPos(touch.location) : nullptr;
    const bool isForging = PlayerManager::sharedInstance()->getIsInForgingHouse();
    if (!slot.isValid()) {
        if (!m_isBatchMode && !isForging) unselectItem();
        return BaseDialog::onTouchBegan(touch);
    }
    if (m_touchedIcon) m_touchedIcon->setDragEnabled(!m_isBatchMode);
    if (isForging) {
        if (m_touchedIcon) pickForForging(m_touchedIcon, slot);
        return false;
    }
    // In batch mode a touch on an icon picks it at once and starts no timer. A touch on an empty
    // slot goes on to the ordinary selection below.
    if (m_isBatchMode && m_touchedIcon) {
        selectItemForDelete(m_touchedIcon);
        return true;
    }
    unselectItem();
    selectItem(slot);
    scheduleOnce(kLongPressTimer, kLongPressSeconds, [this] { startCheckLongPress(); });
    return true;
}

// A tap eats the food, so its details take a long press.
void Bag::startCheckLongPress() {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    if (!m_touchedIcon || !m_isFoodOnly || ui->getUIStatus() != UIStatusDungeonMap) return;
    // Tells endLongPress that details are on show, so that the release closes them instead of
    // eating the food.
    m_isLongPressShown = true;
    ui->showItemGODetail(m_touchedIcon, getPosBySlot(getSelectedSlot()), item_button::kNone);
}

// Returns true only if the long press had shown the details. The timer is stopped in either case,
// or it could still fire after a quick tap; clearing the flag makes a second call harmless.
bool Bag::endLongPress() {
    unschedule(kLongPressTimer);
    if (!std::exchange(m_isLongPressShown, false)) return false;
    CastleUIManager::sharedInstance()->hideItemGODetail();
    return true;
}

void Bag::onTouchEnded(const Touch& touch) {
    // The member is cleared for the next touch, while the local reference keeps the icon alive
    // during onIconTapped, which may eat or move the item.
    const RefPtr<ItemGameObject> icon = std::exchange(m_touchedIcon, nullptr);
    if (!endLongPress() && icon && icon == getItemGOByTouchPos(touch.location)) onIconTapped(icon, touch.location);
}

void Bag::onTouchCancelled(const Touch&) {
    endLongPress();
    m_touchedIcon.reset();
}

void Bag::onIconTapped(ItemGameObject* icon, Vec2 point) {
    ItemGOManager* items = ItemGOManager::getInstance();
    if (m_isFoodOnly && icon->getItem()->getItemType() == EnumItemType::Food) {
        // A tap that the guard holds back ends here and does not fall through to the item details.
        if (m_foodGuard.letThrough()) eatFood(icon);
    } else if (!items->getisBatchSaveMode()) {
        // Details stay closed for an icon in drag mode and in batch mode, where onTouchBegan has
        // already handled the touch.
        if (!icon->getDragMode() && !m_isBatchMode) CastleUIManager::sharedInstance()->showItemGODetail(icon, point);
    } else if (items->hasEnoughSpace(ContainerWareHouse, icon)) {
        items->exchangeContainer(icon, ContainerWareHouse, -1, nullptr);
    } else {
        kit::toastMsg(ItemGOManager::fullMessageKey(ContainerWareHouse), 0.7f);
    }
}
