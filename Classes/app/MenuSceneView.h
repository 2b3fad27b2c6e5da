#pragma once

#include "app/StartSequence.h"
#include "engine/scene/Layer.h"

class MenuSceneViewDelegate;
class YesNoDialog;

namespace engine {
class Button;
class Text;
}  // namespace engine

// What the title screen shows. Building it opens the save.
class MenuSceneView : public engine::Layer {
public:
    static MenuSceneView* create(MenuSceneViewDelegate* delegate);
    using Layer::init;
    bool init(MenuSceneViewDelegate* delegate);
    void onEnterTransitionDidFinish() override;

    // From the first press of Restart on, a finished login leads to its question and not into the game.
    bool isRestartPending() const { return m_restartPending; }
    void onRestartBtnClicked();

    // The back key and backspace ask whether to quit. True when the key was taken.
    bool onKeyReleased(engine::Key key);
    // The developers' panel. No control of the title screen opens it.
    void showGMControl();

private:
    void createBg();
    void createLogo();
    void createStartButton();
    void createRestartButton();
    void createAgeLimited();
    void createSetting();
    engine::Button* addButton(const std::string& picture, const std::string& name, engine::Vec2 place, int zOrder);
    engine::Text* addText(const std::string& name, float fontSize, engine::Vec2 place, int zOrder);
    void setVersionStr();
    void refreshUID();

    void confirmYes();
    static void onYesClickAndRestart();  // a new game that begins in the castle
    void onReceivedNoticeSucceed();
    void onReceivedForceNoticeSucceed();
    YesNoDialog* openUpdateNotice();
    void reportUnreadableSave();
    void reportSettingsReset();
    YesNoDialog* openDialog(const std::string& words, int zOrder, int tag, bool closesOnOutsideTap);

    MenuSceneViewDelegate* m_delegate = nullptr;
    start_sequence::Outcome m_saveOutcome = start_sequence::Outcome::Ready;
    engine::Text* m_version = nullptr;
    engine::Text* m_userId = nullptr;
    bool m_restartPending = false;
    bool m_skipTutorial = false;
    int m_confirmationCount = 0;
};
