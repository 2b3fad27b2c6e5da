/*
 * Shows what the hero wears and changes it. Tapped marks, the button for all slots and drags from
 * the bag all end in equipItemGO(), which checks level and career and then lets ItemGOManager move
 * the piece into the hero's container. refreshEquipUI() places the icons in the slots and then has
 * checkBagEquip() mark the empty ones that the bag could fill. onSlotTapped() later reads such a
 * mark as leave to dress the slot.
 */
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "battle/view/ActionCreator.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/Bag.h"
#include "config/ids/Careers.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kSelectFrame[] = "selectFrame";
constexpr char kQuickEquip[] = "quickEquip";
constexpr char kEquipSound[] = "chuanzhuangbei";
constexpr int kIconTag = 100;
// How far above a hero's level a piece may be.
constexpr int kLevelAllowance = 2;

// The tutorial's chests hold pieces above its hero's level.
bool isOldEnough(const HeroData& hero, const EquipmentObject& piece) {
    return MapManager::getInstance()->getMapMode() == enumMapMode::Tutorial || piece.isValidUserLevel(hero.getLevel());
}

int worthTo(const HeroData& hero, const EquipmentObject& piece) {
    const bool livesByHealing =
        isAnyOf(career::of(hero.getUnitId()), career::kPriest, career::kAlchemist, career::kSeer);
    // A piece with a score of 90 and a heal score of 40 is worth 40 to a priest and 90 to a hero
    // outside these three careers. Fractions are cut off, so pieces less than one point apart can
    // tie.
    return static_cast<int>(livesByHealing ? piece.getHealScore() : piece.getScore());
}

Sprite* addCentred(Node& slot, const char* picture, const char* name) {
    Sprite* sprite = kit::sprite(picture);
    sprite->setPosition(slot.getContentSize().center());
    slot.addChild(sprite, 0, name);
    return sprite;
}

void cancelBagBatch() {
    if (Bag* bag = CastleUIManager::sharedInstance()->getBagDialog()) bag->cancelBatchDeleModel();
}

}  // namespace

Node* HeroDetailDialog::slotWidget(EnumEquipmentType slot) const {
    return m_equipPage->require(formatText("equipslot_%d", slot));
}

EnumEquipmentType HeroDetailDialog::getSlot(Vec2 worldPoint) const {
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        // While the skill page is up no slot can be hit, although the slot widgets keep their
        // places beneath it.
        if (m_equipPage->isVisible() && slotWidget(slot)->containsWorldPoint(worldPoint)) return slot;
    }
    return EnumEquipmentType::None;
}

ItemGameObject* HeroDetailDialog::getItemGO(EnumEquipmentType slot) const {
    return m_hero ? m_hero->getEquipment(slot) : nullptr;
}

ItemObject* HeroDetailDialog::tryTouchEquipment(Vec2 worldPoint, int& slot) const {
    const EnumEquipmentType touched = getSlot(worldPoint);
    // The number is given for an empty slot too, so a null result with a slot other than -1 means
    // that the slot was hit but holds nothing.
    slot = touched == EnumEquipmentType::None ? -1 : static_cast<int>(touched);
    const ItemGameObject* icon = getItemGO(touched);
    return icon ? icon->getItem() : nullptr;
}

void HeroDetailDialog::refreshEquipUI() {
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        Node* widget = slotWidget(slot);
        // The tag finds the icon left by the last drawing, so a slot never gathers two and one
        // that has become empty is cleared.
        widget->removeChildByTag(kIconTag);
        ItemGameObject* icon = getItemGO(slot);
        if (!icon) continue;
        icon->setTopNode(nullptr);
        icon->setLabelOnPicture(false);
        icon->getNode()->setPosition(widget->getContentSize().center());
        widget->addChild(icon->getNode(), 10, kIconTag);
    }
    checkBagEquip();
}

void HeroDetailDialog::runBlinkSelectFame(EnumEquipmentType slot, bool on) {
    // Every frame is removed first, so one slot at most is framed. This is also why refreshUI()
    // can pass None with false to clear them all.
    for (const EnumEquipmentType other : kEquipmentSlots) slotWidget(other)->removeChildByName(kSelectFrame);
    if (on && contains(kEquipmentSlots, slot) && !isInDungeonBattle()) {
        addCentred(*slotWidget(slot), "zhuangbeikuangx.png", kSelectFrame);
    }
}

// Marks the empty slots for which the bag holds something.
void HeroDetailDialog::checkBagEquip() {
    // Marks appear only where a tap may dress the hero: in edit mode, outside a fight, and not on
    // a candidate in the tavern. The m_hero test also guards getBestEquipByType(), which needs a
    // hero.
    const bool canDress = m_isEditMode && m_hero && m_hero->getAppointStatus() != AppointInBar && !isInDungeonBattle();
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        slotWidget(slot)->removeChildByName(kQuickEquip);
        if (!canDress || getItemGO(slot) || !getBestEquipByType(slot, m_hero)) continue;
        ActionCreator::runBlinkAction(addCentred(*slotWidget(slot), "equipadd.png", kQuickEquip), 1, 250, 10);
    }
}

ItemGameObject* HeroDetailDialog::getBestEquipByType(EnumEquipmentType slot, const HeroData* hero) {
    ItemGameObject* best = nullptr;
    // Starting below zero lets a piece worth 0 be chosen. Only a greater worth replaces the best
    // so far, so among equals the first in the bag wins.
    int bestWorth = -1;
    for (ItemGameObject* icon : ItemGOManager::getInstance()->getItemGOModel(ContainerBag)->getItemGOs()) {
        const EquipmentObject* piece = icon->getEquipment();
        if (!piece || piece->getLocationType() != slot) continue;
        // The same two checks as in equipItemGO(), so what is found here is not refused there.
        // `hero` must not be null.
        if (!isOldEnough(*hero, *piece) || !piece->isValidUserCareer(hero->getUnitId())) continue;
        if (const int worth = worthTo(*hero, *piece); worth > bestWorth) {
            best = icon;
            bestWorth = worth;
        }
    }
    return best;
}

bool HeroDetailDialog::equipItemGO(Object* object) {
    auto* icon = dynamic_cast<ItemGameObject*>(object);
    const EquipmentObject* piece = icon ? icon->getEquipment() : nullptr;
    if (!piece || !m_hero) return false;
    if (!isOldEnough(*m_hero, *piece)) {
        // The toast names the hero level that is needed, not the level of the piece: for a level
        // 12 piece it says 10, and it never goes above kMaxHeroLevel.
        kit::toast(
            formatText(kit::msgText("needHeroLevel"), std::min(piece->getLevel() - kLevelAllowance, kMaxHeroLevel)));
        return false;
    }
    if (!piece->isValidUserCareer(m_hero->getUnitId())) {
        kit::toastMsg(formatText("needCareer_%d", piece->getUserLimited()));
        return false;
    }
    // The slot comes from the piece itself. A helmet dropped on the boots' slot still goes to the
    // head.
    ItemGOManager::getInstance()->exchangeContainer(icon, ContainerHero, static_cast<int>(piece->getLocationType()),
                                                    m_hero);
    SoundPlayer::getInstance()->playAudio(kEquipSound);
    return true;
}

bool HeroDetailDialog::equipBagBestEquipment(EnumEquipmentType slot) {
    ItemGameObject* best = getBestEquipByType(slot, m_hero);
    const ItemGameObject* worn = getItemGO(slot);
    // A worn piece gives way by its plain score, also on a healer.
    const auto scoreOf = [](const ItemGameObject* icon) { return static_cast<int>(icon->getEquipment()->getScore()); };
    // The worn piece must score strictly less: 120 stays on against 120 and gives way to 121.
    // equipItemGO() comes last, so nothing is moved unless the comparison is won.
    return best && (!worn || scoreOf(worn) < scoreOf(best)) && equipItemGO(best);
}

void HeroDetailDialog::onSlotTapped(EnumEquipmentType slot, Vec2 point) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    // The mark is the permission. checkBagEquip() has already looked at edit mode, ownership and
    // the fight, so they are not asked about again here.
    if (m_hero && slotWidget(slot)->getChildByName(kQuickEquip)) {
        cancelBagBatch();
        ui->hideItemGODetail();
        equipBagBestEquipment(slot);
        ui->removeCheckData();
    } else if (isInDungeonBattle()) {
        ui->showItemGODetail(getItemGO(slot), point, item_button::kNone);
    } else {
        // A candidate in the tavern is not the player's to undress.
        const bool isOwned = m_hero && m_hero->getAppointStatus() != AppointInBar;
        ui->showItemGODetail(getItemGO(slot), point, isOwned ? item_button::kPutDown : item_button::kNone, m_hero);
    }
}

void HeroDetailDialog::equipAll() {
    if (!m_isEditMode || !m_hero) return;
    cancelBagBatch();
    bool isAnyWorn = false;
    // The call stands on the left of || on purpose. The other way round, the first piece put on
    // would short-circuit the rest and leave the remaining slots undressed.
    for (const EnumEquipmentType slot : kEquipmentSlots) isAnyWorn = equipBagBestEquipment(slot) || isAnyWorn;
    CastleUIManager::sharedInstance()->removeCheckData();
    if (!isAnyWorn) kit::toastMsg("nothingBetterToWear");
}

void HeroDetailDialog::unloadAll() {
    if (!m_isEditMode) return;
    ItemGOManager* items = ItemGOManager::getInstance();
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        // Held by a RefPtr so that the piece outlives its move out of the hero's container.
        const RefPtr<ItemGameObject> icon = getItemGO(slot);
        if (!icon) continue;
        // Room is checked anew for each piece, since the ones before it have taken some. When the
        // bag is full the loop stops there: earlier pieces stay in the bag and the rest stay on
        // the hero.
        if (!items->hasEnoughSpace(ContainerBag, icon.get())) return kit::toastMsg("notEnoughSpace", 0.7f);
        items->exchangeContainer(icon, ContainerBag, -1, m_hero);
        CastleUIManager::sharedInstance()->removeCheckData();
        SoundPlayer::getInstance()->playAudio(kEquipSound);
    }
    refreshUI();
}

void HeroDetailDialog::dragAgentCallback(Event& event) {
    auto* icon = event.getObject<ItemGameObject>();
    // A piece already worn by a hero is not for this handler.
    if (!icon || icon->getItem()->getContainerType() == ContainerHero) return;
    const std::string& reason = icon->getDragAgent().eventParam;
    // Two things put a piece on: letting it go over any slot, or an equip request, which needs no
    // place at all. Other drag events pass through untouched.
    const bool isDropped =
        reason == event_param::kStopDrag && getSlot(icon->getTouchEndPosition()) != EnumEquipmentType::None;
    if (!isDropped && reason != event_param::kEquip) return;
    // Cleared before the attempt, so also when the hero turns out not to be able to wear the
    // piece.
    event.clearData();
    if (equipItemGO(icon)) CastleUIManager::sharedInstance()->removeCheckData();
}
