#pragma once

#include <string>

#include "model/HeroTypes.h"
#include "model/ItemTypes.h"
#include "ui/DynamicExpandBox.h"
#include "ui/TapGuard.h"

class EquipmentObject;
class HeroData;
class ItemGameObject;
class ItemObject;
class YesNoDialog;

// The point at these fractions of the visible size.
engine::Vec2 getPosAt(float fx, float fy);

// The pop-up that describes an item and offers what can be done with it. Screens open it through
// CastleUIManager::showItemGODetail().
class ItemBox : public DynamicExpandBox {
public:
    static ItemBox* create();
    ItemBox();
    ~ItemBox() override;

    // --- The box (ItemBox.cpp) ---
    // `buttons` is a mask of item_button bits. The hero serves to count the worn pieces of a suit, and is the one
    // that a worn piece is taken off.
    void loadItemInfo(ItemGameObject* icon, int buttons, HeroData* hero);
    ItemGameObject* getItemGO() const { return m_icon; }
    void show() override;
    void setAutoRemove(float delay);
    void removeSelf() { removeFromParent(); }
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

    // --- Its lines (ItemBoxLines.cpp) ---
    static engine::Color getColorByLevel(int quality);
    static std::string getPosDescription(EnumEquipmentType slot);
    static std::string getPropertyDescription(EnumBaseProperty property);

    // --- Its buttons (ItemBoxActions.cpp) ---
    // Takes one item_button bit.
    void onButtonClicked(int button);

private:
    static constexpr float kWrapWidth = 240;
    static constexpr int kTitleSize = 30;
    static constexpr int kLineSize = 24;

    void addButtonRect(int buttons);
    engine::Button* makeButton(int button, const std::string& captionKey);
    void fitToScreen();

    void addDescription(ItemObject& item, HeroData* hero);
    void loadPlainInfo(const ItemObject& item);
    void loadSupplyInfo(const ItemObject& item);
    void loadEquipmentInfo(const EquipmentObject& piece, const HeroData* hero);
    void addQualityAndSlot(const EquipmentObject& piece);
    void addPropertyLine(const EquipmentObject& piece, EnumBaseProperty property, engine::Color color);
    void addSuitLines(int suitId, const HeroData* hero);
    static int gemPriceOf(const ItemObject& good);
    static std::string priceText(const ItemObject& item);

    void buyItem();
    bool payFor(const ItemObject& good);
    void sellItem();
    bool sellOneUnit();
    void onSellClicked();
    void confirmDelete();
    void onYesButtonClicked();
    void onNoButtonClicked();
    YesNoDialog* openConfirmation(const std::string& text, const std::string& title, void (ItemBox::*onYes)());
    void readItem();
    void equipItem();
    void moveItem(EContainerType target);
    void openItem();
    void openRewardBox();
    void useCharm();
    void useExpBook();
    bool useOneUnit(EContainerType container);

    engine::RefPtr<ItemGameObject> m_icon;
    engine::RefPtr<HeroData> m_hero;
    // Buying, selling and reading leave the box open while there is more.
    TapGuard m_buttonGuard;
    TapGuard m_sellGuard;
};
