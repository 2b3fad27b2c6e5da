#pragma once

#include "castle/buildings/BuildingDialog.h"
#include "player/PlayerTypes.h"

class ItemGameObject;
class ItemObject;

// Three counters in one: the town's shop, the gambler's table and the black market found in dungeons.
class ShopDialog : public BuildingDialog {
public:
    static ShopDialog* create(enumShopType type);
    using BuildingDialog::init;
    bool init(enumShopType type);

    // Unit ids to stock the shops with; the food is 0 when the tables hold none.
    static int createRandomFood(bool forTown);
    static int createRandomMaterial();
    // In gems, for a new stock after that many paid ones.
    static int getRefreshPrice(enumShopType type, int restocks);

    void refreshBagList();
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

protected:
    void initDialog() override;
    void addEvents() override;
    void onOpened() override;
    void onClosed() override;

private:
    bool isGamble() const { return m_shopType == enumShopType::Gamble; }
    engine::Rect cellRect(int index) const;
    ItemGameObject* goodsAt(engine::Vec2 worldPoint) const;
    // `frameWidth`: that of the frame that the cell draws around the picture.
    void drawGoods(ItemObject& item, engine::Vec2 centre, float frameWidth);
    void checkIsItemSellOut();
    void updateRefreshBtn();
    void onRefreshClicked();
    void refreshGamleInfo();
    void askToGamble(ItemGameObject* icon);
    void onYesGambleClicked(ItemGameObject* icon);

    enumShopType m_shopType = enumShopType::Town;
    engine::PageView* m_pageView = nullptr;
    engine::Button* m_refreshButton = nullptr;
    // In stock order. They only carry the items to the detail box and are never drawn.
    engine::RefVector<ItemGameObject> m_goods;
};
