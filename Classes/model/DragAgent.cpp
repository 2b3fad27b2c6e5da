/*
 * Turns the steps of a drag and the choices on a hero head into events. Methods that are given an
 * icon set eventParam first, because observers may read it during the dispatch; the others send a
 * text as the event's data and leave eventParam alone.
 */
#include "model/DragAgent.h"

#include "app/Messages.h"

using namespace engine;

void DragAgent::onDragStart(Object* icon) {
    eventParam = event_param::kStartDrag;
    events().dispatch(event::kDragItem, icon);
}

void DragAgent::onDragStop(Vec2 /*point*/, Object* icon) {
    eventParam = event_param::kStopDrag;
    events().dispatch(event::kDragItem, icon);
}

// The result is true whether or not an observer took the icon.
bool DragAgent::equipItemGO(Object* icon) {
    eventParam = event_param::kEquip;
    events().dispatch(event::kDragItem, icon);
    return true;
}

void DragAgent::dragComplete() {
    events().dispatch(event::kDragItem, event_param::kHideItem);
}

void DragAgent::takeOver() {
    events().dispatch(event::kDragItem, event_param::kTakeoverItem);
}

void DragAgent::dragCancel() {
    events().dispatch(event::kDragItem, event_param::kReshowItem);
}

void DragAgent::focusItem() {
    events().dispatch(event::kClickedHeadItem, event::kFocusItem);
}

void DragAgent::cancelItem() {
    events().dispatch(event::kClickedHeadItem, event::kOnClickedCancel);
}

void DragAgent::selectItem() {
    events().dispatch(event::kClickedHeadItem, event::kOnClickedSelect);
}
