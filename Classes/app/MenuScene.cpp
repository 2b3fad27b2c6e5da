/*
 * Decides where the title screen leads. The view passes button presses on through the delegate
 * interface, and a press of Start loads the save, then branches to a new game, the tutorial, or
 * wherever the stored quit status points. Each of these ends in a jump handed to the loading
 * screen. A login that finishes later comes in through onThirdLogin and joins the Start or the
 * Restart path. While on stage the scene is registered as main scene and as login delegate, and
 * onExit gives up both.
 */
#include "app/MenuScene.h"

#include "app/BuildSettings.h"
#include "app/Loading.h"
#include "app/MenuSceneView.h"
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "app/StartSequence.h"
#include "battle/flow/GameControlManager.h"
#include "dungeon/map/MapManager.h"
#include "model/ItemGOManager.h"
#include "net/NetworkManager.h"
#include "platform/JavaToCppBridge.h"
#include "platform/QuickSDKMgr.h"
#include "platform/QuitConfirm.h"
#include "platform/TreasureDialog.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/SaveBatch.h"
#include "storage/StorageKeys.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"

using namespace engine;

namespace {

constexpr const char* kSharedSheets[] = {
    "pack/items/items0.plist",
    "pack/common/common0.plist",
    "pack/common/common1.plist",
    "pack/commonRes/commonRes0.plist",
    "pack/Default/Default0.plist",
    "pack/dynamic_common/dynamic_common0.plist",
    "pack/dialog_treasure/dialog_treasure0.plist",
};

constexpr float kSecondsOfAGoodStart = 4;
constexpr int kExitDialogTag = 1003;
constexpr int kExitDialogZOrder = 100;

// A run whose map is lost counts as given up, and goes straight to its settlement, which tells the player and charges
// the party nothing for it.
void abandonUnreadableRun(PlayerManager& player) {
    const enumQuitStatus status = player.getQuitStatus();
    const bool inRun = status == enumQuitStatus::Exploring || status == enumQuitStatus::InBattle;
    // The map file is tried only for a run in progress. A run that is already settling returns
    // here untouched.
    if (!inRun || MapManager::getInstance()->tryLoadMapFile()) return;
    const SaveBatch batch;
    player.clearHeroDungeonInfo();
    player.setMissionStatus(enumMissionState::GaveUp);
    KeyValueDAO::saveIntValue(key::kRunUnreadable, 1);
    // gotoMainScene reads the status after this call, so a battle whose map is lost goes from
    // InBattle to Settling and leaves by JUMP_SETTLEMENT_RESUME.
    player.saveQuitStatus(enumQuitStatus::Settling);
    if (MapManager::getInstance()->loadMapMode() == enumMapMode::Endless)
        ItemGOManager::getInstance()->clearJustInDungeonItem();
}

// None has no case of its own and takes the default, so a player who is in no run also goes to the
// castle.
EnumJumpType destinationOf(enumQuitStatus status) {
    switch (status) {
        case enumQuitStatus::Exploring: return JUMP_DUNGEON_RESUME;
        case enumQuitStatus::InBattle: return JUMP_BATTLE_RESUME;
        case enumQuitStatus::Settling: return JUMP_SETTLEMENT_RESUME;
        // Only a damaged save holds another status; staying on the title would lock the player out for good.
        default: return JUMP_CASTLE;
    }
}

void gotoTutorial() {
    PlayerManager::sharedInstance()->setTimeScale(1);
    Loading::gotoLoadingScene(JUMP_TUTORIAL_DUNGEON);
}

}  // namespace

Scene* MenuScene::createScene() {
    return Scene::holding<MenuScene>();
}

// The title draws from few of them, and the loading screen decodes the rest on its way to the next screen.
void MenuScene::loadSharedSheets() {
    for (const char* sheet : kSharedSheets) {
        // A sheet that is absent is skipped, so the table may name more than is installed.
        if (files::exists(sheet)) frames().addAtlasWhenDrawn(sheet);
    }
}

void MenuScene::readSharedSheetsAhead() {
    for (const char* sheet : kSharedSheets) {
        if (files::exists(sheet)) readPropertyListAhead(sheet);
    }
}

bool MenuScene::init() {
    // The sheets are registered before the view is built, so that its pictures can be found in
    // them.
    loadSharedSheets();
    m_view = MenuSceneView::create(this);
    addChild(m_view);
    return m_view != nullptr;
}

// ---- On stage ----

void MenuScene::onEnter() {
    Layer::onEnter();
    SoundPlayer::getInstance()->playMenuMusic();
    // The view put itself in this slot while it was being built; from here on the scene holds it.
    CastleUIManager::sharedInstance()->setMainScene(this);
    CastleUIManager::sharedInstance()->pushUIStatus(UIStatusTitle);
    JavaToCppBridge::sharedInstance();  // offers its natives to the Java side

    // The settings dialog takes the login results while it is open.
    QuickSDKMgr::getInstance()->setDelegate(this);
    notifications().observe(this, msg::kGameSettingClose, [this] { QuickSDKMgr::getInstance()->setDelegate(this); });

    // The restart record stands for the first 4 seconds, so a start that fails sooner still
    // counts.
    scheduleOnce("clearCrashFlag", kSecondsOfAGoodStart, [] {
        // A save that would not even open has not proved itself.
        if (DBManager::getInstance()->isOpenDB()) DBManager::getInstance()->clearRestartTime();
    });
}

void MenuScene::onEnterTransitionDidFinish() {
    // Until this is set, onThirdLogin drops results, so a quick login cannot jump away in the
    // middle of the transition.
    m_entered = true;
    CastleUIManager::sharedInstance()->setSceneEnterFinished();
    Layer::onEnterTransitionDidFinish();
}

void MenuScene::onExit() {
    // The observers go first. A late kGameSettingClose would otherwise make this scene the login
    // delegate again after it has left.
    notifications().removeAll(this);
    Layer::onExit();
    CastleUIManager::sharedInstance()->clearMainScene();
    QuickSDKMgr::getInstance()->setDelegate(nullptr);
    JavaToCppBridge::sharedInstance()->hideBottomJNI();
}

// ---- Start and the new game ----

void MenuScene::onStartBtnClick() {
    // exchange stores true and returns the old value, so Start runs once per scene. A second
    // press, or a login result that arrives after a press, ends here.
    if (std::exchange(m_started, true)) return;
    PlayerManager* player = PlayerManager::sharedInstance();
    TutorialManager* tutorial = TutorialManager::getInstance();
    player->loadDisk();
    // Both signs of a fresh save are required. With one lesson completed, a first login still
    // falls through to the last branch and resumes the tutorial.
    if (player->isFirstLogin() && tutorial->getCompleteLessonId() == 0) {
        restartGame();
    } else if (tutorial->getIsCompleteTutorial()) {
        tutorial->loadTutorData();
        TaskManager::getInstance()->loadTaskData();
        TaskManager::getInstance()->checkNewTask(player->getDiscoveryLv());
        gotoMainScene();
    } else {
        tutorial->loadTutorData();
        gotoTutorial();
    }
    QuickSDKMgr::getInstance()->updateUserInfo();
}

void MenuScene::gotoMainScene() {
    SoundPlayer::getInstance()->playAudio("button_transfer_scene");
    NetworkManager::sharedInstance()->requestAfterLogin();
    PlayerManager* player = PlayerManager::sharedInstance();
    // This must precede the reading of the status below, which it may change.
    abandonUnreadableRun(*player);
    Loading::gotoLoadingScene(destinationOf(player->getQuitStatus()));
}

void MenuScene::restartGame() {
    TutorialManager* tutorial = TutorialManager::getInstance();
    // The exact opposite of the fresh-save test in onStartBtnClick, so a first start skips the
    // wipe. If a wipe is needed and fails, nothing of the new game is written.
    const bool hasPlayed = !PlayerManager::sharedInstance()->isFirstLogin() || tutorial->getCompleteLessonId() != 0;
    if (hasPlayed && !start_sequence::wipeSave()) return;
    // Dropped so that items held in memory do not carry over from the old game.
    ItemGOManager::destroyInstance();
    tutorial->setLoginData();

    PlayerManager* player = PlayerManager::sharedInstance();
    player->savePlayingLevel(0);
    player->setNotFirstLogin(false);  // until the castle is reached
    gotoTutorial();
}

void MenuScene::onThirdLogin(bool success) {
    if (!success || !m_entered) return;
    // The same login serves both buttons: with a restart pending it returns to the question,
    // otherwise it acts as a press of Start.
    if (m_view->isRestartPending()) {
        m_view->onRestartBtnClicked();
    } else {
        onStartBtnClick();
    }
}

void MenuScene::onThirdGetInfo(bool /*success*/, float /*value*/) {
    onThirdLogin(true);
}

// ---- Other ways out of the title ----

void MenuScene::showGameSetting() {
    CastleUIManager::sharedInstance()->showGameSettings();
}

void MenuScene::showTreasure() {
    TreasureDialog* store = TreasureDialog::createTreasure();
    if (!store) return;
    addChild(store, zorder::kBag, tag::kBag);
    store->showDialog(DialogAniScale);
}

void MenuScene::gotoTestScrollScene() {
    gotoTutorial();
}

void MenuScene::gotoTestRoundBattle() {
    GameControlManager::sharedInstance()->setPlayerAction(PlayerAction::Battle);
    Loading::gotoLoadingScene(JUMP_TEST_BATTLE);
}

void MenuScene::curlTest() {
    NetworkManager::sharedInstance()->testPingUrl(build_settings::kProbeUrl);
}

bool MenuScene::doOnKeyPressed(Key key) {
    if (key != Key::Back) return false;
    // The question hangs on the view and not on this scene, so it is looked up there, by the tag
    // given to askToQuit.
    if (auto* open = m_view->getChildByTag<BaseDialog>(kExitDialogTag)) {
        open->hideDialog();
    } else {
        askToQuit(m_view, kExitDialogZOrder, kExitDialogTag);
    }
    return true;
}
