#pragma once

#include <string>

#include "ui/BaseDialog.h"
#include "ui/ModalLayerAgent.h"

class ItemGameObject;
class PageExpander;
class TaskObject;

// The quest log: a list of quests and one of bounties, a task's detail page, and the stories of gathered task items.
class TaskDialog : public BaseDialog, public ModalLayerAgent {
public:
    static TaskDialog* create();
    // Creates it in its place on the screen.
    static TaskDialog* createTask();

    // --- The lists (TaskDialog.cpp) ---
    void refresh();
    // The task's levels by name, each with its difficulty.
    static std::string getTargetZoneStr(const TaskObject* task, const std::string& separator);

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onModalTouched() override;

    // --- Stories (TaskDialogStory.cpp) ---
    // The task's first target that has a story, or 0.
    static int isShowReadBtn(const TaskObject* task);
    static bool hasGotItem(const TaskObject* task, int itemId, int count);

protected:
    void initDialog() override;
    void addEvents() override;
    void onDialogShowed() override;
    void onDialogHided() override;
    // The list shows its own marks of more above and below.
    bool cuesItsLists() const override { return false; }

private:
    enum class Page { List, Detail, Story };

    // --- The lists (TaskDialog.cpp) ---
    void initBtn();
    void showPage(Page page);
    void onClickMainLine() { showTab(false); }
    void onClickBranchLine() { showTab(true); }
    void onContentChanged() { showTab(m_isBranchLine); }
    void showTab(bool branchLine);
    engine::ListView* shownList() const { return m_isBranchLine ? m_branchTaskList : m_mainTaskList; }
    static void matchRowCount(engine::ListView& list, int count);
    static void initBgView(engine::Widget& row, const TaskObject& task);
    static void initTexts(engine::Widget& row, const TaskObject& task);
    void initGetRewardButton(engine::Widget& row, TaskObject* task);
    void initCollectButton(engine::Button& button, TaskObject* task);
    void onAcceptQuestClicked(engine::Widget* sender);
    void selectedItemEvent(engine::ListEvent event);
    void scrollEvent(engine::ScrollEvent event);
    void noteDrag(const engine::Touch& touch);
    void hidePopups();
    static void setRedPointOnButton(bool on, engine::Node* button);

    // --- The detail page and the claim (TaskDialogDetail.cpp) ---
    void showDetail(TaskObject* task);
    void initListDetailTexts(const TaskObject& task);
    void initListDetailConditions(TaskObject* task);
    void initNewListDetailRewards(const TaskObject& task);
    void initListDetailGetRewardButton(TaskObject* task);
    void selectedEquipItemEvent(engine::ListEvent event);
    void hideListDetailDialog();
    void onGetRewardClicked(engine::Widget* sender);
    bool grantRewards(const TaskObject& task);
    bool storeRewardItems(const engine::RefVector<ItemGameObject>& icons);

    // --- Stories (TaskDialogStory.cpp) ---
    void bindTargetButton(engine::Widget& button, TaskObject* task, int targetId);
    void onShowBubble(engine::Widget* sender, engine::TouchPhase phase);
    void showTargetBubble(const engine::Widget& button, const TaskObject& task);
    void onShowDetail(TaskObject* task, int itemId);
    void refreshStory(int itemId);
    void frontOrBackPage(bool forward);
    int isNextShowReadBtn(const TaskObject& task, int itemId, bool forward);
    void showStoryArrows(bool left, bool right);
    void backToListDetailDialog();

    engine::Node* m_listWidget = nullptr;
    engine::Node* m_listDetailWidget = nullptr;
    engine::Node* m_questItemDetail = nullptr;
    engine::Widget* m_rowTemplate = nullptr;
    engine::ListView* m_mainTaskList = nullptr;
    engine::ListView* m_branchTaskList = nullptr;
    engine::ListView* m_rewardList = nullptr;
    engine::Vec2 m_rewardListOrigin;
    engine::RefPtr<PageExpander> m_pageExpander;

    Page m_page = Page::List;
    bool m_isBranchLine = false;
    engine::Vec2 m_lastTouch;
    float m_dragUpDistance = 0;
    float m_dragDownDistance = 0;

    engine::RefPtr<TaskObject> m_storyTask;
    int m_storyItemId = 0;
};
