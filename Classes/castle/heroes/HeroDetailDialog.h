#pragma once

#include <string>

#include "model/DragAgent.h"
#include "model/HeroTypes.h"
#include "model/ItemTypes.h"
#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

class HeroData;
class ItemGameObject;
class ItemObject;
class PageExpander;

// The hero sheet. It shows whichever hero is selected in the panel that opened it: the head list, the tavern's bar or
// the dungeon's party. It is opened through CastleUIManager::showHeroDetail().
class HeroDetailDialog : public BaseDialog, public DragAgent, public ModalLayerAgent {
public:
    static HeroDetailDialog* create();

    // --- The frame (HeroDetailDialog.cpp) ---
    // Follows the panel's selection.
    void refreshUI();
    HeroData* getHeroData() const { return m_hero; }
    // Off, the hero can be neither dismissed nor dressed in one go.
    void setEditMode(bool editable);
    // Whether the sheet opens on the equipment page or on the skill page.
    bool getIsCheckToEquipment() const { return m_isCheckToEquipment; }
    void setIsCheckToEquipment(bool equipment) { m_isCheckToEquipment = equipment; }

    void showDialog(enumDialogAniType type = DialogAniNone, int dx = 0, int dy = 0) override;
    void hideDialog(bool remove = true) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onClickedItem(engine::Object* sender) override;
    void onModalTouched() override { hideDialog(true); }

    // --- Properties and traits (HeroDetailDialogInfo.cpp) ---
    void updateBaseInfo();
    // Shows beside each property how much it would change. Clear the last comparison first.
    void checkEquipData(const PropertyTable& differences);
    void removeCompareData();

    // --- Equipment (HeroDetailDialogEquipment.cpp) ---
    void refreshEquipUI();
    // Null for an empty slot.
    ItemGameObject* getItemGO(EnumEquipmentType slot) const;
    ItemGameObject* getItemGO(int slot) const { return getItemGO(static_cast<EnumEquipmentType>(slot)); }
    // The slot under a world point, or None.
    EnumEquipmentType getSlot(engine::Vec2 worldPoint) const;
    // The piece worn in the slot under a world point; `slot` receives that slot's number, or -1.
    ItemObject* tryTouchEquipment(engine::Vec2 worldPoint, int& slot) const;
    // Frames one slot, or with `on` false none.
    void runBlinkSelectFame(EnumEquipmentType slot, bool on);
    // False, with a toast, when the hero may not wear the piece.
    bool equipItemGO(engine::Object* icon) override;
    static ItemGameObject* getBestEquipByType(EnumEquipmentType slot, const HeroData* hero);

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;

private:
    // --- The frame (HeroDetailDialog.cpp) ---
    static bool isInDungeonBattle();
    static engine::Button* bindButton(engine::Node* root, const std::string& name, std::function<void()> handler);
    void showPage(bool equipment);
    void onFreeHeroRefresh();
    void createRenameBox();
    void askForName();
    void focusEditBox();
    void confirmName();

    // --- Properties and traits (HeroDetailDialogInfo.cpp) ---
    void showIdentity();
    void showProperties();
    void showAppointment();
    void showTraits();
    void initTraitLists();
    static void showBuffMsg(engine::ListView* list, engine::ListEvent event);
    static void selectedEquipItemMoveEvent(engine::ListEvent event);
    void tryAdjustLabel();
    void keepColumnsClear();
    static void adjustTwo(const engine::Node* caption, engine::Node* value, int gap);
    static void setCompareData(engine::Text& label, float difference, const std::string& shown);
    void removeCompareLabel(const std::string& name);
    void loadHeroArmature();

    // --- Skills and help (HeroDetailDialogSkills.cpp) ---
    void loadSkill();
    void selectedItemEvent(engine::ListEvent event);
    bool onTouchBeganStanceRange(const engine::Touch& touch);

    // --- Equipment (HeroDetailDialogEquipment.cpp) ---
    engine::Node* slotWidget(EnumEquipmentType slot) const;
    void checkBagEquip();
    bool equipBagBestEquipment(EnumEquipmentType slot);  // true when it put a piece on
    void onSlotTapped(EnumEquipmentType slot, engine::Vec2 point);
    void equipAll();
    void unloadAll();
    void dragAgentCallback(engine::Event& event);

    // --- Dismissal (HeroDetailDialogDismissal.cpp) ---
    void createPageExpander();
    void confirmDismissal();
    void onSellClicked();
    void fireHeroGainExpBook();
    void onNoRoomForBooks();
    void showSecondConfirmDialog(const std::string& text);
    static void onFullYesClicked();
    void fireHero();

    engine::RefPtr<HeroData> m_hero;
    bool m_isCheckToEquipment = true;
    bool m_isEditMode = true;
    engine::Node* m_equipPage = nullptr;
    engine::Node* m_skillPage = nullptr;
    engine::ListView* m_skillList = nullptr;
    engine::ListView* m_goodTraits = nullptr;
    engine::ListView* m_badTraits = nullptr;
    engine::Vec2 m_badTraitsHome;
    float m_careerHomeX = 0;
    engine::RefPtr<engine::Node> m_renameBox;
    engine::RefPtr<PageExpander> m_pageExpander;
};
