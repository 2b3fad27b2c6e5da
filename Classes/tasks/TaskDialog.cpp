/*
 * Shows the tasks in two lists, main line and bounties, and switches between a list page, a detail
 * page and a story page. initDialog() binds the widgets, onDialogShowed() starts on the main line,
 * and showTab() changes the list and calls refresh(), which fills the rows from the TaskManager's
 * model. Each row and its buttons carry their task as user object, and the handlers read it back
 * from there. m_isBranchLine decides which tasks are listed, so it must be set before refresh().
 * m_lastTouch, kept by the listener from addEvents(), tells a tap on a row from a tap on its
 * button.
 */
#include "tasks/TaskDialog.h"

#include <cmath>

#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/map/DungeonEnums.h"
#include "player/PlayerManager.h"
#include "tasks/TaskManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/PageExpander.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kMainTab[] = "LC_btn_meanLine";
constexpr char kBranchTab[] = "LC_btn_branchLine";
constexpr char kMoreAbove[] = "btn_List_Up";
constexpr char kMoreBelow[] = "btn_List_Down";
constexpr char kCollectButton[] = "LC_btn_get_reward";
constexpr int kRowsInView = 4;
constexpr int kNameWidth = 500;
constexpr float kNameFontSize = 28;
constexpr int kRedPointTag = 100;
constexpr float kTapSlack = 20;
constexpr Color kDetailGrey{150, 150, 150};

// The story levels, the jail and the tower each number their difficulties in their own way.
constexpr std::pair<int, const char*> kDifficultyUpTo[] = {
    {36, nullptr},       {72, "nightmare"}, {999, "hell"},   {1099, nullptr},
    {1199, "nightmare"}, {3000, "hell"},    {3001, nullptr}, {3002, "nightmare"},
};

// Takes the first entry whose bound is not below the level, so the table must stay in ascending
// order. Level 36 gives no word, 37 gives "nightmare" and 73 gives "hell"; 1099 again gives none.
// A level above the last bound, such as 3003, falls through to "hell".
std::string difficultyWord(int level) {
    for (const auto& [last, key] : kDifficultyUpTo) {
        if (level <= last) return key ? kit::msgText(key) : "";
    }
    return kit::msgText("hell");
}

bool isFinished(const TaskObject& task) {
    return isAnyOf(task.getTaskState(), TaskObject::STATE_COMPLETED, TaskObject::STATE_REWARDED);
}

// Only bounties can lapse here; a main task is never shown as overdue.
bool hasLapsed(const TaskObject& task) {
    return task.isWanted() && task.isExpired();
}

struct Status {
    const char* key;
    Color color;
};

// The order of the tests matters: a bounty finished in time still reads as complete after its last
// day, because isFinished() is asked before hasLapsed(). A main task that is not finished always
// reads as running.
Status statusOf(const TaskObject& task) {
    if (isFinished(task)) return {"taskStatus_complete", kit::kYellow};
    if (hasLapsed(task)) return {"taskStatus_overdeadly", colors::kRed};
    if (task.isWanted() && task.getTaskState() != TaskObject::STATE_ACCEPTED) {
        return {"taskStatus_wait_accept", kit::kYellow};
    }
    return {"taskStatus_running", kit::kGreen};
}

// Returns the field so that the caller can go on to place it or set its visibility.
Text* writeIn(const Widget& row, const char* name, const std::string& words, Color color) {
    Text* field = row.require<Text>(name);
    field->setTextColor(color);
    kit::setText(field, words);
    return field;
}

// The last day itself already counts as over: with an expiry on day 10, day 8 shows 2 days left
// and day 10 shows the overdue text without a number. Both fields are hidden for a main task, but
// they are still written, since a row may have shown a bounty before.
void showTerm(const Widget& row, const TaskObject& task) {
    const int daysLeft = task.getExpiredDay() - PlayerManager::sharedInstance()->getDay();
    const bool isOver = daysLeft < 1;
    writeIn(row, "expire", std::to_string(daysLeft), colors::kYellow)->setVisible(task.isWanted() && !isOver);
    writeIn(row, "lc_expire_desc", kit::uiText(isOver ? "overDeadline" : "willOver"),
            isOver ? colors::kRed : colors::kYellow)
        ->setVisible(task.isWanted());
}

}  // namespace

TaskDialog* TaskDialog::create() {
    return make<TaskDialog>("TaskDialog.csb");
}

TaskDialog* TaskDialog::createTask() {
    TaskDialog* dialog = create();
    if (!dialog) return nullptr;
    // The anchor has to count for the centre point set next to take effect on the position.
    dialog->setAnchorIgnored(false);
    dialog->setAnchorPoint(anchor::kCenter);
    dialog->setPosition(winSize().at({0.5f, 0.53f}));
    return dialog;
}

void TaskDialog::initDialog() {
    setUIPos(winSize().center(), anchor::kCenter, 1);
    m_listWidget = require("list_widget");
    m_listDetailWidget = require("list_detail_widget");
    m_questItemDetail = require("quest_item_detail");
    m_rowTemplate = require<Widget>("default_layout");
    // The template is never shown itself; matchRowCount() makes each row visible as it adds it.
    m_rowTemplate->setVisible(false);
    m_mainTaskList = require<ListView>("main_task_list");
    m_branchTaskList = require<ListView>("branch_task_list");
    for (ListView* list : {m_mainTaskList, m_branchTaskList}) {
        list->setItemsMargin(8);
        list->setItemModel(m_rowTemplate);
        list->onScroll([this](ScrollEvent event) { scrollEvent(event); });
        list->onItem([this](ListEvent event) { selectedItemEvent(event); });
    }
    m_rewardList = require<ListView>("equip_list");
    m_rewardListOrigin = m_rewardList->getPosition();
    initBtn();
    showPage(Page::List);
    setText("lc_title", kit::uiText("mainTask"));

    // onDialogHided() takes this listener away again.
    events().listen(this, event::kTaskContentChange, [this](Event&) { onContentChanged(); });
    TaskManager* tasks = TaskManager::getInstance();
    tasks->loadTaskData();
    // The point tells of new bounties while the main line is open; refresh() removes it once the
    // branch line is shown.
    setRedPointOnButton(tasks->getHasNewWanted(), require(kBranchTab));
}

void TaskDialog::initBtn() {
    onClick("btn_Back", [this] { hideListDetailDialog(); });
    onClick("btn_Back_Detail", [this] { backToListDetailDialog(); });
    onClick("Button_left", [this] { frontOrBackPage(false); });
    onClick("Button_right", [this] { frontOrBackPage(true); });
    onClick(kMainTab, [this] { onClickMainLine(); })->setHighlighted(true);
    onClick(kBranchTab, [this] { onClickBranchLine(); });
}

void TaskDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    // The expander is made at the first showing and kept for later ones.
    if (!m_pageExpander) {
        m_pageExpander = PageExpander::create(ContainerBag);
        m_pageExpander->setOnFullYesClick(
            [](Object*) { CastleUIManager::sharedInstance()->showBagInSettle(ContainerBag); });
    }
    onClickMainLine();
}

void TaskDialog::onDialogHided() {
    agentClosed();
    events().remove(this, event::kTaskContentChange);
    CastleUIManager::sharedInstance()->onFocusDialogClosed(tag::kTaskButton);
}

// The three pages exclude each other, so every change of page should go through here to keep
// m_page and the visible widget in agreement.
void TaskDialog::showPage(Page page) {
    m_page = page;
    m_listWidget->setVisible(page == Page::List);
    m_listDetailWidget->setVisible(page == Page::Detail);
    m_questItemDetail->setVisible(page == Page::Story);
}

void TaskDialog::showTab(bool branchLine) {
    m_isBranchLine = branchLine;
    require<Widget>(kMainTab)->setHighlighted(!branchLine);
    require<Widget>(kBranchTab)->setHighlighted(branchLine);
    setText("lc_title", kit::uiText(branchLine ? "wantedTask" : "mainTask"));
    // The note on how to unlock bounties appears only on their tab, and only below the discovery
    // level that opens them.
    setShown("LC_unlock_wanted_task_info",
             branchLine && PlayerManager::sharedInstance()->getDiscoveryLv() < kWantedUnlockLevel);
    refresh();
}

void TaskDialog::refresh() {
    TaskManager* manager = TaskManager::getInstance();
    m_mainTaskList->setVisible(!m_isBranchLine);
    m_branchTaskList->setVisible(m_isBranchLine);
    // Opening a tab marks its own news as seen and leaves the other tab's flag as it was.
    // checkTaskStatus() is called after that, so it finds the flags already cleared.
    if (m_isBranchLine) {
        manager->setHasNewWanted(false);
        setRedPointOnButton(false, require(kBranchTab));
    } else {
        manager->setHasNewTask(false);
    }
    CastleUIManager::sharedInstance()->checkTaskStatus();

    // This is a copy of the model's list, so the filter below removes nothing from the container.
    TaskList tasks = manager->loadTaskModel()->getTasks();
    std::erase_if(tasks, [this](const TaskObject* task) { return task->isWanted() != m_isBranchLine; });
    ListView& list = *shownList();
    matchRowCount(list, static_cast<int>(tasks.size()));
    // Rows are reused between refreshes and may have belonged to another task, so the init methods
    // must set everything that depends on the task, including what is to be hidden.
    for (int index = 0; TaskObject * task : tasks) {
        Widget& row = *list.getItem(index++);
        row.setUserObject(task);
        initBgView(row, *task);
        initTexts(row, *task);
        initGetRewardButton(row, task);
    }
    list.scrollToTop();
    setShown(kMoreAbove, false);
    setShown(kMoreBelow, list.getItemCount() > kRowsInView);
}

// Adds or removes rows at the end only and keeps the others. With 6 rows and 4 tasks, the last two
// go; with 4 rows and 6 tasks, two copies of the item model are added.
void TaskDialog::matchRowCount(ListView& list, int count) {
    while (list.getItemCount() > count) list.removeItem(list.getItemCount() - 1);
    while (list.getItemCount() < count) list.pushBackDefaultItem()->setVisible(true);
}

void TaskDialog::initBgView(Widget& row, const TaskObject& task) {
    // Finished is tested before lapsed, as in statusOf(), so that picture and status text agree.
    const char* picture = isFinished(task)  ? "renwudiban_wancheng.png"
                          : hasLapsed(task) ? "renwudiban_jieshu.png"
                                            : "renwudiban_jinxing.png";
    row.require<ImageView>("bg")->loadTexture(picture);
}

void TaskDialog::initTexts(Widget& row, const TaskObject& task) {
    Text* name = writeIn(row, "lc_task_name", task.getName(), kit::kTitleColor);
    // The name gets its final size before the status is placed, because the status stands 20 to
    // the right of it.
    kit::setFittedName(name, task.getName(), kNameWidth, kNameFontSize);
    const Status status = statusOf(task);
    kit::placeRightOf(writeIn(row, "lc_task_status", kit::uiText(status.key), status.color), name, 20);
    kit::keepValuesClear(
        {{row.require("LC_recommend"), writeIn(row, "recommend", std::to_string(task.getRecommendLv()), kDetailGrey)}});
    writeIn(row, "lc_text_target",
            kit::labelled(kit::uiText("targetZone"), getTargetZoneStr(&task, kit::uiText("listSeparator"))),
            kDetailGrey);
    showTerm(row, task);
}

// A level without a dungeon entrance is left out, and joining at the end keeps it from leaving a
// stray separator. The result is empty when no level has one.
std::string TaskDialog::getTargetZoneStr(const TaskObject* task, const std::string& separator) {
    std::vector<std::string> names;
    for (const int level : task->getTargetLevels()) {
        if (const baseLevelInfo* entrance = GameData::getDungeonEntranceFloor(level)) {
            names.push_back(localName(*entrance) + difficultyWord(level));
        }
    }
    return text::join(names, separator);
}

// Decides what stands at the button's place. A new task still in its term shows accept; a rewarded
// one shows the read button if it has a story item, and otherwise the completed picture;
// everything else shows collect, which is grey until the task is completed. A new task whose term
// is over therefore gets the grey collect button.
void TaskDialog::initGetRewardButton(Widget& row, TaskObject* task) {
    const bool isRewarded = task->getTaskState() == TaskObject::STATE_REWARDED;
    const bool isOnOffer = task->getTaskState() == TaskObject::STATE_NEW && !task->isExpired();
    const int storyItem = isRewarded ? isShowReadBtn(task) : 0;

    Button* collect = row.require<Button>(kCollectButton);
    initCollectButton(*collect, task);
    // This must follow initCollectButton(), which shows the button for any task not yet rewarded,
    // including one that is still on offer.
    collect->setVisible(!isRewarded && !isOnOffer);

    Button* accept = row.require<Button>("LC_btn_accept");
    accept->setVisible(isOnOffer);
    accept->setUserObject(task);
    accept->onClick([this](Widget* sender) { onAcceptQuestClicked(sender); });

    bindTargetButton(*row.require<Widget>("Btn_read"), task, storyItem);
    row.require("img_completed")->setVisible(isRewarded && storyItem == 0);
}

// The button can be pressed only in the completed state. Before that it stays visible but dull,
// and after the reward it is hidden.
void TaskDialog::initCollectButton(Button& button, TaskObject* task) {
    const bool isDue = task->getTaskState() == TaskObject::STATE_COMPLETED;
    button.setVisible(task->getTaskState() != TaskObject::STATE_REWARDED);
    button.setTouchEnabled(isDue);
    button.setBright(isDue);
    button.setTitleColor(isDue ? colors::kWhite : colors::kGray);
    button.setUserObject(task);
    button.onClick([this](Widget* sender) { onGetRewardClicked(sender); });
}

void TaskDialog::onAcceptQuestClicked(Widget* sender) {
    SoundPlayer::getInstance()->playAudio("deep_click");
    auto* task = sender->getUserObject<TaskObject>();
    task->setTaskState(TaskObject::STATE_ACCEPTED);
    task->saveDB();
    // Filling the rows again replaces the accept button with the grey collect button and changes
    // the status to running.
    refresh();
}

// The event tells only that a row was tapped, so the place of the tap comes from m_lastTouch.
// Testing the collect button's area alone covers the accept and read buttons too.
void TaskDialog::selectedItemEvent(ListEvent event) {
    const Widget* row = shownList()->getItem(shownList()->getCurSelectedIndex());
    if (event != ListEvent::ItemTapped || !row) return;
    // The row's three buttons share one place.
    if (row->require(kCollectButton)->containsWorldPoint(m_lastTouch)) return;
    showDetail(row->getUserObject<TaskObject>());
}

void TaskDialog::scrollEvent(ScrollEvent event) {
    const bool isLong = shownList()->getItemCount() >= kRowsInView;
    if (event == ScrollEvent::Scrolling) CastleUIManager::hideMsgBubbleOn(this);
    if (!isAnyOf(event, ScrollEvent::ReachedTop, ScrollEvent::ReachedBottom)) return;
    // At either end only the arrow pointing back into the list is shown: the upper one at the
    // bottom, the lower one at the top.
    setShown(kMoreAbove, isLong && event == ScrollEvent::ReachedBottom);
    setShown(kMoreBelow, isLong && event == ScrollEvent::ReachedTop);
}

void TaskDialog::setRedPointOnButton(bool on, Node* button) {
    // Removing the old point first keeps repeated calls from stacking several on one button.
    button->removeChildByTag(kRedPointTag);
    if (!on) return;
    Sprite* point = kit::sprite("redpoint.png");
    point->setPosition(button->getContentSize().at(anchor::kTopRight));
    button->addChild(point, 1, kRedPointTag);
}

void TaskDialog::addEvents() {
    BaseDialog::addEvents();
    // Rows and buttons keep their touches to themselves, so these are watched from in front of them.
    const auto note = [this](const Touch& touch) { m_lastTouch = touch.location; };
    addTouchListener({.began =
                          [note](const Touch& touch) {
                              // Returning true claims the touch, so that the moved and ended
                              // callbacks follow for it.
                              note(touch);
                              return true;
                          },
                      .moved = note,
                      .ended = [this](const Touch& touch) { noteDrag(touch); },
                      .priority = -1});
}

// A drag of a row's height in all means that there is more to see on the side that it came from.
void TaskDialog::noteDrag(const Touch& touch) {
    m_lastTouch = touch.location;
    // A drag that began outside the dialog does not count, nor does one in a list that fits into
    // the view.
    if (!isContainPos(touch.start) || shownList()->getItemCount() <= kRowsInView) return;
    const float rise = std::trunc(touch.location.y - touch.start.y);
    // Each direction has its own sum, which lasts from one drag to the next. With a row 100 high,
    // upward drags of 60 and 50 make 110, so the second one shows the arrow and sets the sum back
    // to 0.
    float& distance = rise > 0 ? m_dragUpDistance : m_dragDownDistance;
    distance += std::abs(rise);
    if (distance < m_rowTemplate->getBoundingBox().size.height) return;
    distance = 0;
    setShown(rise > 0 ? kMoreAbove : kMoreBelow, true);
}

bool TaskDialog::onTouchBegan(const Touch& touch) {
    // A touch that the base dialog takes leaves the item detail open; any other closes it and is
    // passed on.
    if (BaseDialog::onTouchBegan(touch)) return true;
    CastleUIManager::sharedInstance()->hideItemGODetail();
    return false;
}

void TaskDialog::onTouchMoved(const Touch& touch) {
    // A finger that wavers by up to 20 during a tap does not close the popups.
    if (touch.location.distance(touch.start) > kTapSlack) hidePopups();
}

void TaskDialog::hidePopups() {
    CastleUIManager::sharedInstance()->hideItemGODetail();
    CastleUIManager::hideMsgBubbleOn(this);
}

// A touch outside goes back one step: the list page closes the dialog and the detail page returns
// to the list. On the story page it does nothing, so that page is left by its own button.
void TaskDialog::onModalTouched() {
    if (m_page == Page::List) {
        hideDialog(true);
    } else if (m_page == Page::Detail) {
        showPage(Page::List);
    }
}
