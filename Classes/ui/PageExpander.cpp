/*
 * Asks the player before a page is bought or when a container is full, and acts on the answer. For
 * a purchase, the tab waits in m_pendingTab until yes or no; yes spends the gems, opens the page
 * and announces the change. For a full container, the answer goes to the callbacks set beforehand.
 */
#include "ui/PageExpander.h"

#include "config/TextUtil.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr std::string_view kTabPrefix = "btn_page_";
// By page number.
constexpr std::array kBagPrices = {0, 0, 0, 60, 120, 0, 0};
// Must stay as long as kBagPrices, since getBagSpacePrice() checks the page against that table
// alone.
constexpr std::array kWarehousePrices = {0, 60, 60, 120, 180, 180, 300};

// "btn_page_4" gives 4, and a name without the prefix gives 0.
int pageNamedBy(const std::string& tabName) {
    const std::size_t found = tabName.find(kTabPrefix);
    return found == std::string::npos ? 0 : text::toInt(tabName.substr(found + kTabPrefix.size()));
}

}  // namespace

PageExpander* PageExpander::create(EContainerType container) {
    return make<PageExpander>(container);
}

bool PageExpander::init(EContainerType container) {
    m_container = container;
    return true;
}

int PageExpander::getBagSpacePrice(EContainerType container, int page) {
    if (page < 0 || page >= std::ssize(kBagPrices)) return 0;
    if (container == ContainerBag) return kBagPrices[page];
    return container == ContainerWareHouse ? kWarehousePrices[page] : 0;
}

void PageExpander::showConfirmExpandPage(Button* tab) {
    m_pendingTab = tab;
    // The confirmation can outlive the screen that owns this expander.
    const RefPtr<PageExpander> self = this;
    kit::confirm(this, {.text = kit::msgText("confirmBuy"),
                        .price = kit::Price{enumResourceType::Gem, getBagSpacePrice(m_container, tab->getTag())},
                        .onYes = [self] { self->onBuyPageYes(); },
                        .onNo = [self] { self->onBuyPageNo(); },
                        .tag = tag::kConfirmPage});
}

void PageExpander::onBuyPageYes() {
    hideConfirmExpandPage();
    // The tab is tested first, so without one nothing is spent, and the page opens only if the
    // gems were. The tab is let go either way.
    if (m_pendingTab && kit::spendGems(getBagSpacePrice(m_container, m_pendingTab->getTag()))) unlockPendingPage();
    m_pendingTab.reset();
}

void PageExpander::onBuyPageNo() {
    hideConfirmExpandPage();
    m_pendingTab.reset();
}

void PageExpander::unlockPendingPage() {
    // The page to open comes from the tab's name, while its price and new title come from the tag,
    // so the two must agree.
    const int page = pageNamedBy(m_pendingTab->getName());
    if (m_container == ContainerBag) PlayerManager::sharedInstance()->setIsUnlcok(page, true);
    if (m_container == ContainerWareHouse) PlayerManager::sharedInstance()->setIsUnlcokWareHouse(page, true);

    m_pendingTab->loadTextures("bag_tab_normal.png", "bag_tab_select.png", "bag_tab_select.png");
    m_pendingTab->setTitleText(std::to_string(m_pendingTab->getTag()));
    // Sent after the flag is set, so that a listener that reads it finds the page open.
    ItemGOManager::getInstance()->dispatchContentChangeEvent(m_container);
}

void PageExpander::hideConfirmExpandPage() {
    CastleUIManager::sharedInstance()->hideDialogByTag(tag::kConfirmPage);
}

void PageExpander::showConfirmFull(const std::string& messageKey) {
    const RefPtr<PageExpander> self = this;
    kit::confirm(this, {.text = kit::msgText(messageKey),
                        .title = kit::msgText("notEnoughSpace"),
                        .onYes = [self] { self->onFullYes(); },
                        .onNo = [self] { self->onFullNo(); },
                        .tag = tag::kConfirmFull});
}

void PageExpander::onFullYes() {
    hideConfirmFull();
    // Runs after the confirmation is hidden, so a callback that opens a dialog with the same tag
    // does not have it closed again.
    if (m_onFullYes) m_onFullYes(nullptr);
}

void PageExpander::onFullNo() {
    hideConfirmFull();
    if (m_onFullNo) m_onFullNo(nullptr);
}

void PageExpander::hideConfirmFull() {
    CastleUIManager::sharedInstance()->hideDialogByTag(tag::kConfirmFull);
}
