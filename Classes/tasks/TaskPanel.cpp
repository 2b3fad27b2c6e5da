/*
 * Shows the kill tasks that count in the level being played, as a full list and as a small tab
 * that stands in for it. A change of task content refills both lists through the same filter.
 * Unless locked, a timer slides the list out to the left and then shows the tab; a touch on the
 * tab brings the list back and starts the timer again. The tutorial layout has neither lock button
 * nor tab, so there the list stays put.
 */
#include "tasks/TaskPanel.h"

#include <algorithm>

#include "app/CSBCreator.h"
#include "app/Messages.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "dungeon/map/MapManager.h"
#include "player/PlayerManager.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialNode.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Used as the name of a node in the layout, not as text to show.
constexpr char kTitle[] = "LC_Text_current_mission";
// Scheduling and cancelling must use the same name, or locking would leave the timer running.
constexpr char kSlideOutTimer[] = "slideOut";
constexpr int kConditionTag = 100;
constexpr int kNameWidth = 175;
constexpr float kGap = 10;
constexpr float kSlideSeconds = 0.2f;
constexpr float kStaySeconds = 5;

bool isLocked() {
    return PlayerManager::sharedInstance()->getTaskLockFlag() == 1;
}

// A quest is listed as new, accepted or completed, a bounty only once accepted. Passing true keeps
// a completed bounty in view until it is rewarded.
bool isListed(const TaskObject& task) {
    if (task.getTaskType() != TaskObject::TYPE_KILL) return false;
    if (isAnyOf(task.getTaskState(), TaskObject::STATE_NONE, TaskObject::STATE_REWARDED)) return false;
    const int level = PlayerManager::sharedInstance()->getPlayinglevel();
    return task.isWanted() ? task.isAvailableWanted(level, true) : task.inTargetLevel(level);
}

// Returns the text after it has been filled, so that callers can lay out the row by its final
// size. Totals over all targets are shown: 3 of 5 reads "3/5 " in red.
Text* showProgress(const Widget& row, const TaskObject& task) {
    const int acquired = task.getTotalAcquireCount();
    const int needed = task.getTotalNeedCount();
    const bool isMet = acquired == needed;
    Text* goal = row.require<Text>("task_goal");
    goal->setTextColor(isMet ? colors::kGreen : colors::kRed);
    kit::setText(goal, isMet ? kit::mapText("task_completed") : formatText("%d/%d ", acquired, needed));
    return goal;
}

}  // namespace

TaskPanel* TaskPanel::create() {
    return make<TaskPanel>();
}

bool TaskPanel::init() {
    const bool inTutorial = MapManager::getInstance()->getMapMode() == enumMapMode::Tutorial;
    m_panel = CSBCreator::create(inTutorial ? "TaskPanel_Tutorial.csb" : "TaskPanel2.csb");
    if (!m_panel) return false;
    setAnchorIgnored(false);
    addChild(m_panel);
    setContentSize(m_panel->getContentSize());
    // Has to come before the first fill, which writes to the tab as well, and after the size is
    // set, since the tab's size then replaces the panel's.
    if (!inTutorial) loadLockAndTab();

    onContentChanged();
    events().listen(this, event::kTaskContentChange, [this](Event&) { onContentChanged(); });
    scheduleOnce("listen", 0.1f, [this] { listenForTouches(true); });
    return true;
}

void TaskPanel::loadLockAndTab() {
    StringManager::sharedInstance()->initLocationText("TaskPanel2", m_panel);
    m_lockButton = kit::onClick(m_panel->require<Button>("Taskbtn"), [this] { onFunctionBtnClicked(); });
    m_tab = CSBCreator::create("TaskPanellock.csb");
    // Without the tab the list still works but never slides away, because checkPanelStatus then
    // does nothing.
    if (!m_tab) return;
    m_tab->setVisible(false);
    addChild(m_tab);
    setContentSize(m_tab->getContentSize());
}

void TaskPanel::onEnter() {
    Layer::onEnter();
    // Applies the stored lock each time the panel enters the scene, which also starts the first
    // countdown.
    checkPanelStatus();
}

void TaskPanel::onContentChanged() {
    refresh();
    refreshlocal();
}

void TaskPanel::refresh() {
    fillList(m_panel, initTaskItem);
}

void TaskPanel::refreshlocal() {
    fillList(m_tab, initTabItem);
}

// Does nothing, and leaves the visibility alone, when the root is null, as the tab is in the
// tutorial, or when the layout lacks the list or its model.
void TaskPanel::fillList(Node* root, RowFiller fillRow) {
    auto* list = root ? root->find<ListView>("task_list") : nullptr;
    auto* model = root ? root->getChildByName<Widget>("default_layout") : nullptr;
    if (!list || !model) return;
    list->removeAllItems();
    list->setItemModel(model);
    // The model is shown only while rows are made from it and hidden afterwards, so that it does
    // not stand in the panel as a row of its own.
    model->setVisible(true);
    for (const TaskObject* task : TaskManager::getInstance()->loadTaskModel()->getTasks()) {
        if (isListed(*task)) fillRow(*list->pushBackDefaultItem(), *task);
    }
    model->setVisible(false);
    const bool hasRows = list->getItemCount() > 0;
    m_hasTask = m_hasTask || hasRows;
    // Hides the whole layer, list and tab together, not just this root. Both fills use the same
    // filter, so they agree.
    setVisible(hasRows);
}

void TaskPanel::initTaskItem(Widget& row, const TaskObject& task) {
    Text* name = row.require<Text>("task_name");
    name->setTextColor(colors::kWhite);
    kit::setFittedName(name, task.getTargetName(), kNameWidth, name->getFontSize());
    // The name must be fitted first, because the progress is placed after its final width: a name
    // at 20 that is 100 wide puts it at 130.
    showProgress(row, task)->setPositionX(name->getPositionX() + name->getContentSize().width + kGap);
}

void TaskPanel::initTabItem(Widget& row, const TaskObject& task) {
    ImageView* icon = row.require<ImageView>("task_icon");
    // The highest target id picks the icon, while getTargetName takes the lowest; they differ only
    // for a task with several targets.
    const int lastTarget = task.getTargets().empty() ? 0 : task.getTargets().rbegin()->first;
    if (const actorConfigInfo* unit = GameData::getActorInfoFromMap(lastTarget)) icon->loadTexture(unit->head_icon);
    const Size goal = showProgress(row, task)->getBoundingBox().size;
    // The row is made as wide as its contents: an icon of 40 and a text of 50 give 100 with the
    // gap.
    row.setContentSize({icon->getBoundingBox().size.width + goal.width + kGap, goal.height});
}

void TaskPanel::loadTutorCondition(const std::string& condition) {
    kit::setText(m_panel->find(kTitle), kit::mapText("pass_condition"));
    // Takes away the words of an earlier call, which would otherwise lie under the new ones.
    m_panel->removeChildByTag(kConditionTag);
    // This node only lends its size, anchor and position to the rich text.
    if (const Node* place = m_panel->find("Text_2")) {
        RichText* words = CastleUIManager::generateRichText(condition, place->getContentSize(), 24);
        words->setAnchorPoint(place->getAnchorPoint());
        words->setPosition(place->getPosition());
        m_panel->addChild(words, 2, kConditionTag);
    }
    // Needed because fillList hides the panel when no task is listed, and a condition must show
    // even then.
    setVisible(true);
}

// Brings the button's picture and the timer into line with the stored lock; called on entering and
// after each toggle.
void TaskPanel::checkPanelStatus() {
    if (!m_lockButton || !m_tab) return;
    setLockImage(isLocked());
    if (isLocked()) {
        unschedule(kSlideOutTimer);
    } else {
        scheduleSlideOut();
    }
}

void TaskPanel::setLockImage(bool locked) {
    m_lockButton->loadTextureNormal(locked ? "lock_hard.png" : "task_panel_unlock.png");
    // The two pictures differ in size, so the button is resized with each change.
    m_lockButton->setContentSize(locked ? Size(48, 60) : Size(56, 53));
}

void TaskPanel::onFunctionBtnClicked() {
    // A tap counts only while getIsCoolDown returns true; the cooldown started next keeps quick
    // taps from flipping the lock back and forth.
    if (!m_lockButton->getIsCoolDown()) return;
    m_lockButton->startCooldown(1);
    PlayerManager* player = PlayerManager::sharedInstance();
    player->setTaskLockFlag(player->getTaskLockFlag() == 0 ? 1 : 0);
    player->saveTaskLockFlag();
    // Reads the flag again, so it must follow the change above.
    checkPanelStatus();
}

void TaskPanel::scheduleSlideOut() {
    scheduleOnce(kSlideOutTimer, kStaySeconds, [this] { unlocalTask(); });
}

void TaskPanel::unlocalTask() {
    // The lock is checked again when the timer fires, since a touch on the tab starts the timer
    // even while locked.
    if (isLocked()) return;
    // The help frames the list where it stands: it goes only once the help is put away.
    if (CastleUIManager::sharedInstance()->findOnScene<TutorialNode>(tag::kTutorialPointer)) return scheduleSlideOut();
    moveInLeft();
}

void TaskPanel::moveInLeft() {
    // A notched phone sets the list further in than its usual place, and it must still go wholly out of view.
    const float left = std::max(winSize().width * 0.01f, getPositionX());
    // With the list at 30 and 200 wide, it moves to -240, which is its own width, its distance
    // from the edge and the gap.
    slideTo(-(left + m_panel->getBoundingBox().size.width + kGap));
    // Must follow slideTo, which stops every action on the panel and would cancel this one. The
    // delay equals the slide, so the tab appears just as the list is gone.
    m_panel->runAction(act::callAfter(kSlideSeconds, [this] { MoveLaterui(); }));
}

void TaskPanel::moveInRight() {
    // Also cancels a pending call to MoveLaterui, so the tab cannot reappear over the returning
    // list.
    slideTo(0);
    m_tab->setVisible(false);
}

void TaskPanel::slideTo(float x) {
    // Drops a slide still under way, so that two moves never pull the panel in different
    // directions.
    m_panel->stopAllActions();
    m_panel->runAction(act::moveTo(kSlideSeconds, {x, m_panel->getPositionY()}));
}

bool TaskPanel::onTouchBegan(const Touch& touch) {
    // Touches outside the visible tab are not claimed; isVisibleInTree also rules out a tab whose
    // panel is hidden.
    if (!m_tab || !m_tab->isVisibleInTree() || !m_tab->containsWorldPoint(touch.location)) return false;
    moveInRight();
    scheduleSlideOut();
    return true;
}
