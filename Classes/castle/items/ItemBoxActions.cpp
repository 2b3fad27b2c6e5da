/*
 * Carries out what the player picks in an item's pop-up. A tap enters through onButtonClicked(),
 * which filters it and hands it to one handler for that button. The handlers work on the item
 * behind m_icon and leave the bookkeeping to ItemGOManager and PlayerManager. Selling, charms and
 * experience books spend their unit through useOneUnit(), which closes the box with the last one.
 */
#include <algorithm>

#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "battle/flow/GameControlManager.h"
#include "battle/view/BattleUIManager.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/ExpBooks.h"
#include "castle/items/ItemBox.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace {

constexpr int kCharmsPerRun = 5;
constexpr float kReadingWidth = 560;

constexpr std::pair<std::string_view, enumBless> kCharms[] = {
    {"luck", enumBless::Luck},       {"dam", enumBless::Attack}, {"hp", enumBless::Health},
    {"wish", enumBless::Experience}, {"cloak", enumBless::Lurk},
};

// The key of the refusal, or null.
const char* whyNotBlessed(enumBless kind) {
    // With a count of four another charm is still allowed, with five it is refused. Lurk is not
    // held to the count and depends on the place instead.
    if (kind != enumBless::Lurk) {
        return GameControlManager::sharedInstance()->getUseDragCount() >= kCharmsPerRun ? "bless_max" : nullptr;
    }
    const bool canSneak = CastleUIManager::sharedInstance()->getUIStatus() == UIStatusDungeonMap &&
                          isAnyOf(MapManager::getInstance()->getMapMode(), enumMapMode::Fixed, enumMapMode::Random);
    return canSneak ? nullptr : "tempinvalid";
}

// Selling one of these is asked about first.
bool isPrecious(const ItemObject& item) {
    // Keys form a range of unit ids with both ends included, and they count only when the item's
    // type is Food. Other items must lie above IQEpic, so one of exactly that quality is sold
    // without a question.
    const bool isKey = item.getUnitID() >= item::kIronKey && item.getUnitID() <= item::kGoldKey;
    return item.getQuality() > IQEpic || (isKey && item.getItemType() == EnumItemType::Food);
}

// One unit of a shop's good, as the player's own.
ItemObject* copyOf(ItemObject& good) {
    // The good stays with the shop and the player gets a new object. Equipment is rebuilt from id
    // and level; create() is given neither Luck nor Penetration, so these two are carried over by
    // hand when the piece has them.
    const EquipmentObject* piece = good.asEquipment();
    if (!piece) return ItemObject::create(good.getUnitID(), 1);
    EquipmentObject* copy = EquipmentObject::create(piece->getUnitID(), piece->getLevel());
    for (const EnumBaseProperty extra : {EnumBaseProperty::Luck, EnumBaseProperty::Penetration}) {
        if (copy && piece->getProperty(extra) != 0) copy->setProperty(extra, piece->getProperty(extra));
    }
    return copy;
}

// False when it fits neither into the bag nor into the warehouse.
bool grantReward(ItemObject* reward) {
    ItemGameObject* icon = ItemGameObject::create(reward);
    ItemGOManager* items = ItemGOManager::getInstance();
    PlayerManager* player = PlayerManager::sharedInstance();
    CastleUIManager::sharedInstance()->showGainItemMsgInfo(icon, getPosAt(0.5f, 0.5f));
    // Gold and water go straight to the player's resources and take no slot. Other rewards try the
    // bag first, then the warehouse; -1 means that there was no room.
    if (reward->getUnitID() == item::kGold) {
        player->gainGold(reward->getCount());
    } else if (reward->getUnitID() == item::kWater) {
        player->addResource(enumResourceType::Water, reward->getCount());
    } else if (items->tryAddItemGO(icon, ContainerBag) == -1) {
        if (items->tryAddItemGO(icon, ContainerWareHouse) == -1) return false;
        kit::toast(formatText(kit::msgText("moveItemToWarehouse"), reward->getNameStr()));
    }
    return true;
}

}  // namespace

void ItemBox::onButtonClicked(int button) {
    if (!getIsShow() || !m_icon || !m_buttonGuard.letThrough()) return;
    switch (button) {
        case item_button::kBuy: return buyItem();
        case item_button::kSell: return sellItem();
        case item_button::kRead: return readItem();
        case item_button::kEquip: return equipItem();
        case item_button::kPutDown: return moveItem(ContainerBag);
        case item_button::kOpen: return openItem();
        case item_button::kDelete: return confirmDelete();
        case item_button::kSave:
            // Saving works both ways: a stored item goes back to the bag, an item from elsewhere
            // goes into the warehouse.
            return moveItem(m_icon->getItem()->getContainerType() == ContainerWareHouse ? ContainerBag
                                                                                        : ContainerWareHouse);
    }
}

// --- Buying and selling ---

void ItemBox::buyItem() {
    ItemGOManager* items = ItemGOManager::getInstance();
    // Space is checked and the copy made before payFor() takes the price, so a full bag or a
    // failed copy costs nothing.
    if (!items->hasEnoughSpace(ContainerBag, m_icon.get())) return kit::toastMsg("notEnoughSpace", 0.4f);
    ItemObject& good = *m_icon->getItem();
    ItemObject* bought = copyOf(good);
    if (!bought || !payFor(good)) return;

    SoundPlayer::getInstance()->playAudio("buy");
    PlayerManager* player = PlayerManager::sharedInstance();
    if (bought->getItemType() != EnumItemType::Resource) {
        items->buyNewItemGO(ItemGameObject::create(bought));
        items->dispatchContentChangeEvent(ContainerBag);
    } else if (bought->getUnitID() == item::kWater) {
        player->addResource(enumResourceType::Water, bought->getCount());
    }
    if (!player->buyOutShopItem(&good)) removeSelf();
}

// Takes the price and returns true, or returns false with nothing taken. A gem price above zero
// wins over gold: a good at 5 gems and 300 gold costs 5 gems. At 0 gems, gainGold() is called with
// -300, and its false means refusal.
bool ItemBox::payFor(const ItemObject& good) {
    PlayerManager* player = PlayerManager::sharedInstance();
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    const int gems = gemPriceOf(good);
    if (gems <= 0) {
        // What costs nothing is given: a purse asked for nothing would refuse.
        const int gold = std::max(good.getPrice(true), 0);
        if (gold == 0 || player->gainGold(-gold)) return true;
        // Outside the dungeon map a lack of gold ends here and the box stays open. On the dungeon
        // map it goes on, like a lack of gems, to close the box and offer the store.
        if (ui->getUIStatus() != UIStatusDungeonMap) return false;
    } else if (player->getResource(enumResourceType::Gem) >= gems) {
        player->addResource(enumResourceType::Gem, -gems);
        return true;
    } else {
        kit::toastMsg("msg_gemNotEnough", 0.4f);
    }
    removeSelf();
    ui->showGotoStoreRequire();
    return false;
}

// An ordinary item is sold at once, one unit per tap. Yes in the dialog sells a single unit too,
// so the price shown there is the price of one.
void ItemBox::sellItem() {
    const ItemObject& item = *m_icon->getItem();
    if (!isPrecious(item)) {
        sellOneUnit();
        return;
    }
    const std::string question = ConfigManager::sharedInstance()->getBagInfo("sell") + item.getNameStr();
    if (YesNoDialog* dialog = openConfirmation(question, {}, &ItemBox::onSellClicked)) {
        dialog->setRichTitleEnabale(true);
        dialog->setContent(question);
        dialog->setPrice(enumResourceType::Gold, false, item.getSellPrice());
    }
}

// False when that was the last.
bool ItemBox::sellOneUnit() {
    // The gold is credited first, because the price is read from the item that useOneUnit() may
    // remove. For a stack of three the results are true, true, false.
    PlayerManager::sharedInstance()->gainGold(m_icon->getItem()->getSellPrice());
    if (useOneUnit(m_icon->getItem()->getContainerType())) return true;
    CastleUIManager::sharedInstance()->removeCheckData();
    return false;
}

// The confirmation stays open while there is more to sell.
void ItemBox::onSellClicked() {
    // A tap that the guard stops must not pass for the last sale, so the dialog is hidden only
    // when sellOneUnit() ran and returned false.
    if (m_sellGuard.letThrough() && !sellOneUnit()) CastleUIManager::sharedInstance()->hideDialogByTag(tag::kConfirm);
}

void ItemBox::confirmDelete() {
    const ConfigManager* config = ConfigManager::sharedInstance();
    openConfirmation(config->getBagInfo("delete_content"), config->getBagInfo("delete_title"),
                     &ItemBox::onYesButtonClicked);
}

void ItemBox::onYesButtonClicked() {
    ItemGOManager* items = ItemGOManager::getInstance();
    items->removeItemGO(m_icon, ContainerBag, true);
    items->dispatchContentChangeEvent(ContainerBag);
    CastleUIManager::sharedInstance()->removeCheckData();
    onNoButtonClicked();
}

// The common ending of a confirmation: No comes here directly, and a finished deletion ends here
// as well.
void ItemBox::onNoButtonClicked() {
    CastleUIManager::sharedInstance()->hideDialogByTag(tag::kConfirm);
    removeSelf();
}

// The dialog's modal layer keeps touches from the box, and its callbacks keep the box alive.
YesNoDialog* ItemBox::openConfirmation(const std::string& text, const std::string& title, void (ItemBox::*onYes)()) {
    YesNoDialog* dialog =
        kit::confirm(this, {.text = text, .title = title, .zOrder = zorder::kMessage, .tag = tag::kConfirm});
    if (!dialog) return nullptr;
    const RefPtr<ItemBox> box = this;
    dialog->setOnYesClick(this, [box, onYes](Object*) { (box.get()->*onYes)(); });
    dialog->setOnNoClick(this, [box](Object*) { box->onNoButtonClicked(); });
    return dialog;
}

// --- Reading, wearing and storing ---

void ItemBox::readItem() {
    const baseItemInfo* record = GameData::getItemInfoFromMap(m_icon->getItem()->getUnitID());
    if (!record) return;
    DynamicExpandBox* page = DynamicExpandBox::create(kDefaultFrame);
    page->addLine(localName(*record), getColorByLevel(record->quality), kTitleSize);
    if (const std::string story = localText(record->quest_info); !text::isNone(story)) {
        page->addLine(story, kit::kTitleColor, 26, false, false, Align::Left);
    }
    page->caculateRect({kReadingWidth, 0});
    page->show();
    page->setAnchorPoint(anchor::kCenter);
    page->setPosition(getPosAt(0.5f, 0.5f));
    // The page is added to the running scene and not to this box, so it stays when removeSelf()
    // takes the box away.
    director().getRunningScene()->addChild(page, 0, tag::kReadingPanel);
    removeSelf();
}

void ItemBox::equipItem() {
    if (!m_icon->getItem()->isEquipment()) kit::report("itemType != ItemEquipment");
    if (!m_icon->getDragAgent().equipItemGO(m_icon)) return;
    CastleUIManager::sharedInstance()->removeCheckData();
    removeSelf();
}

void ItemBox::moveItem(EContainerType target) {
    ItemGOManager* items = ItemGOManager::getInstance();
    // A worn piece comes off the hero it was shown for, whom the sheet may have left or dismissed since.
    const bool isWorn = m_icon->getItem()->getContainerType() == ContainerHero;
    if (isWorn && !ItemGOManager::isWornBy(m_icon, m_hero)) return removeSelf();
    if (!items->hasEnoughSpace(target, m_icon.get())) return kit::toastMsg(ItemGOManager::fullMessageKey(target), 0.7f);
    // -1 names no particular slot. The hero is passed only for a worn piece, so that it is taken
    // off the right one.
    items->exchangeContainer(m_icon, target, -1, isWorn ? m_hero.get() : nullptr);
    CastleUIManager::sharedInstance()->removeCheckData();
    removeSelf();
    SoundPlayer::getInstance()->playAudio("chuanzhuangbei");
}

// --- Opening and using ---

void ItemBox::openItem() {
    switch (m_icon->getItem()->getItemType()) {
        case EnumItemType::Honour: return openRewardBox();
        case EnumItemType::Blessing: return useCharm();
        case EnumItemType::Book: return useExpBook();
        default: return kit::report("未处理c_open_button");
    }
}

void ItemBox::openRewardBox() {
    const ItemObject& box = *m_icon->getItem();
    DropsManager::Loot rewards;
    DropsManager::getHonourReward(box.getUnitID(), box.getLevel(), rewards);
    ItemGOManager* items = ItemGOManager::getInstance();
    // The rewards are drawn up by now. The box leaves its container before they go in, so the slot
    // it gives up is free for them.
    items->removeItemGO(m_icon, box.getContainerType(), true);
    for (ItemObject* reward : rewards) {
        if (grantReward(reward)) continue;
        kit::toastMsg("notEnoughSpace", 0.7f);
        break;
    }
    items->dispatchContentChangeEvent(ContainerBag);
    items->dispatchContentChangeEvent(ContainerWareHouse);
    removeSelf();
}

void ItemBox::useCharm() {
    for (const auto& [keyword, kind] : kCharms) {
        if (m_icon->getItem()->getEffectStr() != keyword) continue;
        // A refusal returns from the method, so the charm is kept and the box stays open. The unit
        // is spent only after the loop.
        if (const char* refusal = whyNotBlessed(kind)) return kit::toastMsg(refusal);
        BattleUIManager::sharedInstance()->blessHero(kind, 1, true);
    }
    useOneUnit(ContainerBag);
    removeSelf();
}

void ItemBox::useExpBook() {
    // The book goes to the hero on the open sheet, not to m_hero. Without a sheet the box closes;
    // a sheet without a hero gives a message and leaves it open.
    const HeroDetailDialog* sheet = CastleUIManager::sharedInstance()->getHeroDetailDialog();
    if (!sheet) return removeSelf();
    HeroData* reader = sheet->getHeroData();
    if (!reader) return kit::toastMsg("tempinvalid");
    reader->gainExp(exp_book::experienceIn(m_icon->getItem()->getUnitID()));
    PlayerManager::sharedInstance()->saveHero(reader);
    notifications().post(msg::kHeroDataChanged);
    useOneUnit(ContainerBag);
}

// With the last unit the box closes, and the result is false.
bool ItemBox::useOneUnit(EContainerType container) {
    ItemGOManager* items = ItemGOManager::getInstance();
    ItemGameObject* icon = m_icon;
    // While units remain nothing is announced here. The content event follows only when the last
    // one is gone.
    if (items->useItemGO(icon, container)) return true;
    items->dispatchContentChangeEvent(container);
    removeSelf();
    return false;
}
