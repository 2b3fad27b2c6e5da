/*
 * Fills a task's detail page and pays out its rewards. showDetail switches the page, then sets
 * texts, targets, reward strip and buttons from one task. A claim, whether from this page or from
 * a list row, runs through onGetRewardClicked: the items are stored first, because that step can
 * fail for want of room, then gold and water are paid, the new state is saved, and the change is
 * announced after a short delay. The claim handler reads its task from the pressed button, and the
 * reward popup reads its item from the pressed cell.
 */
#include "app/SoundPlayer.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "config/ids/Items.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/EquipmentObject.h"
#include "model/ItemGOManager.h"
#include "player/PlayerManager.h"
#include "tasks/TaskDialog.h"
#include "tasks/TaskManager.h"
#include "ui/CastleUIManager.h"
#include "ui/PageExpander.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Also compared with the sender's name in onGetRewardClicked, to tell a claim on this page from
// one in a list row.
constexpr char kCollectButton[] = "LC_btn_get_reward_detail";
constexpr char kCellFrame[] = "rarity_common.png";
constexpr int kTargetSlots = 3;
constexpr int kCellsInView = 4;
constexpr int kCornerFontSize = 22;
constexpr float kCellGap = 8;
constexpr int kTitleWidth = 540;
// The layout's size, which the title is measured in too.
constexpr float kTitleFontSize = 34;
// Lets a new claim stop the pending refresh of the one before. Another action run on the dialog
// with this tag would be stopped too.
constexpr int kRefreshActionTag = 10123;
constexpr float kRowSlideSeconds = 0.3f;
constexpr float kRefreshDelay = 0.5f;

// A kill task's ids are looked up among the units, those of other tasks among the items. An id
// that its table lacks gives an empty name.
std::string targetPicture(const TaskObject& task, int targetId) {
    if (task.getTaskType() == TaskObject::TYPE_KILL) {
        const actorConfigInfo* unit = GameData::getActorInfoFromMap(targetId);
        return unit ? unit->head_icon : "";
    }
    const baseItemInfo* item = GameData::getItemInfoFromMap(targetId);
    return item ? item->texture_file : "";
}

// Null for an id that the tables lack.
ItemObject* makeReward(int id, int value) {
    if (isEquipmentReward(id)) {
        return GameData::getWeaponryInfoFromMapByID(id, IQAny) ? EquipmentObject::create(id, value) : nullptr;
    }
    ItemObject* reward = GameData::getItemInfoFromMap(id) ? ItemObject::create(id, 1) : nullptr;
    if (!reward) return nullptr;
    // One number serves as level or as count: 3 means a level 3 Honour item, but three pieces of
    // anything else here. The type can be read only from the created item, so it starts with a
    // count of 1.
    if (reward->getItemType() == EnumItemType::Honour) {
        reward->setLevel(value);
    } else {
        reward->setCount(value);
    }
    return reward;
}

// Decides whether a reward's number is drawn as a level. kGiftPack is excepted by its id, so its
// number is drawn as an amount and a 0 is not raised to 1.
bool hasLevel(int id) {
    return isEquipmentReward(id) || (ItemObject::getItemType(id) == EnumItemType::Honour && id != item::kGiftPack);
}

// Has the frame's size but draws nothing. It is the base of a filled cell and also pads a short
// strip; without a user object, a press on it only closes the item popup.
Panel* makeEmptyCell() {
    Panel* cell = Panel::create(kit::sprite(kCellFrame)->getContentSize());
    cell->setTouchEnabled(true);
    return cell;
}

// The strip shows money, packs and equipment. Null for anything else.
Panel* makeRewardCell(int id, int value) {
    // Levels are shown from 1 up, so a 0 is reported and raised before the item and its label are
    // made from it.
    if (value == 0 && hasLevel(id)) {
        kit::report("initNewListDetailRewards level == 1");
        value = 1;
    }
    ItemObject* reward = makeReward(id, value);
    using enum EnumItemType;
    if (!reward || !isAnyOf(reward->getItemType(), Resource, Honour, Equipment)) return nullptr;

    Panel* cell = makeEmptyCell();
    // selectedEquipItemEvent reads the item back from here when the cell is pressed.
    cell->setUserObject(reward);
    Sprite* frame = kit::sprite(kCellFrame);
    Sprite* picture = kit::sprite(reward->getTextureFile());
    for (Sprite* sprite : {frame, picture}) sprite->setPosition(cell->getContentSize().center());
    cell->addChild(frame, 5, "bg");
    cell->addChild(picture, 6, "item");

    // An amount of 1 leaves the corner blank. A levelled reward then passes the label to
    // setIconLevel whatever its value, so level 1 is handled there as well.
    Label* label = kit::outlinedLabel(value > 1 ? kit::grouped(value) : "", kCornerFontSize, colors::kWhite, 2);
    if (hasLevel(id)) kit::setIconLevel(label, value, kCornerFontSize, frame->getContentSize().width);
    label->setAnchorPoint(anchor::kBottomRight);
    label->setPosition(cell->getContentSize().width - 6, 2);
    cell->addChild(label, 7);
    return cell;
}

// Gives 0 for a reward the task doesn't have, so that grantRewards needs just one test for both
// cases.
int amountOf(const TaskObject& task, int id) {
    const auto found = task.getRewards().find(id);
    return found == task.getRewards().end() ? 0 : found->second;
}

}  // namespace

void TaskDialog::showDetail(TaskObject* task) {
    showPage(Page::Detail);
    initListDetailTexts(*task);
    initListDetailConditions(task);
    initNewListDetailRewards(*task);
    initListDetailGetRewardButton(task);
}

void TaskDialog::hideListDetailDialog() {
    showPage(Page::List);
    hidePopups();
}

void TaskDialog::initListDetailTexts(const TaskObject& task) {
    kit::setFittedName(require("lc_detail_title"), task.getTaskName(), kTitleWidth, kTitleFontSize);
    setText("lc_task_description", task.getDescription());
}

void TaskDialog::initListDetailConditions(TaskObject* task) {
    auto target = task->getTargets().begin();
    for (int slot = 1; slot <= kTargetSlots; ++slot) {
        Button* button = require<Button>(formatText("task_icon_%02d", slot));
        Text* progress = require<Text>(formatText("finish_text_%02d", slot));
        // Targets fill the slots in order. With two targets, slot 3 is unused: its text is hidden,
        // and the id 0 hides its button.
        const bool isUsed = target != task->getTargets().end();
        progress->setVisible(isUsed);
        bindTargetButton(*button, task, isUsed ? target->first : 0);
        if (!isUsed) continue;

        // The iterator moves on only for a used slot, so it stays at the end for the remaining
        // ones.
        const auto [id, needed] = *target++;
        const std::string picture = targetPicture(*task, id);
        button->loadTextures(picture, picture, picture);
        kit::setText(progress, formatText("%d/%d", task->getAcquireCount(id), needed));
    }
}

void TaskDialog::initNewListDetailRewards(const TaskObject& task) {
    m_rewardList->onItem([this](ListEvent event) { selectedEquipItemEvent(event); });
    // Scrolling moves the cell away from under its popup, so the popup is closed.
    m_rewardList->addEventMoveListener([](ListEvent) { CastleUIManager::sharedInstance()->hideItemGODetail(); });
    m_rewardList->setIsSpecialLogic(true);
    m_rewardList->setItemsMargin(kCellGap);
    m_rewardList->removeAllItems();

    // Starting one gap below zero cancels the gap added with the first cell. Two cells 80 wide
    // give -8 + 88 + 88 = 168, the cells and the one gap between them.
    float width = -kCellGap;
    for (const auto& [id, value] : task.getRewards()) {
        if (Panel* cell = makeRewardCell(id, value)) {
            m_rewardList->pushBackCustomItem(cell);
            width += cell->getContentSize().width + kCellGap;
        }
    }
    // A strip longer than the view scrolls from wherever the last one stood.
    const auto cells = static_cast<int>(m_rewardList->getItemCount());
    // Centres a short strip by moving the whole list. In a view 400 wide, cells taking 168 shift
    // it by (400 - 168) / 2 = 116. The shift starts from the stored origin, so that shifts don't
    // add up from task to task, and the cells are counted before the padding goes in.
    if (cells < kCellsInView) {
        m_rewardList->setPosition(m_rewardListOrigin + Vec2((m_rewardList->getContentSize().width - width) / 2, 0));
    } else if (cells == kCellsInView) {
        // Takes back the shift that a shorter strip may have left.
        m_rewardList->setPosition(m_rewardListOrigin);
    }
    while (m_rewardList->getItemCount() < kCellsInView) m_rewardList->pushBackCustomItem(makeEmptyCell());
}

void TaskDialog::selectedEquipItemEvent(ListEvent event) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    const Widget* cell = m_rewardList->getItem(m_rewardList->getCurSelectedIndex());
    ItemObject* reward = cell ? cell->getUserObject<ItemObject>() : nullptr;
    // Anything but a press on a filled cell closes the popup: another event, a padding cell or no
    // selected cell.
    if (event != ListEvent::ItemPressed || !reward) return ui->hideItemGODetail();
    ui->showItemGODetail(ItemGameObject::create(reward), cell->getWorldBox().center());
}

// Runs again after a claim, as both buttons depend on the task's state. The read button needs a
// finished task with a story; otherwise it gets the id 0 and is hidden.
void TaskDialog::initListDetailGetRewardButton(TaskObject* task) {
    initCollectButton(*require<Button>(kCollectButton), task);
    const bool isFinished = isAnyOf(task->getTaskState(), TaskObject::STATE_COMPLETED, TaskObject::STATE_REWARDED);
    bindTargetButton(*require<Widget>("Btn_detail_read"), task, isFinished ? isShowReadBtn(task) : 0);
}

void TaskDialog::onGetRewardClicked(Widget* sender) {
    auto* task = sender->getUserObject<TaskObject>();
    // The task's other button stays up until the list is refilled.
    if (task->getTaskState() != TaskObject::STATE_COMPLETED) return;
    SoundPlayer::getInstance()->playAudio("checkquest");
    // On failure the task is still STATE_COMPLETED, so it can be claimed again once there is room.
    if (!grantRewards(*task)) return;
    // The state is what turns away a second claim, so it changes right after the payout and is
    // saved at once.
    task->setTaskState(TaskObject::STATE_REWARDED);
    task->saveDB();
    TaskManager::getInstance()->loadTaskModel()->sortTask();
    CastleUIManager::sharedInstance()->checkTaskStatus();

    float wait = kRefreshDelay;
    if (sender->getName() == kCollectButton) {
        initListDetailGetRewardButton(task);
        CastleUIManager::hideMsgBubbleOn(this);
    } else {
        auto& row = dynamic_cast<Widget&>(*sender->getParent());
        initGetRewardButton(row, task);
        const Vec2 aside{row.getContentSize().width, 0};
        // The row slides out by its own width, waits, and jumps back, so that the widget stands in
        // its place again for the refilled list.
        row.runAction(
            act::sequence(act::moveBy(kRowSlideSeconds, aside), act::delay(kRefreshDelay), act::moveBy(0, -aside)));
        // A row's refresh comes after 0.5 + 0.3 = 0.8 seconds, when the slide and the pause after
        // it are over.
        wait += kRowSlideSeconds;
    }
    // Two quick claims share one refresh, timed from the later one. Otherwise the first would
    // refill the list while the second row is still sliding.
    stopActionByTag(kRefreshActionTag);
    runAction(act::callAfter(wait, TaskManager::dispatchContentChangeEvent), kRefreshActionTag);
}

bool TaskDialog::grantRewards(const TaskObject& task) {
    ItemIcons icons;
    for (const auto& [id, value] : task.getRewards()) {
        // Gold and water take no space in a container. They are left out of the icons and paid
        // below.
        if (id == item::kGold || id == item::kWater) continue;
        if (ItemGameObject* icon = ItemGameObject::create(makeReward(id, value))) icons.emplace_back(icon);
    }
    // Comes before any payment, so a claim that finds no room pays nothing at all.
    if (!storeRewardItems(icons)) return false;

    CastleUIManager* ui = CastleUIManager::sharedInstance();
    PlayerManager* player = PlayerManager::sharedInstance();
    if (const int gold = amountOf(task, item::kGold); gold > 0) {
        player->gainGold(gold);
        ui->showResItemMsginfo(item::kGold, gold, winSize().center());
    }
    if (const int water = amountOf(task, item::kWater); water > 0) {
        player->addResource(enumResourceType::Water, water);
        ui->showResItemMsginfo(item::kWater, water, winSize().center());
    }
    return true;
}

// Puts all the rewards into one container, the bag if they fit and else the warehouse, and never
// splits them. If neither has room, nothing is stored and the result is false.
bool TaskDialog::storeRewardItems(const ItemIcons& icons) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    ItemGOManager* items = ItemGOManager::getInstance();
    for (const EContainerType container : {ContainerBag, ContainerWareHouse}) {
        // Tests the whole set before the first item is added, so that storing doesn't stop
        // halfway.
        if (!items->hasEnoughSpace(container, icons)) continue;
        for (ItemGameObject* icon : icons) {
            // Announced first: topping up other stacks takes from its count.
            ui->showGainItemMsgInfo(icon, winSize().center());
            items->tryAddItemGO(icon, container);
        }
        if (container == ContainerWareHouse) kit::toastMsg("notEnoughSpaceAndEntranceHouse", 0.7f);
        return true;
    }
    // The toast is left out while another weak message is showing, but the confirm box opens
    // either way.
    if (!ui->isWeakMsgShowing()) kit::toastMsg("notEnoughSpaceWareHouse", 0.7f);
    m_pageExpander->showConfirmFull("sortOrExpand");
    return false;
}
