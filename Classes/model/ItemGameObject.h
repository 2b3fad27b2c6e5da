#pragma once

#include <string>

#include "engine/Engine.h"
#include "model/DragAgent.h"
#include "model/ItemObject.h"

class ItemGOModel;

// The touchable icon of one item. It is no node itself: screens place getNode(), whose origin is the picture's centre.
class ItemGameObject : public engine::Object {
public:
    // Null for a null item.
    static ItemGameObject* create(ItemObject* item);
    ~ItemGameObject() override;
    bool init(ItemObject* item);

    ItemObject* getItem() const { return m_item.get(); }
    // Null when the item is not a piece of equipment.
    EquipmentObject* getEquipment() const { return m_item->asEquipment(); }
    engine::Node* getNode() const { return m_node.get(); }
    engine::Sprite* getSprite() const { return m_sprite; }
    // The width of the frame where the item has one, since the picture inside it may be drawn smaller.
    float getFrameWidth() const;
    DragAgent& getDragAgent() { return m_dragAgent; }

    // --- Looks ---

    void setCountLabel(int count);
    int getCountLabel() const;
    // The label stands below the picture, or inside it at its lower right where a grid's cells have no room below.
    void setLabelOnPicture(bool onPicture);
    void resetLevelLabel(int level);
    void setBgVisible(bool visible);
    void setHue(int hue);
    void showParticle();
    void hideParticle();
    void setSpriteSelected(const std::string& name);
    void setSpriteUnSelected(const std::string& name);
    void setSpriteUnSelectedSelf();
    bool isSelected() const { return m_selected; }

    // --- Touch and drag ---

    bool hitTest(engine::Vec2 worldPoint) const;
    void setDragEnabled(bool enabled);
    bool isDragEnable() const { return m_touchListener != 0; }
    bool getDragMode() const { return m_dragMode; }
    void startDragMode();
    void stopDragMode();
    // One step of the long press that starts a drag. The game moves items by taps, so nothing schedules it.
    void updateLongPress(float dt);
    bool onTouchBegan(engine::Vec2 location);
    void onTouchMoved(engine::Vec2 location);
    void onTouchEnded(engine::Vec2 location);
    engine::Vec2 getTouchBeganPosition() const { return m_touchBegan; }
    engine::Vec2 getTouchMovePosition() const { return m_touchMove; }
    engine::Vec2 getTouchEndPosition() const { return m_touchEnd; }
    // The screen above which a dragged copy is drawn; without one the icon cannot be dragged.
    engine::Node* getTopNode() const { return m_topNode; }
    void setTopNode(engine::Node* node) { m_topNode = node; }

    // --- Bookkeeping of those who hold the icon ---

    const std::string& getName() const { return m_name; }
    void setName(std::string key) { m_name = std::move(key); }
    ItemGOModel* getOwner() const { return m_owner; }
    void setOwner(ItemGOModel* owner) { m_owner = owner; }
    int getGambleGoldPrice() const { return m_gambleGoldPrice; }
    void setGambleGoldPrice(int price) { m_gambleGoldPrice = price; }

private:
    void initNode();
    void initSprite(const std::string& file);
    void initCountLabel(int count);
    void initLevelLabel(int level);
    void showLabel(const std::string& text, int fontSize);
    void applyHue(engine::Sprite* sprite) const;
    void leaveDragMode();

    engine::RefPtr<ItemObject> m_item;
    engine::RefPtr<engine::Node> m_node;
    engine::Sprite* m_sprite = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Label* m_label = nullptr;
    engine::Vec2 m_labelCorner;
    engine::RefPtr<engine::Sprite> m_selectionFrame;
    bool m_selected = false;

    DragAgent m_dragAgent;
    engine::RefPtr<engine::Sprite> m_dragCopy;
    engine::Node* m_topNode = nullptr;
    int m_touchListener = 0;
    bool m_touching = false;
    bool m_dragMode = false;
    float m_pressTime = 0;
    engine::Vec2 m_touchBegan;
    engine::Vec2 m_touchMove;
    engine::Vec2 m_touchEnd;

    std::string m_name;
    ItemGOModel* m_owner = nullptr;
    int m_gambleGoldPrice = 0;
};

using ItemIcons = engine::RefVector<ItemGameObject>;
