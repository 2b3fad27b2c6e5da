#pragma once

#include "engine/widget/ScrollView.h"

namespace engine {

enum class ListGravity { Start, Center, End };  // across the list: left or top, middle, right or bottom

enum class ListEvent {
    ItemPressed = 0,   // before the pressed widget's own handlers, so they can read the selected index
    ItemDragged = 1,   // at each move further than 20 points from the start
    ItemTapped = 2,    // released without having become a drag
    ItemReleased = 3,  // with setIsSpecialLogic: any end of a touch that began on an item
};

// A column or row of items. A touch counts for an item when the item, or a widget inside it, is touch-enabled.
// Items are placed when the list changes and not again, so an action may move one.
class ListView : public ScrollView {
public:
    using Handler = std::function<void(ListEvent)>;

    static ListView* create(Size size = {});

    void setItemModel(Widget* model) { m_model = model; }
    Widget* pushBackDefaultItem();  // a clone of the model; null without one
    void pushBackCustomItem(Widget* item) { insertCustomItem(item, getItemCount()); }
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeAllItems() { removeAllChildren(); }
    const RefVector<Widget>& getItems();
    Widget* getItem(int index);  // null when out of range
    int getItemCount() const { return static_cast<int>(m_items.size()); }
    int getCurSelectedIndex() const { return m_selected; }  // of the item last pressed; -1 at first

    void setItemsMargin(float margin);
    void setGravity(ListGravity gravity);
    void setDirection(ScrollDirection direction) override;  // None keeps the arrangement and only stops scrolling
    void forceLayout();

    void onItem(Handler handler) { m_itemHandler = std::move(handler); }                // pressed and tapped
    void addEventMoveListener(Handler handler) { m_moveHandler = std::move(handler); }  // dragged and released
    void setIsSpecialLogic(bool special) { m_reportsRelease = special; }

    using Node::addChild;
    void addChild(Node* child) override;  // a widget becomes the last item
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    void setContentSize(Size size) override;
    void visit(Renderer& renderer, const Transform& parentToWorld) override;

protected:
    void interceptTouch(TouchPhase phase, Widget& sender, const Touch& touch) override;
    void layOutIfNeeded() override;
    Widget* createCopy() const override;

private:
    void dropStrayItems();
    int indexOfItemHolding(const Node& node) const;

    RefVector<Widget> m_items;
    RefPtr<Widget> m_model;
    Handler m_itemHandler;
    Handler m_moveHandler;
    Widget* m_reporter = nullptr;  // the first widget that reported the current touch; only compared
    unsigned m_reportedTouch = 0;
    ListGravity m_gravity = ListGravity::Center;
    float m_margin = 0;
    int m_selected = -1;
    bool m_horizontal = false;
    bool m_reportsRelease = false;
    bool m_stale = false;
};

// Pages side by side, each the size of the view; the shown one rests at (0, 0). Code turns them, not swipes.
class PageView : public Panel {
public:
    static PageView* create(Size size = {});
    PageView();

    void addPage(Panel* page);
    // Adds to that page, first creating it and any before it that are missing.
    void addToPage(Node* node, int index);
    void removeAllPages();  // keeps the current index, for the pages that are added next
    Panel* getPage(int index) const;
    int getPageCount() const { return static_cast<int>(m_pages.size()); }
    int getCurrentPageIndex() const { return m_current; }
    void scrollToPage(int index);  // an index out of range is ignored
    void jumpToPage(int index);

    void onEnter() override;
    void update(float dt) override;

protected:
    Widget* createCopy() const override;
    void copyChildrenTo(Widget& copy) const override;

private:
    void placePages();

    RefVector<Panel> m_pages;
    int m_current = 0;
    float m_shown = 0;  // the page in view, between two while it turns
};

}  // namespace engine
