/*
 * Shows loot on pages of eight slots and moves it into the bag, singly by double tap or all at
 * once. An item's index in m_items fixes its page and slot, and the picture in the slot records
 * that the item has not been taken. Taking one item removes only the picture, so the list keeps
 * its order and the other indices stay right. The list is cut down to what is left just before
 * everything is taken and the dialog closes.
 */
#include "castle/items/DropItemBox.h"

#include "app/Messages.h"
#include "model/ItemGOManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kPageTemplate[] = "copy_layout";
constexpr int kSlotsPerPage = 8;
constexpr int kPictureTag = 100;
constexpr float kDoubleTapSeconds = 0.25f;

// The tagged picture is the only record that an item is still there; an empty slot and a missing
// one both count as taken.
bool showsItem(const Node* slot) {
    return slot && slot->getChildByTag(kPictureTag);
}

// False when the bag has no room.
bool putInBag(ItemObject* item) {
    ItemGOManager* items = ItemGOManager::getInstance();
    ItemGameObject* icon = ItemGameObject::create(item);
    // Room is checked before anything is added, so a refusal leaves the bag unchanged.
    if (!items->hasEnoughSpace(ContainerBag, icon)) return false;
    items->tryAddItemGO(icon, ContainerBag);
    return true;
}

}  // namespace

DropItemBox* DropItemBox::create(const Items& items) {
    auto* dialog = new DropItemBox();
    return adopt(dialog, dialog->initWithItems(items));
}

bool DropItemBox::initWithItems(const Items& items) {
    // The items must be stored before the dialog is set up, because refreshBox reads them from
    // initDialog.
    m_items = items;
    return BaseDialog::init("DropItemBoxDialog.csb");
}

void DropItemBox::initDialog() {
    m_pageView = require<PageView>("page_view");
    m_pageView->setClippingEnabled(true);
    m_pageView->setEnabled(false);
    setShown(kPageTemplate, false);
    refreshBox();
}

void DropItemBox::addEvents() {
    BaseDialog::addEvents();
    onClick("Button_1", [this] { onForwardClicked(); });
    onClick("Button_2", [this] { onBackwardClicked(); });
    onClick("Button_3", [this] { onGetItemClicked(); });
    onClick("Button_4", [this] { closeDialogWithoutItems(); });
}

void DropItemBox::refreshBox() {
    clearPageItems();
    // Runs at least once, so an empty list still has a page. Eight items fit on one page, a ninth
    // brings a second.
    do {
        addPage(m_pageView->getPageCount());
    } while (m_pageView->getPageCount() * kSlotsPerPage < std::ssize(m_items));
    m_pageView->jumpToPage(0);

    for (int index = 0; const ItemObject* item : m_items) {
        // The index moves on even when a slot is missing, so the following items keep their
        // places.
        Node* slot = slotOf(index++);
        if (!slot) continue;
        Sprite* picture = kit::sprite(item->getTextureFile());
        picture->setPosition(slot->getContentSize().center());
        slot->addChild(picture, 1, kPictureTag);
    }
}

void DropItemBox::clearPageItems() {
    m_pageView->removeAllPages();
}

void DropItemBox::addPage(int index) {
    Widget* page = require<Widget>(kPageTemplate)->clone();
    page->setName(formatText("page_%d", index));
    // The template is hidden, so its copy has to be shown explicitly.
    page->setVisible(true);
    page->setPosition({});
    page->setContentSize(m_pageView->getContentSize());
    m_pageView->addToPage(page, index);
}

Node* DropItemBox::slotOf(int itemIndex) const {
    const Panel* page = m_pageView->getPage(itemIndex / kSlotsPerPage);
    // Item 9, counted from 0, is on page 1 in slot_2, since slot names start at 1.
    return page ? page->find(formatText("slot_%d", itemIndex % kSlotsPerPage + 1)) : nullptr;
}

bool DropItemBox::onTouchBegan(const Touch& touch) {
    if (!m_pageView->containsWorldPoint(touch.location)) return BaseDialog::onTouchBegan(touch);
    CastleUIManager::sharedInstance()->hideItemGODetail();
    // The second touch within a quarter of a second counts as a double tap and ends the wait, so a
    // third one starts over as a first.
    m_isDoubleTap = m_awaitsSecondTap;
    m_awaitsSecondTap = !m_isDoubleTap;
    scheduleOnce("secondTap", kDoubleTapSeconds, [this] { m_awaitsSecondTap = false; });
    return true;
}

void DropItemBox::onTouchEnded(const Touch& touch) {
    if (m_pageView->containsWorldPoint(touch.location)) getClickedItem(touch);
}

void DropItemBox::getClickedItem(const Touch& touch) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    for (int index = 0; ItemObject * item : m_items) {
        Node* slot = slotOf(index++);
        if (!showsItem(slot) || !slot->containsWorldPoint(touch.location)) continue;
        // The flag is used up by the first slot hit, so a double tap takes one item at most.
        if (!std::exchange(m_isDoubleTap, false)) {
            ui->showItemGODetail(ItemGameObject::create(item), slot->getWorldPosition());
        } else if (putInBag(item)) {
            ui->pushAndShowItem(item);
            // Removing the picture marks the item as taken; m_items must not shrink here, as slots
            // are found by index and this loop is running over it.
            slot->removeAllChildren();
        } else {
            kit::toastMsg("notEnoughSpace");
        }
    }
}

void DropItemBox::turnPage(int step) {
    CastleUIManager::sharedInstance()->hideItemGODetail();
    const int target = m_pageView->getCurrentPageIndex() + step;
    // Steps past the first or last page are ignored; the pages do not wrap round.
    if (m_pageView->getPageCount() > 1 && target >= 0 && target < m_pageView->getPageCount())
        m_pageView->scrollToPage(target);
}

void DropItemBox::accountContainer(Items& items) const {
    Items shown;
    for (int index = 0; ItemObject * item : items) {
        if (showsItem(slotOf(index++))) shown.emplace_back(item);
    }
    items = shown;
}

void DropItemBox::onGetItemClicked() {
    // Drops what double taps already took, or those items would enter the bag twice. From here on
    // indices no longer match the slots, so the dialog has to close without using them again.
    accountContainer(m_items);
    Items taken;
    for (ItemObject* item : m_items) {
        // Stops at the first item that does not fit; later ones are not tried, even if they would
        // fit.
        if (!putInBag(item)) break;
        taken.emplace_back(item);
    }
    if (!taken.empty()) CastleUIManager::sharedInstance()->showAllDropItemMsg(taken);
    closeDialogWithoutItems();
}

void DropItemBox::closeDialogWithoutItems() {
    CastleUIManager::sharedInstance()->hideItemGODetail();
    hideDialog(true);
    notifications().post(msg::kTownCloseUpOver);
}
