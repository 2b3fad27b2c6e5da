/*
 * Runs the frame of the hero sheet: its buttons, its two pages, the hero on show and the renaming.
 * The selection itself belongs to the panel behind CastleUIManager. refreshUI() reads it from
 * there, keeps the hero in m_hero and has the other parts of the class draw properties, skills,
 * gear and figure. initDialog() has to run before addEvents(), which watches the skill list found
 * there. onEnter() and onExit() pair up: the UI status pushed by the first is popped by the
 * second, which also takes off the observers.
 */
#include "castle/heroes/HeroDetailDialog.h"

#include <algorithm>

#include "app/Messages.h"
#include "battle/flow/GameControlManager.h"
#include "castle/buildings/HeroBarDialog.h"
#include "castle/heroes/SheetParts.h"
#include "castle/items/Bag.h"
#include "config/CWordFilter.h"
#include "config/TextUtil.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "storage/TableText.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kFireButton[] = "Button_fire";
constexpr char kRenameButton[] = "Button_modify_name";
constexpr char kNameField[] = "editbox";
constexpr std::size_t kLongestName = 24;
constexpr int kDimmedOpacity = 60;
constexpr float kTapSlack = 20;

void setArrowUsable(Widget& arrow, bool usable) {
    arrow.setTouchEnabled(usable);
    arrow.setOpacity(usable ? 255 : kDimmedOpacity);
}

// Names are put into texts with colour markup.
bool isAcceptableName(const std::string& name) {
    // The byte is taken as unsigned because a plain char may be signed. The "é" of a name is
    // stored as 0xC3 0xA9, and as a signed char 0xC3 is -61, which would pass for a control
    // character.
    const auto isControl = [](unsigned char byte) { return byte < ' '; };
    return util::CWordFilter::Instance()->Filter(name) == util::CWordFilter::kClean &&
           text::utf8Length(name) <= kLongestName && table_text::canCarry(name) &&
           name.find_first_of("[]|") == std::string::npos && std::ranges::none_of(name, isControl);
}

}  // namespace

HeroDetailDialog* HeroDetailDialog::create() {
    return make<HeroDetailDialog>("HeroDetailDialog.csb");
}

bool HeroDetailDialog::isInDungeonBattle() {
    // Both conditions count: walking the dungeon map outside a fight does not lock the gear.
    return CastleUIManager::sharedInstance()->getUIStatus() == UIStatusDungeonMap &&
           GameControlManager::sharedInstance()->getPlayerAction() == PlayerAction::Battle;
}

void HeroDetailDialog::initDialog() {
    m_equipPage = require("Panel_equip_related_operate");
    m_skillPage = require("Panel_skill_and_stand");
    m_skillList = require<ListView>("ListView");
    // Taken while the label still stands where the layout put it, so that this place is known
    // after the label has been moved.
    m_careerHomeX = require("lc_txt_professional")->getPositionX();
    kit::setAtOneSize({require("LC_skills"), require("LC_gear"), require("LC_dismiss")});
    createPageExpander();
    initTraitLists();
    showPage(true);

    notifications().observe(this, msg::kFreeHeroRefresh, [this] { onFreeHeroRefresh(); });
    notifications().observe(this, msg::kHeroDataChanged, [this] { updateBaseInfo(); });
    events().listen(this, event::kDragItem, [this](Event& event) { dragAgentCallback(event); });
}

void HeroDetailDialog::addEvents() {
    BaseDialog::addEvents();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    bindButton(this, "Button_left", [ui] { ui->checkPrevHero(); });
    bindButton(this, "Button_right", [ui] { ui->checkNextHero(); });
    bindButton(this, kFireButton, [this] { confirmDismissal(); });
    bindButton(this, kRenameButton, [this] { askForName(); });
    bindButton(this, "Button_skill_equip", [this] { showPage(true); });
    bindButton(this, "Button_equip", [this] { showPage(false); });
    // Whether the two buttons for all slots are seen is settled here, once, when the handlers are
    // bound.
    bindButton(this, "LC_Button_equip_all", [this] { equipAll(); })->setVisible(!isInDungeonBattle());
    bindButton(this, "LC_Button_unload_all", [this] { unloadAll(); })->setVisible(!isInDungeonBattle());

    const auto onMove = selectedEquipItemMoveEvent;
    sheet::watchList(
        *m_skillList, [this](ListEvent event) { selectedItemEvent(event); }, onMove);
    // The handler captures the list and not the sheet, since showBuffMsg() is static and needs
    // only the list that was touched.
    for (ListView* list : {m_goodTraits, m_badTraits}) {
        sheet::watchList(
            *list, [list](ListEvent event) { showBuffMsg(list, event); }, onMove);
    }
    require("Panel_stance_range")->addTouchListener({.began = [this](const Touch& touch) {
        return onTouchBeganStanceRange(touch);
    }});
}

Button* HeroDetailDialog::bindButton(Node* root, const std::string& name, std::function<void()> handler) {
    // Every button bound here first closes the item detail, so a handler need not do it. The
    // button is returned so that the caller can go on setting it up.
    return kit::onClick(root->require<Button>(name), [handler = std::move(handler)] {
        CastleUIManager::sharedInstance()->hideItemGODetail();
        handler();
    });
}

void HeroDetailDialog::onEnter() {
    BaseDialog::onEnter();
    // The box comes before refreshUI(), which shows the rename button only when there is a box to
    // open.
    createRenameBox();
    refreshUI();
    CastleUIManager::sharedInstance()->pushUIStatus(UIStatusHeroDetail);
}

void HeroDetailDialog::onExit() {
    BaseDialog::onExit();
    HeroBarDialog* tavern = CastleUIManager::sharedInstance()->getHeroBar();
    // The tavern's bar lets go of this sheet only while it still points here. An agent that has
    // taken over since then keeps its place.
    if (tavern && tavern->getAgent() == this) tavern->setAgent(nullptr);
    CastleUIManager::sharedInstance()->popUIStatus();
    notifications().removeAll(this);
    events().removeAll(this);
}

void HeroDetailDialog::showDialog(enumDialogAniType type, int, int) {
    BaseDialog::showDialog(type);
    // initDialog() has put up the equipment page. The wish set through setIsCheckToEquipment()
    // since then takes effect here.
    showPage(m_isCheckToEquipment);
}

void HeroDetailDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    refreshEquipUI();
}

void HeroDetailDialog::hideDialog(bool remove) {
    // A second call during the closing slide ends here, so the panels beside the sheet are closed
    // and agentClosed() is called only once per closing.
    if (getIsDialogHiding()) return;
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    ui->clearHeadlistAgent();
    ui->hideItemGODetail();
    ui->hideSkillDetail();
    ui->hideHeadList(true);
    if (Bag* bag = ui->getBagDialog()) bag->hideDialog(true);
    // The box is kept by a RefPtr and may exist without being in the scene, so its parent tells
    // whether it is open.
    if (m_renameBox && m_renameBox->getParent()) ui->hideEditBox(m_renameBox);
    agentClosed();
    BaseDialog::hideDialog(remove);
}

void HeroDetailDialog::onDialogHided() {
    if (m_renameBox) m_renameBox->removeFromParent();
    sheet::hideTraitBubble();
}

// Each page shows the button that leads to the other.
void HeroDetailDialog::showPage(bool equipment) {
    m_equipPage->setVisible(equipment);
    m_skillPage->setVisible(!equipment);
    setShown("Button_equip", equipment);
    setShown("Button_skill_equip", !equipment);
}

void HeroDetailDialog::refreshUI() {
    enumLocationType where{};
    HeroData* hero = CastleUIManager::sharedInstance()->getSeletedHero(where);
    // With nothing selected the sheet stays as it was.
    if (!hero) return;
    // The place in the panel's order decides the arrows: at Front only the right one works, at
    // Back only the left one, at Middle both. Any other value dims both.
    setArrowUsable(*require<Widget>("Button_left"), isAnyOf(where, enumLocationType::Middle, enumLocationType::Back));
    setArrowUsable(*require<Widget>("Button_right"), isAnyOf(where, enumLocationType::Front, enumLocationType::Middle));
    // The comparison and the slot frame belong to the former hero, so they go before m_hero
    // changes. The gear is drawn again only for another hero; properties, skills and figure are
    // renewed on each call.
    if (hero != m_hero) {
        removeCompareData();
        runBlinkSelectFame(EnumEquipmentType::None, false);
        m_hero = hero;
        refreshEquipUI();
    }
    updateBaseInfo();
    loadSkill();
    loadHeroArmature();
    setShown(kFireButton, !isAnyOf(hero->getAppointStatus(), AppointGoInstance, AppointInBar) &&
                              CastleUIManager::sharedInstance()->getUIStatus() != UIStatusDungeonMap);
    setShown(kRenameButton, m_renameBox && hero->getAppointStatus() != AppointInBar);
}

void HeroDetailDialog::setEditMode(bool editable) {
    m_isEditMode = editable;
    setShown(kFireButton, editable);
    // The marks on empty slots depend on the edit mode, so they are worked out again.
    checkBagEquip();
}

void HeroDetailDialog::onClickedItem(Object*) {
    refreshUI();
    focusItem();
}

void HeroDetailDialog::onFreeHeroRefresh() {
    // With m_hero empty, the next refreshUI() takes whichever hero it finds for a new one and
    // draws the gear again, even if it is the same hero as before.
    m_hero.reset();
}

bool HeroDetailDialog::onTouchBegan(const Touch& touch) {
    // A touch on a slot is claimed here without asking the base class, and an open item detail
    // stays until onSlotTapped() decides what to do.
    if (getSlot(touch.location) != EnumEquipmentType::None) return true;
    CastleUIManager::sharedInstance()->hideItemGODetail();
    return BaseDialog::onTouchBegan(touch);
}

void HeroDetailDialog::onTouchMoved(const Touch& touch) {
    // A finger that trembles by up to kTapSlack from where it came down leaves the trait bubble
    // open.
    if (touch.location.distance(touch.start) > kTapSlack) sheet::hideTraitBubble();
}

void HeroDetailDialog::onTouchEnded(const Touch& touch) {
    BaseDialog::onTouchEnded(touch);
    // The slot is judged by where the finger lifts, after the base class has finished with the
    // touch.
    if (const EnumEquipmentType slot = getSlot(touch.location); slot != EnumEquipmentType::None) {
        onSlotTapped(slot, touch.location);
    }
}

// --- Renaming ---

void HeroDetailDialog::createRenameBox() {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    // Without a main scene there is no box, and refreshUI() then hides the button that would open
    // it.
    m_renameBox = ui->getMainScene() ? CastleUIManager::createEditBox({}, {}) : nullptr;
    if (!m_renameBox) return;
    bindButton(m_renameBox, "LC_btn_confirm", [this] { confirmName(); });
    bindButton(m_renameBox, "LC_btn_no", [this, ui] { ui->hideEditBox(m_renameBox); });
}

void HeroDetailDialog::askForName() {
    CastleUIManager::sharedInstance()->showEditBox(m_renameBox, kit::uiText("input_role_name"), {},
                                                   [this] { focusEditBox(); });
}

void HeroDetailDialog::focusEditBox() {
    m_renameBox->require<EditBox>(kNameField)->focus();
}

void HeroDetailDialog::confirmName() {
    const std::string name = m_renameBox->require<EditBox>(kNameField)->getText();
    // Only a name made up of spaces counts as empty. Spaces around other letters are kept, so " Bo
    // " is saved as typed. Both refusals leave the box open for another try.
    if (name.find_first_not_of(' ') == std::string::npos) return kit::toast(kit::uiText("input_name_no_empty"), 0.4f);
    if (!isAcceptableName(name)) return kit::toast(kit::uiText("input_name_refused"), 0.4f);
    // An unchanged name just closes the box, with nothing saved or posted. For a new one the post
    // also reaches this sheet, whose observer calls updateBaseInfo().
    if (m_hero && name != m_hero->getName()) {
        m_hero->setName(name);
        PlayerManager::sharedInstance()->saveHero(m_hero);
        notifications().post(msg::kHeroDataChanged);
    }
    CastleUIManager::sharedInstance()->hideEditBox(m_renameBox);
}
