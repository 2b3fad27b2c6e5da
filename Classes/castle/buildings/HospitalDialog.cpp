/*
 * Runs a cure from picking a hero to paying for it, and lets a patient be sent home early. A
 * tapped hero takes a bed provisionally and its bad traits fill the list; picking one enables the
 * pay button, and paying stores the trait's id under the patient and sets the hero to healing.
 * Until then the choice lives only in the selected hero, its prepared flag and its bed, which have
 * to change together. refreshUI redraws the beds from these and forgets the chosen trait each
 * time.
 */
#include "castle/buildings/HospitalDialog.h"

#include "battle/view/ActionCreator.h"
#include "castle/Services.h"
#include "config/GameData.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "player/LevelTables.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace services;

namespace {

// The panel needs a node from "Node_1" to "Node_6" for these.
constexpr int kBeds = 6;
constexpr float kPriceShare = 0.2f;
constexpr float kPanelDrop = 150;
constexpr float kPanelShift = -0.5136f;  // of half the window's width

enum Hint { kPickHero = 1, kPickTrait, kPay };

// The trait under cure is stored under the patient's global id.
std::string cureKey(const HeroData& patient) {
    return std::to_string(patient.getGlobalId());
}

int daysLeft(const HeroData& patient) {
    const charactorInfo* trait = GameData::getCharactorInfoFromMap(KeyValueDAO::loadIntValue(cureKey(patient)));
    // A cure of 5 days begun on day 10 has 10 + 5 - 12 = 3 days left on day 12. A stored id that
    // the trait table does not know gives 0.
    return trait ? patient.getStartWatingDay() + trait->cure_time - profile().getDay() : 0;
}

}  // namespace

HospitalDialog* HospitalDialog::create() {
    return make<HospitalDialog>();
}

bool HospitalDialog::init() {
    return initBuilding({"hospital_dialog.csb", building::kHospital, UIStatusHospital, "yiyuan", tutorial::kHospital});
}

float HospitalDialog::curePrice(int heroLevel) {
    return levelPriceTable(heroLevel) * kPriceShare;
}

void HospitalDialog::initDialog() {
    HeroServiceDialog::initDialog();
    m_charaPanel = require("cure_detail_panel");
    m_charaPanel->setScale(ui().getScaleFactor());
    m_charaList = require<ListView>("charalist");
    m_slots.bind(m_uiPanel, kBeds);
    for (HeroData* hero : profile().getRoster()) {
        // Beds are not saved: patients are laid in again in roster order each time the dialog is
        // built. Once the beds are full the slot is kNone, which put ignores.
        if (hero->getAppointStatus() == AppointHealing) m_slots.put(m_slots.getFirstEmptySlot(), hero);
    }
    refreshUI();
    blink(require("LC_info_selecthero"));
}

void HospitalDialog::addEvents() {
    HeroServiceDialog::addEvents();
    m_payButton = onClick("LC_Button_gougou", [this] { pay(); });
    m_charaList->onItem([this](ListEvent event) {
        if (event == ListEvent::ItemPressed) pickTrait(m_charaList->getCurSelectedIndex());
    });
}

void HospitalDialog::onOpened() {
    HeroServiceDialog::onOpened();
    m_tipController->loadHospitalTips(getRoot());
    startHints();
}

void HospitalDialog::onCloseClicked(Object* sender) {
    hideCharaPanel();
    HeroServiceDialog::onCloseClicked(sender);
}

void HospitalDialog::onTouchEnded(const Touch& touch) {
    HeroServiceDialog::onTouchEnded(touch);
    if (m_selectedHero) kit::toastMsg("pleaseBadCharacter", kRefusalHeight);
}

void HospitalDialog::refreshUI() {
    m_curableTraits.clear();
    m_selectedTrait = nullptr;
    // The traits are gathered before the beds are drawn, because loadHeroInfo2Slot reads them to
    // decide whether a picked hero's head is shown.
    if (m_selectedHero) loadCharaPanel(*m_selectedHero);
    m_slots.clearNodes();
    for (int slot = 0; slot < kBeds; ++slot) {
        if (m_slots.hero(slot)) loadHeroInfo2Slot(slot);
    }
}

void HospitalDialog::loadHeroInfo2Slot(int slot) {
    const HeroData& hero = *m_slots.hero(slot);
    const bool isPatient = hero.getAppointStatus() != AppointStandby;
    // A patient's head is drawn in any case, a picked hero's only if it has something to cure.
    // Without that the hero still holds the bed in m_slots, but the bed looks empty.
    if (isPatient || !m_curableTraits.empty()) m_slots.drawHead(slot, false);
    if (!isPatient) return;

    for (const char* picture : {"cover_hospital.png", "yiyuan_2.png"}) {
        Sprite* cover = kit::sprite(picture);
        cover->setAnchorPoint(anchor::kBottom);
        cover->setPosition(0, -45);
        m_slots.node(slot)->addChild(cover);
    }
    m_slots.createLeftDay(slot, daysLeft(hero), 100, 0);
    // The button remembers the bed, not the hero, and goes with the other children of the node at
    // the next refresh.
    m_slots.addButton(slot, "yiyuan_4.png", -100, [this, slot] { discharge(slot); });
}

void HospitalDialog::loadCharaPanel(const HeroData& hero) {
    setShown("lc_chara_detail_info", false);
    kit::setActive(m_payButton, false);
    m_payButton->setTitleColor(colors::kGray);
    m_payButton->require("price_loc")->removeAllChildren();

    m_charaList->removeAllItems();
    for (CharactorData* trait : hero.getCharactors()) {
        // Traits missing from the table are passed over too, since the cure time is read from
        // there.
        if (trait->isGoodChara() || !GameData::getCharactorInfoFromMap(trait->getCharId())) continue;
        // The trait and its line are added in the same pass, so the index of a list item is also
        // the index of its trait in m_curableTraits.
        m_curableTraits.emplace_back(trait);
        Text* line = Text::create(trait->getNameStr(), strings().getFontName(), 28);
        line->setName(formatText("trait_%d", trait->getCharId()));
        line->setTouchEnabled(true);
        m_charaList->pushBackCustomItem(line);
    }

    Node* caption = m_charaPanel->require("LC_title");
    if (m_curableTraits.empty()) {
        dismiss(caption);
        hideCharaPanel();
    } else {
        blink(caption);
        ActionCreator::moveInFrom(m_charaPanel, EnumOritation::Above, {kPanelShift * winSize().width / 2, -kPanelDrop},
                                  0.3f);
    }
}

void HospitalDialog::hideCharaPanel() {
    ActionCreator::moveOutTo(m_charaPanel, EnumOritation::Above, 0.2f);
}

Vec2 HospitalDialog::charaPanelTravel() const {
    return {0, m_charaPanel->getContentSize().height + kPanelDrop};
}

void HospitalDialog::onHeroTapped(HeroData& hero) {
    if (hero.getAppointStatus() != AppointStandby) {
        kit::toast(busyText(hero), kRefusalHeight);
    } else if (hero.getIsPrepared()) {
        // Tapping a picked hero again takes the pick back; dropSelection below then frees the bed.
        hero.setIsPrepared(false);
    } else if (m_slots.getFirstEmptySlot() == HeroSlots::kNone) {
        kit::toastMsg("noFreeBed");
    } else {
        return select(hero);
    }
    dropSelection();
    cancelItem();
}

void HospitalDialog::select(HeroData& hero) {
    dismiss(require("LC_info_selecthero"));
    // The earlier pick leaves its bed before the new one looks for a place. On the first pick
    // there is no selected hero, remove returns false and nothing is reset.
    if (m_slots.remove(m_selectedHero)) m_selectedHero->setIsPrepared(false);
    m_selectedHero = &hero;
    hero.setIsPrepared(true);
    m_slots.put(m_slots.getFirstEmptySlot(), &hero);
    // This has to follow the assignment of m_selectedHero, whose traits it loads; the test for an
    // empty list below relies on the result.
    refreshUI();
    focusItem();

    if (m_curableTraits.empty()) {
        m_tipController->showSpecificTip(kPickHero);
        kit::toastMsg("currentHeroIsNotNeedRelax");
    } else {
        m_tipController->showSpecificTipOnShowAnimationDialog(kPickTrait, charaPanelTravel());
    }
}

void HospitalDialog::dropSelection() {
    // With nothing selected this returns at once, so the panel and the hint are left alone.
    if (!m_slots.remove(m_selectedHero)) return;
    m_selectedHero->setIsPrepared(false);
    m_selectedHero = nullptr;
    refreshUI();
    hideCharaPanel();
    m_tipController->showSpecificTip(kPickHero);
}

void HospitalDialog::pickTrait(int index) {
    // The list of a panel that is sliding away still takes touches.
    if (!m_selectedHero || index < 0 || index >= std::ssize(m_curableTraits)) return;
    m_selectedTrait = m_curableTraits[index];
    for (int line = 0; line < m_charaList->getItemCount(); ++line) {
        static_cast<Text*>(m_charaList->getItem(line))->setTextColor(line == index ? colors::kRed : colors::kWhite);
    }
    writeText(m_charaPanel, "lc_chara_detail_info", m_selectedTrait->getDesc())->setVisible(true);

    kit::setActive(m_payButton, true);
    m_payButton->setVisible(true);
    m_payButton->setTitleColor(kit::kTitleColor);
    // The cast cuts the fraction off just as pay does, so the button shows the amount that is
    // really charged.
    showPrice(m_payButton, static_cast<int>(curePrice(m_selectedHero->getLevel())));
    m_tipController->showNextTip(kPay);
}

void HospitalDialog::pay() {
    if (!m_selectedHero || !m_selectedTrait) return;
    const float price = curePrice(m_selectedHero->getLevel());
    // With a table price of 333 the cure costs 66.6: a purse of 66 is refused, while one of 67 is
    // accepted and pays 66.
    if (price > static_cast<float>(profile().getGold())) {
        return ui().showWeakMsgInfo("", kit::msgText("moneyNotEnough"), windowAt(0.3f, kRefusalHeight));
    }
    profile().gainGold(-static_cast<int>(price));
    // The trait's id is what daysLeft later reads, so it is stored before the hero becomes a
    // patient.
    KeyValueDAO::saveIntValue(cureKey(*m_selectedHero), m_selectedTrait->getCharId());
    putToWork(*m_selectedHero, AppointHealing);
    // Only the selection ends here. The hero is left in m_slots, so the bed it was trying becomes
    // its sickbed, and refreshUI draws it with the cover, the days and the discharge button.
    m_selectedHero = nullptr;

    refreshHeadMarks();
    refreshUI();
    m_payButton->setVisible(false);
    hideCharaPanel();
    m_tipController->showNextTip(TipController::kFinished);
}

void HospitalDialog::discharge(int slot) {
    HeroData* patient = m_slots.hero(slot);
    if (!m_slots.remove(patient)) return;
    // The hero is free again at once, and no gold is given back.
    setFree(*patient);
    // Zero replaces the trait's id, so the broken-off cure is no longer on record.
    KeyValueDAO::saveIntValue(cureKey(*patient), 0);
    refreshHeadMarks();
    refreshUI();
}
