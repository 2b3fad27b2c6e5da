#pragma once

#include <string>

#include "engine/Engine.h"

// Announces what happens to an item icon, and lets a screen answer taps on the castle's hero heads.
//
// event::kDragItem carries the icon, with the reason in `eventParam` of the icon's own agent; an observer that acts on
// it clears the event's data so that later ones skip it. event::kClickedHeadItem carries a text.
class DragAgent {
public:
    virtual ~DragAgent() = default;

    virtual void onDragStart(engine::Object* icon);
    virtual void onDragStop(engine::Vec2 point, engine::Object* icon);
    virtual bool equipItemGO(engine::Object* icon);
    virtual void dragComplete();
    virtual void takeOver();
    virtual void dragCancel();

    // `item` is the HeroData of the tapped head.
    virtual void onClickedItem(engine::Object* /*item*/) {}
    virtual void focusItem();
    virtual void cancelItem();
    virtual void selectItem();

    std::string eventParam;
};
