#pragma once

#include <string>

#include "engine/Engine.h"

class TaskObject;

// The dungeon screen's list of the kill tasks that count here. Unless it is locked open, it slides away after a few
// seconds and leaves a small tab.
class TaskPanel : public engine::Layer {
public:
    static TaskPanel* create();
    bool init() override;
    void onEnter() override;
    bool onTouchBegan(const engine::Touch& touch) override;

    void refresh();
    // The same for the tab.
    void refreshlocal();
    void loadTutorCondition(const std::string& condition);
    // Stays set once a task has been listed.
    bool getHasTask() const { return m_hasTask; }
    void setHasTask(bool hasTask) { m_hasTask = hasTask; }

private:
    using RowFiller = void (*)(engine::Widget& row, const TaskObject& task);

    void loadLockAndTab();
    void fillList(engine::Node* root, RowFiller fillRow);
    static void initTaskItem(engine::Widget& row, const TaskObject& task);
    static void initTabItem(engine::Widget& row, const TaskObject& task);
    void onContentChanged();

    void checkPanelStatus();
    void setLockImage(bool locked);
    void onFunctionBtnClicked();
    void scheduleSlideOut();
    void unlocalTask();
    void moveInLeft();
    void moveInRight();
    void MoveLaterui() { m_tab->setVisible(true); }
    void slideTo(float x);

    engine::Node* m_panel = nullptr;
    engine::Node* m_tab = nullptr;  // none in the tutorial, like the button
    engine::Button* m_lockButton = nullptr;
    bool m_hasTask = false;
};
