#pragma once

#include "app/MenuSceneViewDelegate.h"
#include "engine/scene/Layer.h"
#include "platform/ThirdAccDelegate.h"

class MenuSceneView;

// The title screen's logic: where Start leads, and how a new game begins.
class MenuScene : public engine::Layer, public MenuSceneViewDelegate, public ThirdAccDelegate {
public:
    static engine::Scene* createScene();
    // The atlases that stay loaded from the first title screen on.
    static void loadSharedSheets();
    // Their lists, read and parsed on a thread while the window opens, for loadSharedSheets() to take.
    static void readSharedSheetsAhead();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onStartBtnClick() override;
    void restartGame() override;
    void showGameSetting() override;
    void showTreasure() override;
    void gotoTestScrollScene() override;
    void gotoTestRoundBattle() override;
    void curlTest() override;

    void onThirdLogin(bool success) override;
    void onThirdGetInfo(bool success, float value) override;

    // The back key toggles the scene's own quit confirmation. True when the key was taken.
    bool doOnKeyPressed(engine::Key key);

private:
    void gotoMainScene();

    MenuSceneView* m_view = nullptr;
    bool m_entered = false;
    bool m_started = false;
};
