/*
 * Builds the title screen and opens the save on the way, and the outcome decides how much gets
 * built. With an unreadable save only the gate, the small print and the logo appear, followed by a
 * dialog that leads out of the game. Otherwise Start and Restart first see to the login, then hand
 * over to the delegate or open the new-game question. Dialogs are found again by their tags, which
 * also keeps one from opening twice. Notifications bring version notices, refresh the small print
 * and reload the title when the database changes.
 */
#include "app/MenuSceneView.h"

#include "app/GameVersion.h"
#include "app/KeepGate.h"
#include "app/Loading.h"
#include "app/MenuSceneViewDelegate.h"
#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "app/StartSequence.h"
#include "config/ConfigManager.h"
#include "config/StringManager.h"
#include "net/NetworkManager.h"
#include "platform/QuickSDKMgr.h"
#include "platform/QuitConfirm.h"
#include "player/PlayerManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "tasks/TutorialManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace {

constexpr int kGateZOrder = 1;
constexpr int kButtonZOrder = 2;
constexpr int kLogoZOrder = 5;
constexpr int kQuestionZOrder = 10;
constexpr int kNoticeZOrder = 100;
constexpr int kUserIdZOrder = 200;

constexpr int kNewGameTag = tag::kConfirm;
constexpr int kNoticeTag = tag::kSecondConfirm;
constexpr int kQuitTag = 258;
constexpr int kSettingsResetTag = 259;

constexpr float kStartCooldown = 3;
constexpr float kRestartCooldown = 1;
constexpr float kRestartFirstWait = 2;
constexpr int kOpeningsBeforeSkipIsOffered = 11;  // a way round the tutorial for testers
constexpr Color kSmallPrint{150, 143, 128};
constexpr char kAnnouncedVersionKey[] = "SHOWED_NEW_VERSION";

std::string lettered(const char* picture) {
    return StringManager::sharedInstance()->getLocalizedFile(picture);
}

using kit::mapText;

// Follows the same facts that steer Start. An unfinished tutorial shows the dungeon picture even
// when no run is stored, because Start then leads to the tutorial dungeon.
const char* startPicture() {
    const PlayerManager* player = PlayerManager::sharedInstance();
    if (player->isFirstLogin()) return "menu_start";
    const bool inCastle =
        player->getQuitStatus() == enumQuitStatus::None && TutorialManager::getInstance()->getIsCompleteTutorial();
    return inCastle ? "menu_go_castle" : "menu_go_dungeon";
}

constexpr char kAgeRatingPicture[] = "tempRes/age12.png";
constexpr char kSettingsPicture[] = "menu_settings.png";

// Decoded on other threads while this one puts up the gate.
void prefetchPictures(bool withButtons) {
    frames().prefetch(lettered("login_logo"));
    // An unreadable save gets no buttons, so their pictures would be decoded for nothing, and
    // startPicture would ask managers that have no save behind them.
    if (!withButtons) return;
    for (const std::string& picture : {lettered(startPicture()), lettered("menu_restart"),
                                       std::string(kAgeRatingPicture), std::string(kSettingsPicture)})
        frames().prefetch(picture);
}

// False when a login has been started instead; the scene hears how it ends.
bool ensureLoggedIn() {
    QuickSDKMgr* account = QuickSDKMgr::getInstance();
    // True at once where no login is needed or one is already there. Callers go on only then;
    // otherwise they return and are reached again through the scene's onThirdLogin.
    if (!account->isNeedLogin() || account->getIsLogin()) return true;
    account->login();
    return false;
}

}  // namespace

MenuSceneView* MenuSceneView::create(MenuSceneViewDelegate* delegate) {
    return make<MenuSceneView>(delegate);
}

bool MenuSceneView::init(MenuSceneViewDelegate* delegate) {
    m_delegate = delegate;
    CastleUIManager::sharedInstance()->setMainScene(this);
    // A pending reset is carried out before the save is loaded below, so the managers load the
    // state after it. The flag is dropped first, so the next title screen does not reset again.
    if (DBManager::getInstance()->isOpenDB() && PlayerManager::sharedInstance()->getIsReset()) {
        PlayerManager::sharedInstance()->setIsReset(false);
        start_sequence::resetGameInfo();
    }
    m_saveOutcome = start_sequence::openDBAndLoadManager();
    QuickSDKMgr::getInstance()->trySessionLogin();

    prefetchPictures(m_saveOutcome != start_sequence::Outcome::Unreadable);
    createBg();
    createLogo();
    // Still a success: the view has to reach the stage, because onEnterTransitionDidFinish puts up
    // the report. No observer is registered on this path, so no update notice can compete with it.
    if (m_saveOutcome == start_sequence::Outcome::Unreadable) return true;
    createStartButton();
    createRestartButton();
    createAgeLimited();
    createSetting();

    // The observers come after createBg, since two of the handlers write to the texts that it
    // creates.
    notifications().observe(this, msg::kNoticeUpdateVersion, [this] { onReceivedNoticeSucceed(); });
    notifications().observe(this, msg::kNoticeForceUpdateVersion, [this] { onReceivedForceNoticeSucceed(); });
    notifications().observe(this, msg::kSelectedServerUrl, [this] { setVersionStr(); });
    notifications().observe(this, msg::kRefreshUid, [this] { refreshUID(); });
    // The start picture, the user id and the save outcome were all read during init, so a changed
    // database reloads the whole title instead of patching it.
    notifications().observe(this, msg::kDbIsChanged, [] { Loading::gotoLoadingScene(JUMP_TITLE); });
    return true;
}

void MenuSceneView::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    QuickSDKMgr::getInstance()->initSDKLater();
    // The dialogs wait for the end of the transition, although the outcome has been known since
    // init.
    if (m_saveOutcome == start_sequence::Outcome::Unreadable) reportUnreadableSave();
    if (m_saveOutcome == start_sequence::Outcome::OwnSaveRestored) {
        CastleUIManager::sharedInstance()->showExtendLocalMsg("tips_cloud_data_error");
    }
    if (preferences::takeResetNotice()) reportSettingsReset();
}

// ---- The widgets ----

void MenuSceneView::createBg() {
    addChild(keep_gate::create(keep_gate::kShut), kGateZOrder);
    m_version = addText("versionNumber", 28, {0.1f, 0.95f}, kButtonZOrder);
    m_userId = addText("UID_label", 22, {0.05f, 0.01f}, kUserIdZOrder);
    // Anchored at the lower left corner, so a long id grows to the right and its start stays in
    // place.
    m_userId->setAnchorPoint(anchor::kBottomLeft);
    setVersionStr();
    refreshUID();
}

void MenuSceneView::createLogo() {
    Sprite* logo = kit::sprite(lettered("login_logo"));
    logo->setPosition(winSize().at({0.5f, 0.75f}));
    addChild(logo, kLogoZOrder);
}

void MenuSceneView::createStartButton() {
    if (PlayerManager::sharedInstance()->isFirstLogin()) {
        SoundPlayer::getInstance()->setMusicOn(true);
        SoundPlayer::getInstance()->setSoundOn(true);
    }
    Button* start = addButton(lettered(startPicture()), "startButton", {0.5f, 0.3f}, kButtonZOrder);
    start->onClick([this, start] {
        // The cooldown starts before the login check, so repeated taps do not start several
        // logins. If the login comes to nothing, the button works again after 3 seconds.
        start->startCooldown(kStartCooldown);
        if (ensureLoggedIn()) m_delegate->onStartBtnClick();
    });
}

void MenuSceneView::createRestartButton() {
    Button* restart = addButton(lettered("menu_restart"), "restartBtnName", {0.5f, 0.15f}, kButtonZOrder);
    // Restart takes no press during its first 2 seconds on screen, and none for 1 second after
    // each press.
    restart->startCooldown(kRestartFirstWait);
    restart->onClick([this, restart] {
        restart->startCooldown(kRestartCooldown);
        onRestartBtnClicked();
    });
}

void MenuSceneView::createAgeLimited() {
    Button* ageRating = addButton(kAgeRatingPicture, "ageRatingButton", {0.95f, 0.5f}, kButtonZOrder + 1);
    ageRating->setAnchorPoint(anchor::kRight);
    ageRating->setScale(0.5f);
    ageRating->onClick([] { CastleUIManager::sharedInstance()->showTipsDialog(); });
}

void MenuSceneView::createSetting() {
    Button* settings = addButton(kSettingsPicture, "settingsButton", {0.97f, 0.95f}, zorder::kCornerButton);
    CastleUIManager::doAdjustLocation(settings, false);
    settings->onClick([this] { m_delegate->showGameSetting(); });
}

Button* MenuSceneView::addButton(const std::string& picture, const std::string& name, Vec2 place, int zOrder) {
    // One picture serves all three button states, so the zoom is what shows a press.
    Button* button = Button::create(picture, picture, picture);
    button->setPressedZoomEnabled(true);
    // Places are fractions of the window: {0.5, 0.3} in a window of 1000 by 600 gives 500, 180.
    button->setPosition(winSize().at(place));
    addChild(button, zOrder, name);
    return button;
}

Text* MenuSceneView::addText(const std::string& name, float fontSize, Vec2 place, int zOrder) {
    Text* text = Text::create("", StringManager::sharedInstance()->getFontName(), fontSize);
    text->setTextColor(kSmallPrint);
    text->setPosition(winSize().at(place));
    addChild(text, zOrder, name);
    return text;
}

void MenuSceneView::setVersionStr() {
    // The channel number follows the server id without a space: name 1.2, server A and channel 3
    // give "1.2 A3".
    m_version->setString(formatText("%s %s%d", game_version::name(), NetworkManager::sharedInstance()->getServerID(),
                                    QuickSDKMgr::getInstance()->getSubChannel()));
}

void MenuSceneView::refreshUID() {
    const std::string id = PlayerManager::sharedInstance()->GetDeviceID();
    m_userId->setString(formatText("uid: %s", id));
    // Without an id the whole label is hidden, so a bare "uid: " does not show.
    m_userId->setVisible(!id.empty());
}

// ---- The new game ----

void MenuSceneView::onRestartBtnClicked() {
    // A second press, or a login that finishes while the question is open, leaves the open one
    // alone.
    if (getChildByTag(kNewGameTag)) return;
    // A new game is many writes, and one that the disk took only in part would be neither game.
    if (!DBManager::getInstance()->takesWrites()) return start_sequence::refuseNewGame();
    // Set before the login check, because onThirdLogin reads it to decide whether to come back
    // here. Nothing clears it, so it holds for the life of this view.
    m_restartPending = true;
    if (!ensureLoggedIn()) return;
    YesNoDialog* dialog = openDialog(kit::uiText("restart_confirm"), kQuestionZOrder, kNewGameTag, true);
    if (!dialog) return;

    // The count is compared before it is raised. Openings 1 to 11 see 0 to 10 and hide the box;
    // the twelfth sees 11 and shows it. A finished tutorial shows it from the first.
    const bool offersSkip =
        TutorialManager::getInstance()->getIsCompleteTutorial() || m_confirmationCount >= kOpeningsBeforeSkipIsOffered;
    ++m_confirmationCount;
    dialog->getIsPassDes()->setVisible(offersSkip);
    dialog->getcheckBox()->setVisible(offersSkip);
    // The choice lives in the view, so it survives closing the question and is shown again at the
    // next opening.
    dialog->getcheckBox()->setSelected(m_skipTutorial);
    dialog->getcheckBox()->onToggle([this](bool selected) { m_skipTutorial = selected; });
    dialog->setOnYesClick(this, [this, dialog](Object*) {
        // Holds off a second tap, which would run the reset again while the first is leading away.
        dialog->getYesButton()->startCooldown(kStartCooldown);
        confirmYes();
    });
}

void MenuSceneView::confirmYes() {
    // Both ways reset the save first and differ in what follows: skipping leads straight to the
    // castle, while restartGame leads to the tutorial. A failed reset only closes the question.
    if (m_skipTutorial) return onYesClickAndRestart();
    if (start_sequence::resetGameInfo()) return m_delegate->restartGame();
    closeNewGameQuestion();
}

void MenuSceneView::onYesClickAndRestart() {
    if (!start_sequence::resetGameInfo()) return closeNewGameQuestion();
    // Comes after the reset, so that the skip is recorded in the new game and not in the one being
    // wiped.
    start_sequence::skipTutorial();
    Loading::gotoLoadingScene(JUMP_CASTLE);
}

// The old game is what stays, and the player has been told why.
void MenuSceneView::closeNewGameQuestion() {
    if (auto* question = getChildByTag<YesNoDialog>(kNewGameTag)) question->hideDialog();
}

// ---- Notices ----

void MenuSceneView::onReceivedNoticeSucceed() {
    const std::string announced = KeyValueDAO::loadValue(kAnnouncedVersionKey);
    const float newest = PlayerManager::sharedInstance()->getNewVersion();
    // The notice needs a stored version lower than the newest: 1.20 against 1.30 shows it, and
    // 1.30 against 1.30 does not.
    if (announced.empty() || text::toFloat(announced) >= newest) return;
    YesNoDialog* dialog = openUpdateNotice();
    if (!dialog) return;

    // Shared by both buttons, so either answer records the version and keeps it from being
    // announced again. The version is read at the press, not when the notice opens.
    const auto dismiss = [dialog](Object*) {
        KeyValueDAO::saveValue(kAnnouncedVersionKey,
                               formatText("%0.2f", PlayerManager::sharedInstance()->getNewVersion()));
        dialog->hideDialog();
    };
    dialog->setNoButtonTitle(mapText("cancel"));
    dialog->setOnNoClick(this, dismiss);
    // dismiss is captured by copy, since the local one is gone by the time the button is pressed.
    dialog->setOnYesClick(this, [dismiss](Object* sender) {
        QuickSDKMgr::getInstance()->gotoAppstore();
        dismiss(sender);
    });
}

void MenuSceneView::onReceivedForceNoticeSucceed() {
    // Both notices use one tag, and openDialog gives null while it is taken, so an ordinary notice
    // has to make way for the forced one.
    if (auto* earlier = getChildByTag<YesNoDialog>(kNoticeTag)) earlier->hideDialog();
    YesNoDialog* dialog = openUpdateNotice();
    if (!dialog) return;
    dialog->setNoButtonTitle(mapText("exitGame"));
    // Neither answer hides this dialog, and a tap outside does not close it. The player can go to
    // the store or quit, but not play on.
    dialog->setOnYesClick(this, [](Object*) { QuickSDKMgr::getInstance()->gotoAppstore(); });
    dialog->setOnNoClick(this, [](Object*) { quitGame(); });
}

YesNoDialog* MenuSceneView::openUpdateNotice() {
    YesNoDialog* dialog = openDialog("", kNoticeZOrder, kNoticeTag, false);
    if (!dialog) return nullptr;
    dialog->setContent(kit::msgText("new_version_available"), kit::msgText("new_version_title"));
    dialog->setYesButtonTitle(mapText("updateGame"));
    return dialog;
}

void MenuSceneView::reportUnreadableSave() {
    YesNoDialog* dialog = openDialog("", kNoticeZOrder, kNoticeTag, false);
    if (!dialog) return;
    const bool isWriteProtected = DBManager::getInstance()->isWriteProtected();
    dialog->setContent(kit::msgText(isWriteProtected ? "save_read_only" : "save_unreadable"),
                       kit::msgText("save_unreadable_title"));
    // Replaces the yes and no that openDialog set with a single button, which ends the game.
    dialog->setOkMode(true);
    dialog->setOkButtonTitle(mapText("exitGame"));
    dialog->setOnOkClick(this, [](Object*) { director().end(); });
}

void MenuSceneView::reportSettingsReset() {
    // One below the notices, at 99, and under its own tag, so an update notice can open over it
    // while both are up.
    YesNoDialog* dialog = openDialog("", kNoticeZOrder - 1, kSettingsResetTag, false);
    if (!dialog) return;
    dialog->setContent(kit::msgText("settings_reset"), kit::msgText("settings_reset_title"));
    dialog->setOkMode(true);
    dialog->setOnOkClick(this, [dialog](Object*) { dialog->hideDialog(); });
}

// Null while a dialog with that tag is open.
YesNoDialog* MenuSceneView::openDialog(const std::string& words, int zOrder, int tag, bool closesOnOutsideTap) {
    YesNoDialog* dialog = getChildByTag(tag) ? nullptr : YesNoDialog::create();
    if (!dialog) return nullptr;
    dialog->setUIPos(winSize().center(), anchor::kCenter, 1);
    dialog->setOkMode(false);
    // The tag given here is what the check at the top finds next time. Without it the same dialog
    // could be stacked.
    addChild(dialog, zOrder, tag);
    dialog->setContent(words);
    CastleUIManager::showModalLayer(dialog, closesOnOutsideTap);
    return dialog;
}

bool MenuSceneView::onKeyReleased(Key key) {
    if (key != Key::Back && key != Key::Backspace) return false;
    askToQuit(this, kQuestionZOrder, kQuitTag);
    return true;
}
