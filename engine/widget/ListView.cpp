/*
 * Lays out a list's widgets in a row or column and glides between the pages of a page view. The
 * list keeps its items both in m_items and as children of the inner container; changes only set
 * m_stale, and the layout runs when the list is next visited or getItems() is called. Items that
 * have left the container are dropped from m_items before a layout. A page view places its pages
 * side by side around m_shown, a fractional page number that update() moves towards m_current.
 */
#include "engine/widget/ListView.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kItemDragThreshold = 20;
constexpr float kPagesPerSecond = 5;

Size scaledSize(const Node& node) {
    const Size size = node.getContentSize();
    // A node flipped by a negative scale takes up as much room as an unflipped one.
    return {size.width * std::abs(node.getScaleX()), size.height * std::abs(node.getScaleY())};
}

void report(const ListView::Handler& handler, ListEvent event) {
    // Calls a copy, so the handler may replace itself while it runs; an empty handler is skipped.
    if (const ListView::Handler kept = handler) kept(event);
}

}  // namespace

ListView* ListView::create(Size size) {
    ListView* list = make<ListView>();
    list->setContentSize(size);
    return list;
}

Widget* ListView::pushBackDefaultItem() {
    Widget* item = m_model ? m_model->clone() : nullptr;
    pushBackCustomItem(item);
    return item;
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item) return;
    const RefPtr<Widget> keepAlive = item;
    // Inserting an item again moves it, and the index counts without it: moving A in A, B, C to 2
    // gives B, C, A. The reference above keeps it alive in between.
    eraseFirst(m_items, item);
    m_items.emplace(m_items.begin() + std::clamp(index, 0, getItemCount()), item);
    m_stale = true;
    m_inner->addChild(item);
}

void ListView::addChild(Node* child) {
    // Widgets become items; other nodes are added without taking part in the layout.
    if (auto* item = dynamic_cast<Widget*>(child)) return pushBackCustomItem(item);
    ScrollView::addChild(child);
}

void ListView::removeItem(int index) {
    removeChild(getItem(index));
}

void ListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    dropStrayItems();
}

void ListView::removeAllChildren(bool cleanup) {
    ScrollView::removeAllChildren(cleanup);
    dropStrayItems();
}

// An item may also leave by removing itself from the inner container.
void ListView::dropStrayItems() {
    if (std::erase_if(m_items, [this](const Widget* item) { return item->getParent() != m_inner; }) > 0) m_stale = true;
}

const RefVector<Widget>& ListView::getItems() {
    layOutIfNeeded();
    return m_items;
}

Widget* ListView::getItem(int index) {
    return index >= 0 && index < getItemCount() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    m_stale = true;
}

void ListView::setGravity(ListGravity gravity) {
    m_gravity = gravity;
    m_stale = true;
}

void ListView::setDirection(ScrollDirection direction) {
    ScrollView::setDirection(direction);
    // None stops the scrolling but keeps the axis along which the items are laid out.
    if (direction == ScrollDirection::None) return;
    m_horizontal = direction == ScrollDirection::Horizontal;
    m_stale = true;
}

void ListView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
    m_stale = true;
}

void ListView::layOutIfNeeded() {
    dropStrayItems();
    if (m_stale) forceLayout();
}

void ListView::forceLayout() {
    dropStrayItems();
    m_stale = false;
    const auto lengthOf = [this](const Node& item) {
        return m_horizontal ? scaledSize(item).width : scaledSize(item).height;
    };
    // Starts one margin short because the loop adds one per item: three items of 50 with a margin
    // of 10 give 170.
    float total = -m_margin;
    for (const Widget* item : m_items) total += lengthOf(*item) + m_margin;
    setInnerContainerSize(m_horizontal ? Size{total, 0} : Size{0, total});

    // Read back because the side across the list was passed as 0, while the gravity needs its real
    // length.
    const Size inner = m_inner->getContentSize();
    const float share = m_gravity == ListGravity::Start ? 0 : m_gravity == ListGravity::Center ? 0.5f : 1;
    float along = 0;
    for (Widget* item : m_items) {
        const Size size = scaledSize(*item);
        // The y axis points up, so Start means the top in a horizontal list: an item 40 high in a
        // height of 100 lies at 60 for Start, 30 for Center and 0 for End. A vertical list fills
        // from the top for the same reason.
        const Vec2 corner = m_horizontal ? Vec2{along, (inner.height - size.height) * (1 - share)}
                                         : Vec2{(inner.width - size.width) * share, inner.height - along - size.height};
        // Turns the lower left corner into the place of the item's anchor point.
        item->setPosition(corner + size.at(item->getAnchorPoint()));
        along += lengthOf(*item) + m_margin;
    }
}

void ListView::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    layOutIfNeeded();
    // Rows far outside the view are hidden for this visit, so a long list costs no more to draw than a short one.
    const Size view = getContentSize();
    // Reaches half a view beyond each edge: a view 300 high with the container at y -500 shows 500
    // to 800 and keeps 350 to 950.
    const Rect nearView{-m_inner->getPosition() - view.center(), view * 2};
    std::vector<Widget*> skipped;
    for (Widget* item : m_items) {
        // Items that are already hidden are left out, or the last loop would show them. Without
        // clipping, rows outside the view can be seen and must be drawn.
        if (isClippingEnabled() && item->isVisible() && !nearView.intersects(item->getBoundingBox()))
            skipped.push_back(item);
    }
    // The qualified call goes past overrides of setVisible(), as this is no real change of state.
    for (Widget* item : skipped) item->Node::setVisible(false);
    ScrollView::visit(renderer, parentToWorld);
    for (Widget* item : skipped) item->Node::setVisible(true);
}

int ListView::indexOfItemHolding(const Node& node) const {
    // Climbs to the direct child of the inner container, so a button inside a row gives the row's
    // index.
    const Node* item = &node;
    while (item && item->getParent() != m_inner) item = item->getParent();
    return indexOf(m_items, item);
}

void ListView::interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) {
    ScrollView::interceptTouch(phase, sender, touch);
    // The first widget to report a new touch becomes its reporter; others passing on the same
    // touch are ignored below, so the handlers hear of it once.
    if (phase == TouchPhase::Began && std::exchange(m_reportedTouch, touch.serial) != touch.serial)
        m_reporter = &sender;
    if (&sender != m_reporter) return;

    setTouchPositions(touch);
    if (phase == TouchPhase::Began) {
        // Set before the report, so the handler already finds the new selection.
        m_selected = indexOfItemHolding(sender);
        return report(m_itemHandler, ListEvent::ItemPressed);
    }
    if (phase == TouchPhase::Moved) {
        // Measured from where the touch began, not from the last move.
        if (touch.location.distance(touch.start) > kItemDragThreshold) report(m_moveHandler, ListEvent::ItemDragged);
        return;
    }
    if (phase == TouchPhase::Ended) report(m_itemHandler, ListEvent::ItemTapped);
    // Reached by an ended touch, after its tap, and by one that stops in another way, which
    // reports no tap.
    if (m_reportsRelease) report(m_moveHandler, ListEvent::ItemReleased);
}

Widget* ListView::createCopy() const {
    ListView* copy = create();
    copyScrollingTo(*copy);
    copy->m_model = m_model;
    copy->m_gravity = m_gravity;
    copy->m_margin = m_margin;
    // Copied by itself because a direction of None does not tell which axis is in use.
    copy->m_horizontal = m_horizontal;
    return copy;
}

PageView::PageView() {
    setClippingEnabled(true);
}

PageView* PageView::create(Size size) {
    PageView* view = make<PageView>();
    view->setContentSize(size);
    return view;
}

void PageView::addPage(Panel* page) {
    if (!page) return;
    page->setAnchorPoint(anchor::kBottomLeft);
    page->setContentSize(getContentSize());
    m_pages.emplace_back(page);
    placePages();
    addChild(page);
}

// Creates the pages that are lacking: index 2 in an empty view makes three. A negative index does
// nothing.
void PageView::addToPage(Node* node, int index) {
    while (getPageCount() <= index) addPage(Panel::create());
    if (Panel* page = getPage(index)) page->addChild(node);
}

void PageView::removeAllPages() {
    // The list is emptied first, and the loop runs over the old one, so code called during removal
    // finds no pages.
    for (Panel* page : std::exchange(m_pages, {})) removeChild(page);
}

Panel* PageView::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

void PageView::scrollToPage(int index) {
    // Sets only the target, which update() then approaches; an index without a page is ignored.
    if (getPage(index)) m_current = index;
}

void PageView::jumpToPage(int index) {
    scrollToPage(index);
    m_shown = static_cast<float>(m_current);
    placePages();
}

void PageView::onEnter() {
    scheduleUpdate();
    Panel::onEnter();
}

void PageView::update(float dt) {
    const float remaining = static_cast<float>(m_current) - m_shown;
    if (remaining == 0) return;
    // Far targets are approached faster: with 3 pages to go and a dt of 0.02 the stride is 5 *
    // 0.02 * 6 = 0.6 pages. Within the last half page the speed stays at 5 pages per second, so
    // the glide comes to an end.
    const float stride = kPagesPerSecond * dt * std::max(1.0f, 2 * std::abs(remaining));
    // Lands exactly on the target, which the test for 0 above relies on.
    m_shown =
        std::abs(remaining) <= stride ? static_cast<float>(m_current) : m_shown + std::copysign(stride, remaining);
    placePages();
}

void PageView::placePages() {
    for (int index = 0; index < getPageCount(); ++index) {
        // With m_shown at 1.5 and a width of 200, page 1 lies at -100 and page 2 at 100.
        getPage(index)->setPosition((static_cast<float>(index) - m_shown) * getContentSize().width, 0);
    }
}

Widget* PageView::createCopy() const {
    PageView* copy = create();
    copyPanelTo(*copy);
    return copy;
}

void PageView::copyChildrenTo(Widget& copy) const {
    // Goes through addPage() so that the copies are also entered in the new view's own page list.
    for (const Panel* page : m_pages) static_cast<PageView&>(copy).addPage(page->clone<Panel>());
}

}  // namespace engine
