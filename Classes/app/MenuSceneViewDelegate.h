#pragma once

// What the title view asks of its scene.
class MenuSceneViewDelegate {
public:
    virtual ~MenuSceneViewDelegate() = default;

    virtual void onStartBtnClick() = 0;
    virtual void restartGame() = 0;
    virtual void showGameSetting() = 0;
    virtual void showTreasure() = 0;
    virtual void gotoTestScrollScene() = 0;
    virtual void gotoTestRoundBattle() = 0;
    virtual void curlTest() = 0;
};
