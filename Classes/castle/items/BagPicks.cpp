/*
 * Handles what the bag does with picked items: a batch to sell or throw away, a piece for the
 * forge, and food for the selected hero. One button drives the batch. Its first press starts
 * picking, taps then add or drop icons in m_batchIcons, and the second press settles the batch and
 * clears the picks. Picks are only remembered icons, so totals and removals first go through
 * picksInBag, which checks them against the container. The current screen decides between selling
 * and discarding, and with it the caption and whether a price is shown.
 */
#include <algorithm>
#include <climits>

#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "castle/items/Bag.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/ids/Traits.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "model/ItemGOModel.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kPickMark[] = "picked";
// A picky eater gets 0.6 of a food's effect; other heroes get the full factor of 1.
constexpr float kPickyEaterFactor = 0.6f;

enumUIStatus screen() {
    return CastleUIManager::sharedInstance()->getUIStatus();
}

// Away from the castle nobody buys, and a batch is thrown away.
bool discardsBatches() {
    return isAnyOf(screen(), UIStatusDungeonMap, UIStatusSettlement);
}

std::string batchCaption(bool isPicking) {
    return ConfigManager::sharedInstance()->getBagInfo(isPicking           ? "complete"
                                                       : discardsBatches() ? "delete"
                                                                           : "sellout");
}

// The key of the refusal, or null.
const char* whyNotForged(const EquipmentObject* piece) {
    // The first reason that applies wins, so a piece that is both ancient and at the top level is
    // refused as ancient. The null check must stay first, since an icon that holds no equipment
    // arrives here as null.
    if (!piece) return "no_forging";
    if (piece->getQuality() < IQCommon) return "no_forging_white";
    if (piece->getSuitId() == EnumAncient) return "no_forging_ancient";
    if (piece->getLevel() >= kMaxEquipmentLevel) return "maximum_level";
    return nullptr;
}

void grumbleAboutFood(RoundActor& eater) {
    const charactorInfo* pickiness = GameData::getCharactorInfoFromMap(trait::kPickyEater);
    if (!pickiness) return;
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    // The duration is multiplied by the game's time scale: 2 at normal speed, 4 at double speed.
    ui->showImportantInfo(localText(pickiness->desc), 2.0f * PlayerManager::sharedInstance()->getTimeScale(),
                          CastleUIManager::getHeadIcon(eater.getUnitID(), static_cast<int>(eater.getQualityLevel())));
    ui->showHeroTalkDailog(&eater, localText(pickiness->word));
}

}  // namespace

// --- Batches ---

void Bag::loadBatchOperationCKBox() {
    m_batchButton = onClick("btn_batch_sell", [this] { onBatchSellClicked(); });
    kit::setText(m_batchButton, batchCaption(false));
    m_sortButton = require<Button>("LC_btn_sort");
    m_batchPrice = require("price_allselect");
    m_batchHint = require("info_deleteequip");
    m_batchHint->setVisible(false);

    // Screens other than the dungeon map and the castle get an empty hint.
    const char* hint = screen() == UIStatusDungeonMap ? "tip_bag_01"
                       : screen() == UIStatusCastle   ? "tip_bag_02"
                                                      : nullptr;
    kit::setText(m_batchHint, hint ? kit::tipText(hint) : "");
}

void Bag::setCheckBoxEnabled() {
    kit::setActive(m_batchButton, true);
}

void Bag::setCheckBoxDisEnabled() {
    kit::setActive(m_batchButton, false);
}

void Bag::setCBTouchEnabled(bool enabled) {
    m_batchButton->setTouchEnabled(enabled);
    m_sortButton->setTouchEnabled(true);
}

void Bag::onBatchSellClicked() {
    if (ItemGOManager::getInstance()->getisBatchSaveMode()) return;
    if (PlayerManager::sharedInstance()->getIsInForgingHouse()) return kit::toastMsg("tempinvalid");
    // The single selection and its details go first, so that they do not linger beside the batch
    // picks.
    unselectItem();
    CastleUIManager::sharedInstance()->hideSkillDetail();
    if (!m_isBatchMode) return enterBatchMode();
    // The batch has to be settled before leaving the mode, because leaveBatchMode empties the list
    // of picks.
    applyBatch();
    leaveBatchMode();
}

void Bag::enterBatchMode() {
    m_isBatchMode = true;
    m_batchButton->setHighlighted(true);
    kit::setText(m_batchButton, batchCaption(true));
    m_sortButton->setTouchEnabled(false);
    m_batchHint->setVisible(true);
    ActionCreator::runBlinkAction(m_batchHint, 1, 160, 50);
}

void Bag::cancelBatchDeleModel() {
    if (m_isBatchMode) leaveBatchMode();
}

void Bag::leaveBatchMode() {
    m_isBatchMode = false;
    // The member is emptied by the exchange and the loop runs over the old list, so no pick
    // survives into the next batch.
    for (ItemGameObject* icon : std::exchange(m_batchIcons, {})) icon->setSpriteUnSelectedSelf();
    m_batchButton->setHighlighted(false);
    kit::setText(m_batchButton, batchCaption(false));
    m_sortButton->setTouchEnabled(true);
    hideBatchHint();
    m_batchPrice->setVisible(false);
    ItemGOManager::getInstance()->dispatchContentChangeEvent(m_containerType);
}

void Bag::applyBatch() {
    const bool discards = discardsBatches();
    // Gold is counted before the loop below removes anything. Afterwards picksInBag would no
    // longer find the sold items and the total would shrink.
    if (!discards) PlayerManager::sharedInstance()->gainGold(getBatchTotal());
    // picksInBag returns a list of its own, so removing icons from the container does not disturb
    // this loop.
    for (ItemGameObject* icon : picksInBag()) {
        // Ordinary items stay in the bag when a batch is thrown away, but go with the rest when it
        // is sold.
        const bool isQuestItem = icon->getItem()->getItemType() == EnumItemType::Ordinary;
        if (!discards || !isQuestItem) ItemGOManager::getInstance()->removeItemGO(icon, m_containerType, true);
    }
}

void Bag::selectItemForDelete(ItemGameObject* icon) {
    hideBatchHint();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    // A tap toggles: an icon already in the list is taken out and loses its mark, any other is
    // added.
    if (eraseFirst(m_batchIcons, icon)) {
        icon->setSpriteUnSelected(kPickMark);
        ui->hideItemGODetail();
        ui->removeCheckData();
    } else {
        m_batchIcons.emplace_back(icon);
        icon->setSpriteSelected(kPickMark);
    }
    if (!discardsBatches()) showBatchTotal();
}

// A picked item may have been worn, stored or used up since.
ItemIcons Bag::picksInBag() const {
    ItemIcons picks = m_batchIcons;
    // A pick counts only while the bag still holds this very icon at the position its item names.
    // Another icon in that place does not stand in for it.
    std::erase_if(picks, [this](const ItemGameObject* icon) { return getItemGO(icon->getItem()->getPosID()) != icon; });
    return picks;
}

int Bag::getBatchTotal() const {
    // Summed in 64 bits and capped at the end. Three items at 50 and one at 200 give 350, while
    // 30000 items at 100000 would be 3000000000 and come out as INT_MAX.
    long long total = 0;
    for (const ItemGameObject* icon : picksInBag()) {
        total += static_cast<long long>(icon->getItem()->getCount()) * icon->getItem()->getSellPrice();
    }
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

void Bag::showBatchTotal() {
    m_batchPrice->removeAllChildren();
    m_batchPrice->addChild(
        kit::pairedPrice("gold_icon.png", getBatchTotal(), {26, 34, "res/fonts/King_Arthur_Legend.ttf", 18}));
    m_batchPrice->setVisible(true);
}

void Bag::hideBatchHint() {
    m_batchHint->stopAllActions();
    m_batchHint->setVisible(false);
}

// --- The forge ---

void Bag::pickForForging(ItemGameObject* icon, GridSlot slot) {
    // A refused piece leaves the previous mark as it was and posts no message.
    if (const char* refusal = whyNotForged(icon->getEquipment())) return kit::toastMsg(refusal);
    selectItemForForging(slot);
    notifications().post(msg::kSelectForgingEquip, icon);
}

void Bag::selectItemForForging(GridSlot slot) {
    markSlot(slot, "batch_select.png");
}

// --- Food ---

void Bag::eatFood(ItemGameObject* icon) {
    enumLocationType where{};
    const HeroData* hero = CastleUIManager::sharedInstance()->getSeletedHero(where);
    RoundActor* eater = hero ? hero->getActor() : nullptr;
    // Without a selected hero, or one without an actor, the food is not used up.
    if (!eater) return;

    const bool isPicky = eater->triggerCharactor(trait::kPickyEater) != nullptr;
    if (isPicky) grumbleAboutFood(*eater);
    // The effect runs before useItemGO, which may take the last item of the stack out of the bag.
    icon->getItem()->runEffectAt(eater, isPicky ? kPickyEaterFactor : 1);

    ItemGOManager* items = ItemGOManager::getInstance();
    const bool someLeft = items->useItemGO(icon, ContainerBag);
    notifications().post(msg::kHeroDataChanged);
    // The content change is announced here only when the stack is gone and its icon has to leave
    // the grid.
    if (!someLeft) items->dispatchContentChangeEvent(ContainerBag);
    SoundPlayer::getInstance()->playAudio("eating");
}
