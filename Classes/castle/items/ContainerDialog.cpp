/*
 * Lays a container's icons out on pages of a grid and translates between position numbers, grid
 * slots and points on the screen. Position numbers start at 1 and run along the rows; slots start
 * at 0 and their rows go on across pages. Refreshing rebuilds the pages from the model, while
 * selection, page tabs and drops work on the page in view. Subclasses decide which pages are
 * unlocked and what sorting and dropping do.
 */
#include "castle/items/ContainerDialog.h"

#include <algorithm>

#include "app/Messages.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "ui/CastleUIManager.h"
#include "ui/PageExpander.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kIconZOrder = 2;
constexpr int kMarkZOrder = 999;

int iconTag(GridSlot slot) {
    // Row 1, column 2 gives tag 212. Tags stay distinct as long as a row has at most ten columns.
    return 200 + slot.row * 10 + slot.column;
}

}  // namespace

ContainerDialog::ContainerDialog(EContainerType container, int tabCount)
    : m_containerType(container), m_tabCount(tabCount) {}

ContainerDialog::~ContainerDialog() = default;

void ContainerDialog::initDialog() {
    m_pageView = require<PageView>("pageView");
    m_pageView->setClippingEnabled(true);
    m_pageView->setEnabled(false);
    events().listen(this, event::kDragItem, [this](Event& event) { dragAgentCallback(event); });
}

void ContainerDialog::addEvents() {
    BaseDialog::addEvents();
    createPageExpander();
    loadPageButtons();
    onClick("LC_btn_sort", [this] { onSortClicked(); });
}

void ContainerDialog::onExit() {
    BaseDialog::onExit();
    events().remove(this, event::kDragItem);
    // The icons outlive the dialog.
    for (ItemGameObject* icon : model().getItemGOs()) {
        // Only icons that still point at this dialog are released; one placed in another dialog
        // since then keeps its new top node.
        if (icon->getTopNode() == this) icon->setTopNode(nullptr);
    }
}

ItemGOModel& ContainerDialog::model() const {
    return *ItemGOManager::getInstance()->getItemGOModel(m_containerType);
}

// --- The grid ---

void ContainerDialog::refresh() {
    removeAllPages();
    // An empty container still gets one page, so there is a grid to look at and to drop on.
    for (int page = 0; page < std::max(1, model().loadTotalPage()); ++page) addPage();
    for (int posId = 1, shown = 0; posId <= model().getMaxCount(); ++posId) {
        ItemGameObject* icon = getItemGO(posId);
        if (!icon || icon->getItem()->getIsTempInvisible()) continue;
        // Packed icons take the next free slot, so with positions 3 and 7 filled they appear in
        // slots 1 and 2. A slot on such a page therefore does not lead back to the item's position
        // number.
        placeIcon(*icon, getSlotByPosID(isPacked() ? ++shown : posId));
    }
}

void ContainerDialog::addPage() {
    m_pageView->addPage(Panel::create(m_pageView->getContentSize()));
}

void ContainerDialog::placeIcon(ItemGameObject& icon, GridSlot slot) {
    icon.getNode()->setPosition(centreOnPage(slot));
    // A label below the picture would stand on the next row.
    icon.setLabelOnPicture(true);
    pageOf(slot)->addChild(icon.getNode(), kIconZOrder, iconTag(slot));
    icon.setCountLabel(icon.getItem()->getCount());
    icon.setTopNode(isPacked() ? nullptr : this);
}

Panel* ContainerDialog::pageOf(GridSlot slot) const {
    // With 4 rows to a page, row 5 lies on page 1, counted from 0. Callers that may hold no slot
    // must check first: -1 / 4 is 0 in C++, which would pick the first page.
    return m_pageView->getPage(slot.row / model().getNumOfRows());
}

Vec2 ContainerDialog::centreOnPage(GridSlot slot) const {
    const int rows = model().getNumOfRows();
    // Rows count downwards but y grows upwards, hence the subtraction. With 4 rows and 5 columns,
    // row 5 and column 2 give (0.5, 0.625) of the page size.
    return m_pageView->getContentSize().at(
        {(slot.column + 0.5) / model().getNumOfCols(), (rows - slot.row % rows - 0.5) / rows});
}

Vec2 ContainerDialog::getPosBySlot(GridSlot slot) const {
    const Panel* page = slot.isValid() ? pageOf(slot) : nullptr;
    return page ? page->convertToWorldSpace(centreOnPage(slot)) : Vec2();
}

GridSlot ContainerDialog::getSlot(Vec2 worldPoint) const {
    const Panel* page = m_pageView->getPage(shownPage());
    // The point must lie on the page and inside the view, because the page can reach beyond the
    // clipped area while it scrolls.
    if (!page || !page->containsWorldPoint(worldPoint) || !m_pageView->containsWorldPoint(worldPoint)) return {};
    const Vec2 point = page->convertToNodeSpace(worldPoint);
    const Size size = page->getContentSize();
    // A point exactly on the far edge has fraction 1 and would fall into a cell too many, so it is
    // held to the last one.
    const auto cell = [](float fraction, int count) { return std::min(static_cast<int>(fraction * count), count - 1); };
    const int rows = model().getNumOfRows();
    // Starts from the page's bottom row and goes up. On page 1 with 4 rows, a height of 0.625 is
    // cell 2 from below, so the row is 7 - 2 = 5.
    return {rows * (shownPage() + 1) - 1 - cell(point.y / size.height, rows),
            cell(point.x / size.width, model().getNumOfCols())};
}

GridSlot ContainerDialog::getSlotByPosID(int posId) const {
    const int columns = model().getNumOfCols();
    // The inverse of posIdOrFree: with 5 columns, position 8 becomes row 1, column 2, and 1 * 5 +
    // 2 + 1 is 8 again.
    return posId < 1 ? GridSlot() : GridSlot{(posId - 1) / columns, (posId - 1) % columns};
}

int ContainerDialog::posIdOrFree(GridSlot slot) const {
    return slot.isValid() ? slot.row * model().getNumOfCols() + slot.column + 1 : model().getEmptyPosID();
}

ItemGameObject* ContainerDialog::getItemGO(int posId) const {
    return model().getItemGO(posId);
}

ItemGameObject* ContainerDialog::getItemGO(GridSlot slot) const {
    // The check keeps posIdOrFree from answering with a free position when there is no slot.
    return slot.isValid() ? getItemGO(posIdOrFree(slot)) : nullptr;
}

bool ContainerDialog::IsInContainerZone(int posId) const {
    return getSlotByPosID(posId).row / model().getNumOfRows() == shownPage();
}

// --- The selection ---

void ContainerDialog::selectItem(GridSlot slot) {
    markSlot(slot, "zhuangbeikuangx.png");
}

void ContainerDialog::unselectItem() {
    clearMark();
    CastleUIManager::sharedInstance()->hideItemGODetail();
}

void ContainerDialog::markSlot(GridSlot slot, const std::string& frame) {
    // The old mark goes even if the new slot turns out to have no page, so at most one slot is
    // ever marked.
    clearMark();
    Panel* page = slot.isValid() ? pageOf(slot) : nullptr;
    if (!page) return;
    m_selectedSlot = slot;
    m_selectFrame = kit::sprite(frame);
    m_selectFrame->setPosition(centreOnPage(slot));
    page->addChild(m_selectFrame, kMarkZOrder);
}

void ContainerDialog::clearMark() {
    m_selectedSlot = {};
    if (m_selectFrame) m_selectFrame->removeFromParent();
    m_selectFrame.reset();
}

// --- The page tabs ---

void ContainerDialog::createPageExpander() {
    m_pageExpander = PageExpander::create(m_containerType);
}

Button* ContainerDialog::pageButton(int page) const {
    return require<Button>(formatText("btn_page_%d", page));
}

void ContainerDialog::loadPageButtons() {
    for (int page = 1; page <= m_tabCount; ++page) {
        Button* tab = kit::onClick(pageButton(page), [this, page] { onPageClicked(page); });
        tab->setTag(page);
        tab->setPressedZoomEnabled(true);
        if (isPageUnlocked(page)) {
            tab->loadTextures("bag_tab_normal.png", "bag_tab_select.png", "bag_tab_select.png");
            tab->setTitleText(std::to_string(page));
        } else {
            tab->loadTextures("bag_tab_lock.png", "bag_tab_lock.png", "bag_tab_lock.png");
        }
    }
    // Tabs are numbered from 1, the page view's pages from 0.
    highlightSelectPageBtn(pageButton(shownPage() + 1));
}

void ContainerDialog::highlightSelectPageBtn(const Button* selected) {
    for (int page = 1; page <= m_tabCount; ++page) pageButton(page)->setHighlighted(pageButton(page) == selected);
}

void ContainerDialog::onPageClicked(int page) {
    CastleUIManager::sharedInstance()->hideItemGODetail();
    if (isPageUnlocked(page)) {
        highlightSelectPageBtn(pageButton(page));
        m_pageView->scrollToPage(page - 1);
        return;
    }
    // Pages are sold in order, whichever locked tab was pressed.
    while (page > 1 && !isPageUnlocked(page - 1)) --page;
    offerPage(pageButton(page));
}

void ContainerDialog::refreshPageLabel() {
    if (Node* label = find("pageNumber")) {
        kit::setText(label, formatText("%d / %d", shownPage() + 1, m_pageView->getPageCount()));
    }
}

void ContainerDialog::offerPage(Button* tab) {
    m_pageExpander->showConfirmExpandPage(tab);
}

void ContainerDialog::dragAgentCallback(Event& event) {
    auto* icon = event.getObject<ItemGameObject>();
    // Of all drag events only the end of a drag matters here.
    if (!icon || icon->getDragAgent().eventParam != event_param::kStopDrag) return;
    const GridSlot slot = getSlot(icon->getTouchEndPosition());
    // A drop elsewhere leaves the event's data in place for other listeners.
    if (!slot.isValid() || !isContainPos(icon->getTouchEndPosition())) return;
    event.clearData();
    onIconDropped(icon, slot);
}
