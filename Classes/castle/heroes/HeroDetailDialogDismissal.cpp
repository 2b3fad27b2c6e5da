/*
 * Dismisses a hero through a chain of questions. confirmDismissal() asks first, onSellClicked()
 * asks again when the hero wears equipment, fireHeroGainExpBook() turns the hero's experience into
 * books and stores them, and fireHero() takes the hero from the roster. If the books fit nowhere,
 * onNoRoomForBooks() offers to make room or to go on without them. Answers come later than
 * questions, so the steps look at m_hero again and do nothing once it is empty.
 */
#include "battle/view/ActionCreator.h"
#include "castle/heroes/HeadListLayer.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/ExpBooks.h"
#include "castle/items/ItemBox.h"
#include "config/ConfigManager.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/PageExpander.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace {

// A second question follows the first in the same place, so it bounces to be noticed.
void askAgain(const Object* owner, const std::string& text, int dialogTag, std::function<void()> onYes) {
    YesNoDialog* dialog =
        kit::confirm(owner, {.text = text, .onYes = std::move(onYes), .zOrder = zorder::kMessage, .tag = dialogTag});
    if (dialog) ActionCreator::runDuangAction(dialog, 0.2f, 1.1f);
}

ItemIcons booksLeftBy(const HeroData& hero) {
    ItemIcons books;
    for (const auto& [itemId, count] : exp_book::leftBy(hero.getExp())) {
        // An entry for which no icon can be made is left out of the list.
        if (ItemGameObject* icon = ItemGameObject::create(ItemObject::create(itemId, count))) books.emplace_back(icon);
    }
    return books;
}

// All of them or none.
bool storeBooks(const ItemIcons& books, EContainerType container) {
    ItemGOManager* items = ItemGOManager::getInstance();
    // Room for the whole list is checked before the first book goes in. A refusal therefore leaves
    // the container untouched, and the caller can offer the same icons to another one.
    if (!items->hasEnoughSpace(container, books)) return false;
    for (ItemGameObject* book : books) {
        CastleUIManager::sharedInstance()->showGainItemMsgInfo(book, getPosAt(0.5f, 0.5f));
        items->tryAddItemGO(book, container);
    }
    return true;
}

}  // namespace

void HeroDetailDialog::createPageExpander() {
    m_pageExpander = PageExpander::create(ContainerBag);
    m_pageExpander->setOnFullYesClick([](Object*) { onFullYesClicked(); });
    // The sheet owns the expander through m_pageExpander, so a RefPtr to the sheet in this handler
    // would make the two keep each other alive. The id also keeps a late answer from dismissing
    // the hero of a sheet opened since. "No" here means dismissing without the books.
    m_pageExpander->setOnFullNoClick([id = getObjectId()](Object*) {
        // The question may outlive the sheet that asked it.
        HeroDetailDialog* sheet = CastleUIManager::sharedInstance()->getHeroDetailDialog();
        if (sheet && sheet->getObjectId() == id) sheet->fireHero();
    });
}

void HeroDetailDialog::confirmDismissal() {
    if (!m_hero) return;
    // The price is what the player receives, hence isCost is false. The handler holds the sheet,
    // so it still exists when the answer comes.
    kit::confirm(this, {.text = formatText(kit::msgText("fireHero"), m_hero->getName()),
                        .price = kit::Price{.amount = m_hero->getSellPrice(), .isCost = false},
                        .onYes = [sheet = RefPtr(this)] { sheet->onSellClicked(); },
                        .zOrder = zorder::kMessage,
                        .tag = tag::kConfirm});
}

void HeroDetailDialog::onSellClicked() {
    // A missing hero also goes straight on, to be turned away by the check in
    // fireHeroGainExpBook().
    if (!m_hero || !m_hero->isWearingEquipment()) return fireHeroGainExpBook();
    askAgain(this, kit::msgText("equipmentWillDelete"), tag::kConfirm,
             [sheet = RefPtr(this)] { sheet->fireHeroGainExpBook(); });
}

void HeroDetailDialog::fireHeroGainExpBook() {
    if (!m_hero) return;
    const ItemIcons books = booksLeftBy(*m_hero);
    // No books means nothing to store: a hint says so and the hero goes at once.
    if (books.empty()) {
        CastleUIManager::sharedInstance()->showWeakMsgInfo(kit::tipText("exp_notEnough100"), "",
                                                           CastleUIManager::getPosAt(0.5f, 0.7f));
        return fireHero();
    }
    // The warehouse is tried only if the bag refuses. With three books and a bag that cannot take
    // them all, none goes into the bag and all three go to the warehouse. The hero is dismissed
    // only after the books are stored, so a failure here loses neither.
    if (!storeBooks(books, ContainerBag) && !storeBooks(books, ContainerWareHouse)) return onNoRoomForBooks();
    fireHero();
    // Wherever the books went, the bag beside the sheet is drawn again once the hero has gone.
    ItemGOManager::getInstance()->dispatchContentChangeEvent(ContainerBag);
}

void HeroDetailDialog::onNoRoomForBooks() {
    ItemGOManager* items = ItemGOManager::getInstance();
    // A bag that can still grow comes first, and its question is left to the expander. Otherwise a
    // hint still on the screen ends the attempt, so repeated taps do not pile up questions. The
    // warehouse only decides which text is shown.
    if (items->isExpandable(ContainerBag)) return m_pageExpander->showConfirmFull("sortOrExpand_firehero");
    if (CastleUIManager::sharedInstance()->isWeakMsgShowing()) return;
    const std::string text = kit::msgText(items->isExpandable(ContainerWareHouse) ? "notEnoughSpaceToUnLockHouse"
                                                                                  : "notEnoughSpaceWareHouse_firehero");
    showSecondConfirmDialog(text);
    CastleUIManager::sharedInstance()->showWeakMsgInfo(text, "", getPosAt(0.5f, 0.7f));
}

void HeroDetailDialog::showSecondConfirmDialog(const std::string& text) {
    // Yes goes directly to fireHero(), past the storing of books, so the experience is given up.
    askAgain(this, text, tag::kSecondConfirm, [sheet = RefPtr(this)] { sheet->fireHero(); });
}

// Opens the bag beside the sheet, so that the player can make room.
void HeroDetailDialog::onFullYesClicked() {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    auto* bagButton = ui->findOnScene<Button>(tag::kBagButton);
    // Nothing happens when the scene has no bag button or when it is already highlighted.
    if (!bagButton || bagButton->isHighlighted()) return;
    ui->clearFocusFButton(true);
    ui->setFocusFButtion(bagButton);
}

void HeroDetailDialog::fireHero() {
    if (!m_hero) return;
    PlayerManager* player = PlayerManager::sharedInstance();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    player->fireHero(m_hero);
    // The heads are drawn again before the next hero is asked for, so that the dismissed one is no
    // longer among them. With an empty roster there is no next hero and the sheet closes.
    if (HeadListLayer* heads = ui->getHeadListLayer()) heads->refresh();
    if (player->getRoster().empty()) {
        hideDialog(true);
    } else {
        ui->checkNextHero();
    }
}
