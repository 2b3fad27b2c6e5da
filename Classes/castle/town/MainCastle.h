#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/VideoDelegate.h"
#include "ui/BaseDialog.h"

struct redeemData;

// The town between two runs, and the parent of every building's dialog.
class MainCastle : public BaseDialog, public VideoDelegate {
public:
    static engine::Scene* createScene();
    static MainCastle* create(const std::string& layout);

    // --- The screen (MainCastle.cpp) ---

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    // Null until a moment after the screen has faded in.
    engine::Button* getStartButton() const { return m_startButton; }
    void onStartBtnClicked();
    void onCastleCloseBtnClicked();
    // Takes the tip of the day away before its time.
    void onBtnCloseTipClicked();
    // Closes the open building, or offers to quit.
    void onKeyReleased(engine::Key key);

    // --- Buildings (MainCastleBuildings.cpp) ---

    // A locked building gets no mark.
    void addNewIconOnBuilding(const std::string& building);
    void addLockOnBuilding(const std::string& building);
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    // --- The panels over the town (MainCastlePanels.cpp) ---

    void refreshCalendar();

    // --- Gifts, purchases and videos (MainCastleRewards.cpp) ---

    // Grants and empties the server client's whole queue of rewards.
    void onReceivedRedeemSucceed();
    void onVideoStarted() override;
    void onVideoFinished() override;
    void onVideoCanceled() override;
    void onVideoCached() override {}

protected:
    void initDialog() override;
    void addEvents() override;
    void secondPhaseInit(float dt) override;

private:
    // The town sets its own arrows, along the street rather than across the middle of the window.
    bool cuesItsLists() const override { return false; }

    static constexpr char kSequelPanel[] = "sequel_pannel";
    static constexpr char kVideoPanel[] = "watch_video_panel";

    struct Building {
        engine::Widget* widget = nullptr;
        engine::Node* title = nullptr;
        void (*open)() = nullptr;
        // Where the name plate stands in the town; keepTitlesInView nudges it from there.
        float titleX = 0;

        engine::Sprite* picture() const { return widget->getChildByName<engine::Sprite>(widget->getName()); }
        bool contains(engine::Vec2 point) const;
    };

    void observeMessages();
    void addDeveloperPanel();
    std::vector<engine::Rect> sideControls() const;
    void keepTitlesInView();
    void welcomeBackFromRun();
    void showReturnTip();
    void closeTipDialog();
    void showVersionNotice();
    void tryToMakeup();
    void askToQuit();

    void findBuildings();
    void markBuildings();
    void checkBuiding(const std::string& building);
    static bool hasWaitingCatch(const std::string& building);
    void clearNewIconOnBuilding();
    void showAnimations();
    const Building* buildingAt(engine::Vec2 point) const;
    void setBuildingEffect(bool on);
    void onBuildingClicked();
    void playScrollBg(float seconds);
    void playZoomBg(float seconds);
    void enterBuilding();
    void onCloseUpOver();
    void runActionHideBuildBg(float delay);
    void pointOutMessage(const Building& building);

    void createNamePanel();
    void createSequelPanel();
    void fitPanelsToSafeArea();
    void hidePanel(const std::string& name);
    bool touchPanels(engine::Vec2 point);
    void onRankPanelTouched();
    void focusEditBox();
    void confirmName();
    void showLeaderboard();

    void grant(const redeemData& reward);

    engine::ScrollView* m_scrollView = nullptr;
    engine::Node* m_town = nullptr;
    engine::Button* m_startButton = nullptr;
    std::vector<Building> m_buildings;
    std::vector<engine::Node*> m_clouds;
    // Stays pressed while its dialog is open, which keeps the town from taking other touches.
    const Building* m_pressed = nullptr;
    engine::RefPtr<engine::Node> m_namePanel;
    bool m_isLeaving = false;
};
