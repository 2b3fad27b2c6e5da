/*
 * Decides what the run gives or takes, shows it and hands it over. settleRewards has to run first:
 * it fills the lists that loadRewards shows and sets m_hasGotReward, which decides whether the
 * main button collects or leaves. A press unpacks the rewards and tries to deliver them; if they
 * do not fit, the page expander lets the player make room and press again, or go with what fits.
 * That they were taken is stored, so a later visit does not offer them again.
 */
#include <algorithm>

#include "castle/ItemSupplies.h"
#include "castle/RewardStrip.h"
#include "castle/Services.h"
#include "castle/town/HubWidgets.h"
#include "castle/town/RewardText.h"
#include "config/Records.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/entry/SettlementScene.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "storage/KeyValueDAO.h"
#include "storage/SaveBatch.h"
#include "ui/MsgInfoBox.h"
#include "ui/PageExpander.h"

using namespace engine;
using namespace services;

namespace {

constexpr float kItemLossChance = 0.1f;
constexpr float kFarewellDelay = 2;

// "20105_12:13001_3:": a piece of equipment with its level, any other item with its count.
std::string encodeItems(const ItemIcons& icons) {
    // The closing colon leaves an empty entry at the end, which decodeItems skips. With no icons
    // the text is empty and comes back as an empty list.
    std::string list;
    for (const ItemGameObject* icon : icons) {
        const ItemObject& lost = *icon->getItem();
        list += formatText("%d_%d:", lost.getUnitID(), lost.isEquipment() ? lost.getLevel() : lost.getCount());
    }
    return list;
}

ItemIcons decodeItems(const std::string& list) {
    ItemIcons icons;
    for (const std::string& entry : text::splitNonEmpty(list, ":")) {
        const std::vector<int> pair = text::splitInts(entry, "_");
        // An entry that is not a pair, or whose id makes no item, is dropped and the rest are
        // still read.
        if (pair.size() != 2) continue;
        // The text does not say which kind an entry is, so the id decides whether the second
        // number is a level or a count.
        const bool isEquipment = reward_text::isEquipmentId(pair[0]);
        ItemObject* lost = isEquipment ? EquipmentObject::create(pair[0], pair[1]) : ItemObject::create(pair[0], 1);
        if (!lost) continue;
        if (!isEquipment) lost->setCount(pair[1]);
        icons.emplace_back(ItemGameObject::create(lost));
    }
    return icons;
}

void writeChange(Node* screen, const char* name, int change, const char* gainKey, const char* lossKey) {
    writeText(screen, name, formatText(kit::msgText(change > 0 ? gainKey : lossKey), kit::grouped(change)),
              kit::kTitleColor);
}

}  // namespace

void SettlementScene::settleRewards() {
    if (m_settleType == SETTLE_ALL_DEAD) {
        settleLostItems();
    } else {
        MapManager::loadRewardsByLevel(m_rewardItems, profile().getPlayinglevel());
    }
    // Rewards are loaded for a give-up or a retreat too, so that the screen can show what is
    // forfeited, but they count as taken at once and the button leads straight home.
    const bool nothingToGive = m_settleType != SETTLE_WIN || m_rewardItems.empty();
    if (nothingToGive || KeyValueDAO::loadIntValue(kHasGotRewardKey) != 0) markRewardTaken();
}

void SettlementScene::markRewardTaken() {
    m_hasGotReward = true;
    KeyValueDAO::saveIntValue(kHasGotRewardKey, 1);
}

// The loss is rolled once. On a later visit the list is read back just to be shown, since rolling
// again could take more from the inventory.
void SettlementScene::settleLostItems() {
    if (m_isNewSettle) {
        inventory().tryLoseItem(m_lostItemIcons, kItemLossChance);
        KeyValueDAO::saveValue(kLostItemsKey, encodeItems(m_lostItemIcons));
    } else {
        m_lostItemIcons = decodeItems(KeyValueDAO::loadValue(kLostItemsKey));
    }
}

void SettlementScene::loadRewards() {
    auto* strip = require<ListView>("rewardlist");
    for (ItemGameObject* lost : m_lostItemIcons) reward_strip::append(strip, lost);
    for (ItemObject* reward : m_rewardItems) reward_strip::append(strip, ItemGameObject::create(reward));
    setText("LC_reward_title", kit::mapText(m_settleType == SETTLE_ALL_DEAD ? "failLoseItem" : "passRewardItem"));

    // When the whole party died m_rewardItems was not loaded, so this stays false and the strip
    // shows the lost items alone.
    const bool forfeited = m_settleType != SETTLE_WIN && !m_rewardItems.empty();
    setShown("LC_give_up_no_reward", forfeited);
    setShown("give_up_bg", forfeited);
}

// Shows the change since the old amounts, not the purse itself: 1250 gold against an old 1000
// reads as a gain of 250.
void SettlementScene::loadItems() {
    writeChange(this, "gold_icon_text", profile().getGold() - profile().getOldGold(), "msg_5", "msg_6");
    writeChange(this, "water_icon_text", profile().getResource(enumResourceType::Water) - profile().getOldWater(),
                "msg_7", "msg_8");
    writeText(this, "text_costday_value", std::to_string(m_costDays), kit::kTitleColor);
}

void SettlementScene::createMainButton() {
    m_mainButton = hub::addBottomButton(this, "", [this] { onMainButtonClicked(); });
    refreshMainButton();
}

void SettlementScene::refreshMainButton() {
    m_mainButton->setTitleText(kit::msgText(m_hasGotReward ? "returnTown" : "getItems"));
    m_mainButton->loadTextureNormal(m_hasGotReward ? "btn_bottom_1.png" : "green_178x57.png");
    m_mainButton->loadTexturePressed(m_hasGotReward ? "btn_bottom_2.png" : "green_178x57_2.png");
}

void SettlementScene::createPageExpander() {
    m_pageExpander = PageExpander::create(ContainerBag);
    // Saying yes leaves the rewards untaken, so the main button still collects once there is room.
    m_pageExpander->setOnFullYesClick([](Object*) { ui().showBagInSettle(ContainerBag); });
    m_pageExpander->setOnFullNoClick([this](Object*) { onFullNoClicked(); });
}

void SettlementScene::onFullNoClicked() {
    if (m_hasGotReward) return;
    const SaveBatch batch;
    markRewardTaken();
    getRewardAsMoreAsPossible();
    // Hidden because m_hasGotReward is now true: a press during the delay would call gotoCastle,
    // and the timer would call it again.
    m_mainButton->setVisible(false);
    runAction(act::callAfter(kFarewellDelay, [this] { gotoCastle(); }));
}

void SettlementScene::onMainButtonClicked() {
    if (m_hasGotReward) return gotoCastle();
    unpackRewards();
    const SaveBatch batch;
    // When the delivery fails, the rewards stay unmarked and no gold or water is given, so the
    // next press tries again.
    if (!supplies::deliver(m_pendingItemIcons, 0.7f, rewardToastSpot()))
        return m_pageExpander->showConfirmFull("sortExpandOrGiveup");
    markRewardTaken();
    grantResources();
    refreshMainButton();
}

// A placeholder is rolled once and replaced in the list, so a press after making room hands out the same piece.
void SettlementScene::unpackRewards() {
    // New pieces are collected apart and added after the sweep, since the list must not grow while
    // erase_if walks it.
    DropsManager::Loot rolled;
    std::erase_if(m_rewardItems, [&](const ItemObject* reward) {
        if (reward->getItemType() != EnumItemType::RandomEquipment) return false;
        DropsManager::getRandomEquipmentByDiscovery(rolled, m_level->unlock_lv, reward->getQuality(),
                                                    enumDropFrom::DFSettlement, 0);
        return true;
    });
    m_rewardItems.insert(m_rewardItems.end(), rolled.begin(), rolled.end());

    // Counted from zero on each press; a reward of 100 gold would otherwise stand at 200 after a
    // second try.
    m_rewardGold = m_rewardWater = 0;
    m_pendingItemIcons.clear();
    for (ItemObject* reward : m_rewardItems) {
        if (reward->getItemType() != EnumItemType::Resource) {
            m_pendingItemIcons.emplace_back(ItemGameObject::create(reward));
        } else if (reward->getUnitID() == item::kGold) {
            m_rewardGold += reward->getCount();
        } else if (reward->getUnitID() == item::kWater) {
            m_rewardWater += reward->getCount();
        }
    }
}

// The player chose to leave with what fits: the piece that the bag turns away is named and left behind, and the
// warehouse takes the next ones until it turns one away too.
void SettlementScene::getRewardAsMoreAsPossible() {
    for (const EContainerType container : {ContainerBag, ContainerWareHouse}) {
        // Pieces go from the back of the list. With five pending and room for two in the bag, the
        // bag takes two and turns away the third, and the warehouse starts with the fourth.
        while (!m_pendingItemIcons.empty()) {
            ItemGameObject* icon = m_pendingItemIcons.back();
            MsgInfoBox* toast = CastleUIManager::getGainItemMsg(icon);
            const bool placed = inventory().tryAddItemGO(icon, container) >= 0;
            ui().queueToast(toast, rewardToastSpot());
            m_pendingItemIcons.pop_back();
            if (!placed) break;
        }
    }
    inventory().dispatchContentChangeEvent(ContainerBag);
    grantResources();
}

// The toasts set out just above the outcome's plate and stack up over the emblem.
Vec2 SettlementScene::rewardToastSpot() {
    constexpr float kHalfToast = 30;
    constexpr float kGap = 8;
    const Node* title = require("title_bg");
    const Vec2 middle = title->getParent()->convertToWorldSpace(title->getPosition());
    float plateTop = middle.y;
    for (const Node* part : title->getChildren()) {
        if (part->getName() != "icon") plateTop = std::max(plateTop, part->getWorldBox().maxY());
    }
    // The half height leaves room for the toast's lower half: a plate ending at 600 gives 600 + 8
    // + 30 = 638.
    return {middle.x, plateTop + kGap + kHalfToast};
}

// The totals beside the purse then count what was just handed out as well.
void SettlementScene::grantResources() {
    // Relies on the totals from the latest unpackRewards; a total of 0 raises no toast.
    if (m_rewardGold > 0) {
        profile().gainGold(m_rewardGold);
        ui().showResItemMsginfo(item::kGold, m_rewardGold, rewardToastSpot());
    }
    if (m_rewardWater > 0) {
        profile().addResource(enumResourceType::Water, m_rewardWater);
        ui().showResItemMsginfo(item::kWater, m_rewardWater, rewardToastSpot());
    }
    loadItems();
}
