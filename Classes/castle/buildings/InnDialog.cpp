/*
 * Lets the player seat wounded heroes, pay for their rest and end it early. A tap on a hero runs
 * the checks in onHeroTapped and puts him, prepared but unpaid, in the first free slot, from where
 * he can be dragged elsewhere or confirmed. Confirming takes the gold and makes him a guest, whose
 * appointment status is then the kind of rest. For a hero who has not paid, the slot number
 * decides the kind. Changes go to m_slots and the hero first, and refreshUI then redraws the slots
 * from them.
 */
#include "castle/buildings/InnDialog.h"

#include <cmath>
#include <utility>

#include "castle/Services.h"
#include "castle/heroes/WorkEmblem.h"
#include "model/HeroData.h"
#include "player/LevelTables.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace services;

namespace {

struct RestKind {
    // The position of an entry matters as well as its fields: it is turned into slot numbers and
    // back, so reordering the table moves the seats.
    AppointStatus status;
    float hpPerDay;
    float priceShare;
};

// In the order of the slots.
constexpr RestKind kRestKinds[] = {
    {AppointInnWine, 0.10f, 0.1f},
    {AppointInnCasino, 0.18f, 0.2f},
    {AppointInnBed, 0.24f, 0.3f},
};
// Three kinds times three slots must equal c_maxSlot, as kindOfSlot indexes the table without a
// check.
constexpr int kSlotsPerKind = 3;
constexpr double kRestedEnough = 0.95;
constexpr float kDropReach = 70;

constexpr float kHeadScale = 0.76f;
constexpr float kButtonY = -70;
constexpr float kDaysY = 53;
constexpr float kPriceY = 83;
constexpr int kOverTheRest = 999;

enum Hint { kPickHero = 1, kConfirm };

// Null for a status that is no rest, which is also how initDialog tells guests of the inn from
// heroes busy elsewhere.
const RestKind* restKind(AppointStatus status) {
    const RestKind* kind = std::ranges::find(kRestKinds, status, &RestKind::status);
    return kind == std::end(kRestKinds) ? nullptr : kind;
}

// Slots 0 to 2 are wine, 3 to 5 casino and 6 to 8 beds: slot 4 gives 4 / 3 = 1, the casino.
AppointStatus kindOfSlot(int slot) {
    return kRestKinds[slot / kSlotsPerKind].status;
}

// For a hero in a slot this means that the stay is paid; one who is only prepared is still on
// standby. Null counts as no guest.
bool isGuest(const HeroData* hero) {
    return hero && hero->getAppointStatus() != AppointStandby;
}

float maxHpOf(const HeroData& hero) {
    return hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final);
}

}  // namespace

InnDialog* InnDialog::create() {
    return make<InnDialog>();
}

bool InnDialog::init() {
    return initBuilding({"inn_dialog.csb", building::kInn, UIStatusInn, "huanleijie", tutorial::kInn});
}

// The fraction is cut off. With a table price of 200, wine costs 20, the casino 40 and a bed 60.
int InnDialog::getTreatmentPrice(AppointStatus kind, int heroLevel) {
    const RestKind* rest = restKind(kind);
    return rest ? static_cast<int>(levelPriceTable(heroLevel) * rest->priceShare) : 0;
}

// An unknown kind is reported and then reckoned at a rate of 1, so the caller still gets a figure.
int InnDialog::restDays(AppointStatus kind, float hp, float maxHp) {
    const RestKind* rest = restKind(kind);
    if (!rest) kit::report("unexpect case!");
    return PlayerManager::daysToRestWhole(hp, maxHp, rest ? rest->hpPerDay : 1);
}

// A hero with 94 of 100 points may rest, one with 96 may not.
bool InnDialog::needsRest(float hp, float maxHp) {
    return hp / maxHp < kRestedEnough;
}

void InnDialog::initDialog() {
    HeroServiceDialog::initDialog();
    m_slots.bind(m_uiPanel, c_maxSlot, kHeadScale);
    for (HeroData* hero : profile().getRoster()) {
        const RestKind* rest = restKind(hero->getAppointStatus());
        // The entry's index times three is where the search for a seat starts, so a casino guest
        // (index 1) is looked a place from slot 3 on.
        if (rest) m_slots.put(m_slots.getFirstEmptySlot(static_cast<int>(rest - kRestKinds) * kSlotsPerKind), hero);
    }
    refreshUI();
    blink(require("LC_info_selecthero"));
}

void InnDialog::onOpened() {
    HeroServiceDialog::onOpened();
    m_tipController->loadInnTips(getRoot());
    startHints();
    dressKeeperForReview("npc_waiter_2.png");
}

void InnDialog::refreshUI() {
    m_slots.clearNodes();
    for (int slot = 0; slot < c_maxSlot; ++slot) {
        if (m_slots.hero(slot)) loadHeroInfo2Slot(slot);
    }
}

// The slot must hold a hero. A guest's kind comes from his appointment, an unpaid hero's from the
// status prepared for his slot.
void InnDialog::loadHeroInfo2Slot(int slot) {
    const HeroData& hero = *m_slots.hero(slot);
    const AppointStatus kind = isGuest(&hero) ? hero.getAppointStatus() : hero.getPreparedStatus();
    Node* bed = m_slots.node(slot);
    bed->setLocalZOrder(kOverTheRest);
    m_slots.drawHead(slot, false);
    Label* days = m_slots.createLeftDay(slot, restDays(kind, hero.getCurrentHp(), maxHpOf(hero)), kDaysY, kOverTheRest);
    if (isGuest(&hero)) {
        if (const char* picture = workEmblem(kind)) {
            Sprite* cover = kit::sprite(picture);
            bed->addChild(cover);
            HeroSlots::standClearAbove(*days, *cover);
        }
        m_slots.addButton(slot, "chacha.png", kButtonY, [this, slot] { cancelStay(slot); });
        return;
    }
    Node* price = goldPriceNode(getTreatmentPrice(kind, hero.getLevel()));
    price->setPosition(0, kPriceY);
    bed->addChild(price, kOverTheRest);
    Button* confirm = m_slots.addButton(slot, "gougou.png", kButtonY, [this, slot] { confirmStay(slot); });
    m_tipController->showNextTip(kConfirm, confirm);
}

// A second tap on the prepared hero takes him back. The flag is read before it is cleared, because
// both the next line and clearUnConfirmHeroIcon reset it.
void InnDialog::onHeroTapped(HeroData& hero) {
    if (isGuest(&hero)) return refuse(busyText(hero), kRefusalHeight);
    if (!needsRest(hero.getCurrentHp(), maxHpOf(hero))) return refuse(kit::msgText("currentHeroIsNotNeedRelax"), 0.5f);

    dismiss(require("LC_info_selecthero"));
    const bool tappedAgain = hero.getIsPrepared();
    hero.setIsPrepared(false);
    clearUnConfirmHeroIcon();
    if (tappedAgain) return cancelItem();

    const int slot = m_slots.getFirstEmptySlot();
    if (slot == HeroSlots::kNone) return refuse(kit::msgText("noFreeBed"), 0.5f);
    bindHeroData2Slot(slot, hero);
    focusItem();
}

// A refusal also gives up an earlier choice that was not yet paid.
void InnDialog::refuse(const std::string& reason, float height) {
    kit::toast(reason, height);
    clearUnConfirmHeroIcon();
    cancelItem();
}

void InnDialog::clearUnConfirmHeroIcon() {
    for (HeroData* hero : m_slots.heroes()) {
        if (isGuest(hero)) continue;
        hero->setIsPrepared(false);
        m_slots.remove(hero);
        refreshUI();
        refreshHeadMarks();
        m_tipController->showSpecificTip(kPickHero);
    }
}

// The kind is set anew from the slot at each placing, so a drag from a wine seat to a bed changes
// both the price and the days shown.
void InnDialog::bindHeroData2Slot(int slot, HeroData& hero) {
    hero.setIsPrepared(true);
    hero.setPreparedStatus(kindOfSlot(slot));
    m_slots.put(slot, &hero);
    refreshUI();
}

void InnDialog::confirmStay(int slot) {
    HeroData* hero = m_slots.hero(slot);
    // An empty slot or a paid guest ends it here, so a stay is not charged twice.
    if (!hero || isGuest(hero)) return;
    // Gold goes first: if the payment fails, the hero stays prepared and nothing else has changed.
    if (!profile().gainGold(-getTreatmentPrice(hero->getPreparedStatus(), hero->getLevel()))) return;
    profile().saveUsedHotel();
    putToWork(*hero, hero->getPreparedStatus());
    refreshHeadMarks();
    refreshUI();
    // The cancel button takes the place of the one just pressed, and nothing is refunded.
    m_slots.node(slot)->require<Button>(HeroSlots::kButton)->startCooldown(kDoubleTapGuard);
    m_tipController->showNextTip(TipController::kFinished);
}

void InnDialog::cancelStay(int slot) {
    HeroData* guest = m_slots.hero(slot);
    if (!m_slots.remove(guest)) return;
    setFree(*guest);
    refreshHeadMarks();
    refreshUI();
}

bool InnDialog::onTouchBegan(const Touch& touch) {
    return tryTouchPreparedHero(touch.location) || HeroServiceDialog::onTouchBegan(touch);
}

void InnDialog::onTouchMoved(const Touch& touch) {
    if (m_drag.icon) m_drag.icon->setPosition(touch.location);
}

void InnDialog::onTouchEnded(const Touch& touch) {
    if (m_drag.icon) drop(tryGetNearValidSlot(touch.location));
}

void InnDialog::onTouchCancelled(const Touch&) {
    if (m_drag.icon) drop(m_drag.sourceSlot);
}

// Only unpaid heroes can be dragged. The slot is emptied at once, so the hero may be dropped back
// on it. m_drag must take its references before the children are removed, as it then keeps the
// icon alive between its two parents.
bool InnDialog::tryTouchPreparedHero(Vec2 point) {
    const int slot = m_slots.slotWithHeadAt(point);
    if (slot == HeroSlots::kNone || isGuest(m_slots.hero(slot))) return false;
    m_drag = {m_slots.hero(slot), m_slots.head(slot), slot};
    m_slots.put(slot, nullptr);
    m_slots.node(slot)->removeAllChildren();
    m_drag.icon->setPosition(point);
    getParent()->addChild(m_drag.icon, zorder::kTopmost);
    TipController::hideTip();
    return true;
}

// The slots' positions are in panel space, hence the conversion. The first slot less than 70
// points away wins, even if a later one is nearer.
int InnDialog::tryGetNearValidSlot(Vec2 worldPoint) const {
    const Vec2 point = m_uiPanel->convertToNodeSpace(worldPoint);
    for (int slot = 0; slot < c_maxSlot; ++slot) {
        if (m_slots.node(slot)->getPosition().distance(point) < kDropReach) return slot;
    }
    return HeroSlots::kNone;
}

void InnDialog::drop(int slot) {
    // Emptying m_drag first ends the drag, so later touch events find no icon to move or drop.
    const Drag drag = std::exchange(m_drag, {});
    drag.icon->removeFromParent();
    // An occupied slot sends the hero back to where he came from. A drop away from the slots falls
    // through and gives up the choice.
    if (slot != HeroSlots::kNone) return bindHeroData2Slot(m_slots.hero(slot) ? drag.sourceSlot : slot, *drag.hero);
    drag.hero->setIsPrepared(false);
    cancelItem();
    m_tipController->showSpecificTip(kPickHero);
}
